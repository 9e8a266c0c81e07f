// The window of the nature pick list: it can be enlarged and opens wide enough
// for its longest row.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "dialogs/esenzioni.h"
#include "support/test_support.h"

using namespace kv;

namespace {

class EsenzioniWindowTest : public kvtest::UiTest {};

// The widest row of the list, measured with the list's own font.
int esenzioniWidestRow(const QListWidget* list, QString* text = nullptr) {
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const int w = list->fontMetrics().horizontalAdvance(list->item(i)->text());
        if (w > widest) {
            widest = w;
            if (text) *text = list->item(i)->text();
        }
    }
    return widest;
}

}  // namespace

TEST_F(EsenzioniWindowTest, OpensWideEnoughForTheLongestRowOnAWideScreen) {
    for (TfrmEsenzioni::Member m :
         {TfrmEsenzioni::Member::Fatture, TfrmEsenzioni::Member::DDT, TfrmEsenzioni::Member::Preventivi}) {
        TfrmEsenzioni d(nullptr, m);
        d.fitTo(QRect(0, 0, 1600, 1000));
        EXPECT_LE(d.width(), 1600);
        EXPECT_GE(d.width(), 862);
        EXPECT_EQ(d.height(), 560);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        kvtest::settle();
        QString longest;
        const int widest = esenzioniWidestRow(d.lstRecords, &longest);
        SCOPED_TRACE(longest.toStdString());
        EXPECT_TRUE(longest.startsWith(QStringLiteral("N3.6")));
        EXPECT_LE(widest, d.lstRecords->viewport()->width());
        // The rows of N2.1, N3.4 and N3.6 lie whole inside the list.
        for (const char* code : {"N2.1", "N3.4", "N3.6"}) {
            const auto found = d.lstRecords->findItems(QLatin1String(code), Qt::MatchStartsWith);
            ASSERT_EQ(found.size(), 1) << code;
            EXPECT_LE(d.lstRecords->visualItemRect(found[0]).right(), d.lstRecords->viewport()->width()) << code;
        }
        // The controls stay inside the panel, the panel inside the window.
        EXPECT_LE(d.panContainer->geometry().right(), d.width());
        for (QWidget* w : {static_cast<QWidget*>(d.lstRecords), static_cast<QWidget*>(d.btnStampa),
                           static_cast<QWidget*>(d.btnTrova), static_cast<QWidget*>(d.txtTrova)})
            EXPECT_LE(w->geometry().right(), d.panContainer->width()) << w->objectName().toStdString();
    }
}

TEST_F(EsenzioniWindowTest, NeverOpensWiderThanTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TfrmEsenzioni d(nullptr, TfrmEsenzioni::Member::Fatture);
    EXPECT_LE(d.width(), screen.width());
    EXPECT_LE(d.height(), screen.height());
    d.fitTo(QRect(0, 0, 700, 500));
    EXPECT_EQ(d.size(), QSize(700, 500));
}

TEST_F(EsenzioniWindowTest, CanBeMaximisedAndItsContentsFollowItsSize) {
    TfrmEsenzioni d(nullptr, TfrmEsenzioni::Member::Fatture);
    d.fitTo(QRect(0, 0, 1600, 1000));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GT(d.maximumWidth(), 1600);
    EXPECT_GT(d.maximumHeight(), 1000);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    kvtest::settle();
    const QSize before = d.size();
    const QRect list = d.lstRecords->geometry();
    const QRect print = d.btnStampa->geometry();
    const QRect close = d.btnChiudi->geometry();
    const QRect find = d.btnTrova->geometry();
    d.resize(before + QSize(200, 150));
    kvtest::settle();
    ASSERT_EQ(d.size(), before + QSize(200, 150));
    EXPECT_EQ(d.lstRecords->geometry(), list.adjusted(0, 0, 200, 150));
    EXPECT_EQ(d.btnStampa->geometry(), print.translated(200, 150));
    EXPECT_EQ(d.btnChiudi->geometry(), close.translated(0, 150));
    EXPECT_EQ(d.btnTrova->geometry(), find.translated(200, 0));
    EXPECT_EQ(d.panContainer->geometry().bottomRight(), QPoint(d.width() - 1 - 15, d.height() - 1 - 16));
}
