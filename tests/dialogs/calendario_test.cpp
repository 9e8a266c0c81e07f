#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

#include "dialogs/calendario.h"
#include "ui/forms.h"
#include "support/test_support.h"
#include "test_targets.h"

using namespace kv;
using kvtest::DateTargetForm;

namespace {

class CalendarioTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TfrmCalendario::targets().overrideRows(&rows);
        target = Forms::get<DateTargetForm>();
    }
    void TearDown() override {
        TfrmCalendario::targets().overrideRows(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmCalendario> shown(const QString& token) {
        auto d = std::make_unique<TfrmCalendario>(target);
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    using Row = PickTargets<const QString&>::Row;
    const std::vector<Row> rows = {
        {QStringLiteral("prova_data"),
         [](const QString& date) { Forms::get<DateTargetForm>()->txtData->setText(date); }},
        {QStringLiteral("prova_dataddt"),
         [](const QString& date) { Forms::get<DateTargetForm>()->txtDataDDT->setText(date); }},
    };
    DateTargetForm* target = nullptr;
};

}  // namespace

TEST_F(CalendarioTest, ImportaWritesTodayIntoTheTokensField) {
    target->txtData->setText(QStringLiteral("01/01/2020"));
    target->txtDataDDT->setText(QStringLiteral("invariato"));
    auto d = shown(QStringLiteral("prova_data"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Importazione data"));
    EXPECT_EQ(d->lblCampo001->text(), QStringLiteral("Importare una data:"));
    EXPECT_FALSE(d->lblMemory->isVisible());
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), QDate(2026, 12, 12));  // today, not the field's date
    QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(target->txtData->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("invariato"));
}

TEST_F(CalendarioTest, TheTwoTokensOfOneFormFillTwoFields) {
    auto d = shown(QStringLiteral("prova_dataddt"));
    d->calAppuntamenti->setSelectedDate(QDate(2027, 3, 5));
    QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("05/03/2027"));
    EXPECT_TRUE(target->txtData->text().isEmpty());

    auto e = shown(QStringLiteral("prova_data"));
    e->calAppuntamenti->setSelectedDate(QDate(2026, 1, 31));
    QTest::mouseClick(e->btnImportaData, Qt::LeftButton);
    EXPECT_EQ(target->txtData->text(), QStringLiteral("31/01/2026"));
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("05/03/2027"));
}

TEST_F(CalendarioTest, AnnullaWritesNothing) {
    for (const QString& before : {QString(), QStringLiteral("02/02/2022")}) {
        target->txtData->setText(before);
        auto d = shown(QStringLiteral("prova_data"));
        d->calAppuntamenti->setSelectedDate(QDate(2027, 3, 5));
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), before);
    }
}

TEST_F(CalendarioTest, UnknownTokensWriteNothingAndKeepThePickerOpen) {
    for (const char* token : {"", "Prova_data", " prova_data", "prova_data ", "altro"}) {
        auto d = shown(QString::fromLatin1(token));
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << token;
        EXPECT_TRUE(target->txtData->text().isEmpty()) << token;
        EXPECT_TRUE(target->txtDataDDT->text().isEmpty()) << token;
    }
}

TEST_F(CalendarioTest, OpenedFromTheCallersField) {
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmCalendario*>(dlg);
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("prova_dataddt"));
        EXPECT_EQ(d->parentWidget(), Forms::existing<DateTargetForm>());
        d->calAppuntamenti->setSelectedDate(QDate(2026, 12, 24));
        d->btnImportaDataClick();
        return d->result();
    });
    TfrmCalendario::open(target, QStringLiteral("prova_dataddt"));
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCalendario")});
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("24/12/2026"));
    EXPECT_TRUE(target->findChildren<TfrmCalendario*>().isEmpty());  // freed
}

TEST(CalendarioTableTest, TheProgramsRowsAreTheKnownTokensOnce) {
    const QSet<QString> known = {"preventivi_data",    "ddt_data",          "fatturexml_data",
                                 "fatturexml_dataddt", "attrezzature_data", "dataddt_pb"};
    QSet<QString> seen;
    for (const auto& r : TfrmCalendario::targets().rows()) {
        EXPECT_TRUE(known.contains(r.token)) << r.token.toStdString();
        EXPECT_FALSE(seen.contains(r.token)) << r.token.toStdString();
        seen.insert(r.token);
    }
}
