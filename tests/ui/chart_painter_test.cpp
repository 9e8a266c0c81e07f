#include <gtest/gtest.h>

#include "ui/chart_painter.h"

using namespace kv;

TEST(ChartValueText, ThousandsGroupedDecimalsOnlyWhenThere) {
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},      {7, "7"},          {999, "999"},           {1000, "1.000"},     {1335, "1.335"},
        {-10, "-10"},  {-1234, "-1.234"}, {1234567, "1.234.567"}, {1234.5, "1.234,5"}, {0.125, "0,125"},
        {2.0004, "2"}, {-0.0001, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(chartValueText(value), QLatin1String(text)) << value;
}
