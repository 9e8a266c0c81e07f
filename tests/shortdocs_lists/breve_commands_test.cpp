// The commands of the 30-line forms that open their search, pending list and
// export: each names what it does in the status text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "breve_list_fixtures.h"

using namespace kv;

namespace {

class BreveCommandsTest : public kvtest::BreveListTest {};

TEST_P(BreveCommandsTest, EachCommandHintsWhatItOpens) {
    struct Case {
        QPushButton* TfrmBreve::*button;
        const char* estimate;
        const char* transport;
    };
    const Case cases[] = {
        {&TfrmBreve::cmdTrova, "Trova un preventivo in archivio.", "Trova un Documento di Trasporto in archivio."},
        {&TfrmBreve::cmdSospese, "Visualizza il riepilogo dei preventivi in sospeso.",
         "Visualizza il riepilogo dei DDT relativi ai carichi non ancora consegnati."},
        {&TfrmBreve::cmdEsporta, "Esporta i preventivi in archivio in un file di Microsoft Excel.",
         "Esporta i Documenti di Trasporto in archivio in un file di Microsoft Excel."},
    };
    TfrmBreve* form = open();
    for (const Case& c : cases) {
        QPushButton* b = form->*c.button;
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->objectName().toStdString());
        form->panInfo->clear();
        QTest::mouseMove(b);
        EXPECT_EQ(form->panInfo->text(), QString::fromUtf8(pre() ? c.estimate : c.transport));
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, BreveCommandsTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         kvtest::kindName);

}  // namespace
