#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "common/archive.h"
#include "support/test_support.h"
#include "ui/card_navigator.h"
#include "ui/record_binding.h"

using namespace kv;

namespace {
const RecordLayout& layout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 10).field(QStringLiteral("Nascosto"), 5).field(QStringLiteral("Flag"), 2);
        return r;
    }();
    return l;
}

class CardNavigatorTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        txtNome = new QLineEdit(&form);
        txtNome->setObjectName(QStringLiteral("txtNome"));
        chkFlag = new QCheckBox(&form);
        chkFlag->setObjectName(QStringLiteral("chkFlag"));
        lblPosizione = new QLabel(&form);
        binding = std::make_unique<RecordBinding>(&form, layout());
        nav = std::make_unique<CardNavigator>(&form, layout(), lblPosizione,
                                              CardNavigator::Hooks{[this] { return file(QStringLiteral("Prova.pro")); },
                                                                   [this](const Record& r) { binding->fromRecord(r); },
                                                                   [this](Record& r) { binding->toRecord(r); }});
    }
    void store(const QStringList& names) {
        Archive a(file(QStringLiteral("Prova.pro")), layout());
        for (const QString& n : names) {
            Record r(layout());
            r.set(QStringLiteral("Nome"), n);
            r.set(QStringLiteral("Nascosto"), QStringLiteral("keep"));
            r.set(QStringLiteral("Flag"), QStringLiteral("No"));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    QWidget form;
    QLineEdit* txtNome = nullptr;
    QCheckBox* chkFlag = nullptr;
    QLabel* lblPosizione = nullptr;
    std::unique_ptr<RecordBinding> binding;
    std::unique_ptr<CardNavigator> nav;
};
}  // namespace

TEST_F(CardNavigatorTest, EmptyArchiveNotices) {
    nav->first();
    nav->previous();
    nav->next();
    nav->last();
    EXPECT_EQ(messages.texts(), QStringList(4, QStringLiteral("L'archivio non contiene nessuna scheda.")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Prova.pro"))));
}

TEST_F(CardNavigatorTest, NavigationFollowsThePosition) {
    store({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
    struct Step {
        std::function<void()> cmd;
        const char* name;
        const char* pos;
    };
    const Step steps[] = {
        {[&] { nav->previous(); }, "uno", "1"},  // from a new card: the first
        {[&] { nav->previous(); }, "uno", "1"},  // on the first: nothing
        {[&] { nav->next(); }, "due", "2"},     {[&] { nav->last(); }, "tre", "3"},
        {[&] { nav->next(); }, "tre", "3"},  // on the last: nothing
        {[&] { nav->previous(); }, "due", "2"}, {[&] { nav->previous(); }, "uno", "1"},
        {[&] { nav->first(); }, "uno", "1"},
    };
    for (const auto& s : steps) {
        s.cmd();
        EXPECT_EQ(txtNome->text(), QString::fromLatin1(s.name));
        EXPECT_EQ(lblPosizione->text(), QString::fromLatin1(s.pos));
    }
    lblPosizione->clear();
    nav->next();
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CardNavigatorTest, SaveAppendsThenUpdatesInPlaceKeepingUnshownFields) {
    store({QStringLiteral("uno")});
    txtNome->setText(QStringLiteral("  nuovo  "));
    chkFlag->setChecked(true);
    ASSERT_TRUE(nav->save());
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio."));
    txtNome->setText(QStringLiteral("cambiato"));
    ASSERT_TRUE(nav->save());
    EXPECT_EQ(messages.last(),
              QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    Archive a(file(QStringLiteral("Prova.pro")), layout());
    EXPECT_EQ(a.count(), 2);
    Record r(layout());
    ASSERT_TRUE(a.read(2, r));
    EXPECT_EQ(r.get(QStringLiteral("Nome")), QStringLiteral("cambiato"));
    EXPECT_EQ(r.get(QStringLiteral("Flag")), QString::fromUtf8("S\u00ec"));
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Nascosto")), QStringLiteral("keep"));
}

TEST_F(CardNavigatorTest, FailedLoadLeavesTheFormAsItWas) {
    store({QStringLiteral("uno")});
    txtNome->setText(QStringLiteral("a video"));
    lblPosizione->setText(QStringLiteral("1"));
    // The archive replaced by a folder: it cannot be opened.
    QFile::remove(file(QStringLiteral("Prova.pro")));
    QDir(dir.path()).mkdir(QStringLiteral("Prova.pro"));
    nav->next();
    nav->save();
    EXPECT_EQ(messages.texts(),
              (QStringList{archiveErrorText(),
                           recordNotSavedText(QStringLiteral("la scheda corrente"), file(QStringLiteral("Prova.pro")))}));
    EXPECT_EQ(txtNome->text(), QStringLiteral("a video"));
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("1"));
}
