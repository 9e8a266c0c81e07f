// The line and the pending rule of the 30-line documents' lists.
#include <gtest/gtest.h>

#include "common/fixed_field.h"
#include "documents_form/documento_fixtures.h"
#include "shortdocs/breve_lists.h"

using namespace kv;

namespace {

Record breveRecord(BreveKind kind, const kvtest::Fields& fields) {
    Record r(breveLayout(kind));
    for (const auto& [name, value] : fields) r.set(name, value);
    return r;
}

TEST(BreveListLine, FixedColumnsOfTrimmedValuesCutToTheirWidths) {
    const kvtest::Fields fields{{"NumFatt", " 12 "},
                                {"Data", "03/05/2026"},
                                {"Cliente", QString(50, QLatin1Char('c'))},
                                {"IvaCliente", "IT0123456789012"},
                                {"Riferimenti", "Ordine 7"},
                                {"TotFattura", "1220,50"}};
    const QString tail = QString(35, QLatin1Char('c')) + QStringLiteral("  P.I. IT012345678  Rif. Ordine 7") +
                         QString(27, QLatin1Char(' ')) + QString::fromUtf8("  Tot. \u20ac 1220,50");
    const QString pre = breveListLine(BreveKind::Preventivo, breveRecord(BreveKind::Preventivo, fields));
    EXPECT_EQ(pre, QStringLiteral("Prev. n. 12 del 03/05/2026          ") + tail);
    EXPECT_EQ(pre.size(), 140 + 7);
    EXPECT_EQ(breveListLine(BreveKind::DDT, breveRecord(BreveKind::DDT, fields)),
              QStringLiteral("DDT n. 12 del 03/05/2026          ") + tail);

    // A long number pushes the date out of its column; an empty record still
    // gives every column.
    const QString longNumber =
        breveListLine(BreveKind::Preventivo,
                      breveRecord(BreveKind::Preventivo, {{"NumFatt", "2026/000123-BIS"}, {"Data", "03/05/2026"}}));
    EXPECT_TRUE(longNumber.startsWith(QStringLiteral("Prev. n. 2026/000123-BIS del 03/05  ")));
    EXPECT_FALSE(longNumber.contains(QStringLiteral("2026  ")));
    EXPECT_EQ(breveListLine(BreveKind::DDT, breveRecord(BreveKind::DDT, {})).size(), 138);
}

struct PendingCase {
    BreveKind kind;
    const char* flag;
    bool pending;
};

TEST(BreveIsPending, EstimatesFlaggedInSospesoAndTransportsNotFlaggedConsegnato) {
    const PendingCase cases[] = {
        {BreveKind::Preventivo, "S\u00ec", true},
        {BreveKind::Preventivo, " S\u00ec ", true},
        {BreveKind::Preventivo, "No", false},
        {BreveKind::Preventivo, "", false},
        {BreveKind::Preventivo, "si", false},
        {BreveKind::DDT, "No", true},
        {BreveKind::DDT, "S\u00ec", false},
        {BreveKind::DDT, " S\u00ec", false},
        // A flag that is neither reads as not ticked, as the form shows it: the
        // document is listed as not delivered.
        {BreveKind::DDT, "", true},
        {BreveKind::DDT, "X", true},
    };
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind == BreveKind::DDT ? "DDT " : "Preventivo ") + c.flag);
        EXPECT_EQ(breveIsPending(c.kind, breveRecord(c.kind, {{"Saldata", QString::fromUtf8(c.flag)}})), c.pending);
    }
}

}  // namespace
