// The attachments of the supplier, article and equipment cards go through the
// shared attachments dialog with each card's own token and come back into the
// card that opened it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "dialogs/allegacartella.h"
#include "registries/attrezzature.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "support/test_support.h"
#include "ui/forms.h"

using namespace kv;

namespace {

struct AttachmentCase {
    const char* token;
    std::function<RegistryCardForm*()> show;
};

void PrintTo(const AttachmentCase& c, std::ostream* os) { *os << c.token; }

template <class Form>
RegistryCardForm* shown() {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

class RegistryAttachmentsTest : public kvtest::UiTest, public ::testing::WithParamInterface<AttachmentCase> {};

}  // namespace

TEST_P(RegistryAttachmentsTest, TheDialogHandsItsRowsBackToTheCardThatOpenedIt) {
    RegistryCardForm* form = GetParam().show();
    form->lblFile[0]->setText(QStringLiteral(" scheda.pdf "));
    form->lblDesc[0]->setText(QStringLiteral("Scheda"));
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = qobject_cast<TfrmAllegaCartella*>(dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        EXPECT_EQ(d->lblMemory->text(), QLatin1String(GetParam().token));
        EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("scheda.pdf"));
        d->txtFile[2]->setText(QStringLiteral("foto.jpg"));
        d->txtDesc[2]->setText(QStringLiteral(" Foto "));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdFile")), Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(form->lblFile[0]->text(), QStringLiteral("scheda.pdf"));
    EXPECT_EQ(form->lblFile[2]->text(), QStringLiteral("foto.jpg"));
    EXPECT_EQ(form->lblDesc[2]->text(), QStringLiteral("Foto"));
}

INSTANTIATE_TEST_SUITE_P(EveryCard, RegistryAttachmentsTest,
                         ::testing::Values(AttachmentCase{"fornitori", shown<TfrmFornitori>},
                                           AttachmentCase{"magazzino", shown<TfrmMagazzino>},
                                           AttachmentCase{"attrezzature", shown<TfrmAttrezzature>}),
                         [](const ::testing::TestParamInfo<AttachmentCase>& info) {
                             return std::string(info.param.token);
                         });
