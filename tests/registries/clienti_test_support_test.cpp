// The byte-built records of the customer tests: a field name the stored table
// lacks fails the test and touches no byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clienti_test_support.h"
#include "support/test_support.h"

using namespace clientitest;
using ::testing::HasSubstr;

TEST(ClientiRecordBytes, AnUnknownFieldFailsTheTestAndWritesNothing) {
    RecordBytes r;
    const QByteArray before = r.bytes();
    std::vector<std::string> failures = kvtest::failuresOf([&] { r.set("Cognomi", "Rossi"); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("\"Cognomi\""));
    EXPECT_EQ(r.bytes(), before);

    r.set("Cognome", "Rossi");
    QByteArray raw = "unread";
    failures = kvtest::failuresOf([&] { raw = rawField(r.bytes(), "cognome"); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(raw, QByteArray());
    EXPECT_EQ(rawField(r.bytes(), "Cognome"), QByteArray("Rossi"));
}
