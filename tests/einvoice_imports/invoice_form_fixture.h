#pragma once
// The invoice form on screen in a temporary program folder, for the tests of
// the imports that its commands open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "einvoice/fatturexml.h"
#include "support/test_support.h"
#include "ui/forms.h"

namespace kvtest {

class InvoiceFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = kv::Forms::get<kv::TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // The eight texts of invoice line k (1..50), in the order of the grid.
    QStringList line(int k) const {
        const size_t i = static_cast<size_t>(k - 1);
        return {form->txtQuant[i]->text(),      form->txtDescBene[i]->text(),   form->txtPrezzoUni[i]->text(),
                form->txtPercSconto[i]->text(), form->txtImponibile[i]->text(), form->txtPercIva[i]->text(),
                form->txtEsenz[i]->text(),      form->txtPrezzoTot[i]->text()};
    }
    void setLine(int k, const QStringList& texts) {
        const size_t i = static_cast<size_t>(k - 1);
        QLineEdit* const edits[] = {form->txtQuant[i],      form->txtDescBene[i],   form->txtPrezzoUni[i],
                                    form->txtPercSconto[i], form->txtImponibile[i], form->txtPercIva[i],
                                    form->txtEsenz[i],      form->txtPrezzoTot[i]};
        for (int c = 0; c < 8; ++c) edits[c]->setText(texts.value(c));
    }
    static QStringList emptyLine() { return QStringList(8, QString()); }
    // A line with every field filled, as a computed invoice line stands.
    static QStringList staleLine(int k) {
        return {QStringLiteral("3"),
                QStringLiteral("Vecchia riga %1").arg(k),
                QStringLiteral("9,99"),
                QStringLiteral("5"),
                QStringLiteral("28,47"),
                QStringLiteral("22,00"),
                QString(),
                QStringLiteral("34,73")};
    }

    kv::TfrmFattureXML* form = nullptr;
};

}  // namespace kvtest
