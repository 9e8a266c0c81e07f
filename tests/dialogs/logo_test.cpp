#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "common/save_file.h"
#include "dialogs/logo.h"
#include "dialogs/logo_image.h"
#include "support/test_files.h"
#include "support/test_support.h"

using namespace kv;

namespace {

class LogoTest : public kvtest::UiTest {
protected:
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmLogo> shown() {
        auto d = std::make_unique<TfrmLogo>(&owner);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    QByteArray bytes(const QString& name) const { return kvtest::readFile(file(name)); }
    // The stored logo read back as a Windows bitmap.
    QImage storedBitmap() const {
        const QByteArray b = bytes(QStringLiteral("Logo.bmp"));
        EXPECT_TRUE(b.startsWith("BM"));
        return QImage::fromData(b, "BMP").convertToFormat(QImage::Format_RGB32);
    }
    QImage picture(int w, int h, QColor c) const {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        return img;
    }
    QWidget owner;
};

}  // namespace

TEST_F(LogoTest, WithoutLogoFileTheDefaultIsShownAndStored) {
    auto d = shown();
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Impostazione logo"));
    EXPECT_EQ(d->logo(), defaultLogo());
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(storedBitmap(), defaultLogo());
    EXPECT_EQ(workshopLogo().convertToFormat(QImage::Format_RGB32), defaultLogo());
}

TEST_F(LogoTest, TheDefaultLogoIsABlueSignOnWhite) {
    const QImage img = defaultLogo();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 80) ++blue;
        }
    EXPECT_GT(blue, img.width() * img.height() / 20);
}

TEST_F(LogoTest, BlankLogoIsATwoByTwoWhiteBitmap) {
    auto d = shown();
    QTest::mouseClick(d->btnCancLogo, Qt::LeftButton);
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(storedBitmap(), picture(2, 2, Qt::white));
    // The euro picture brings the default back.
    auto e = shown();
    EXPECT_EQ(e->logo().size(), QSize(2, 2));
    QTest::mouseClick(e->imgEuro, Qt::LeftButton);
    EXPECT_EQ(e->logo(), defaultLogo());
}

TEST_F(LogoTest, AChosenJpegIsStoredAsBitmap) {
    const QString jpeg = file(QStringLiteral("marchio.jpg"));
    ASSERT_TRUE(picture(64, 32, QColor(200, 40, 40)).save(jpeg, "JPEG", 100));
    auto d = shown();
    fileDialogs.answers.push_back(jpeg);
    QTest::mouseClick(d->btnSfoglia, Qt::LeftButton);
    EXPECT_EQ(fileDialogs.asked.size(), 1u);
    EXPECT_EQ(d->logo().size(), QSize(64, 32));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    const QImage stored = storedBitmap();
    EXPECT_EQ(stored.size(), QSize(64, 32));
    const QColor c = stored.pixelColor(10, 10);
    EXPECT_NEAR(c.red(), 200, 6);
    EXPECT_NEAR(c.green(), 40, 6);
    // The next opening shows the stored logo.
    EXPECT_EQ(shown()->logo().size(), QSize(64, 32));
}

TEST_F(LogoTest, BrowseCancelledOrUnreadable) {
    ASSERT_TRUE(picture(10, 10, Qt::green).save(file(QStringLiteral("Logo.bmp")), "BMP"));
    auto d = shown();
    EXPECT_EQ(d->logo().size(), QSize(10, 10));
    fileDialogs.answers.push_back(QString());  // cancelled: nothing changes
    QTest::mouseClick(d->btnSfoglia, Qt::LeftButton);
    EXPECT_EQ(d->logo().size(), QSize(10, 10));
    // A file that is not a picture: the default logo.
    ASSERT_TRUE(saveWholeFile(file(QStringLiteral("rotto.jpg")), "non un'immagine"));
    fileDialogs.answers.push_back(file(QStringLiteral("rotto.jpg")));
    QTest::mouseClick(d->btnSfoglia, Qt::LeftButton);
    EXPECT_EQ(d->logo(), defaultLogo());
}

TEST_F(LogoTest, DamagedLogoFileShowsTheDefault) {
    ASSERT_TRUE(saveWholeFile(file(QStringLiteral("Logo.bmp")), QByteArray("BM\x10\x00garbage", 11)));
    EXPECT_EQ(workshopLogo(), defaultLogo());
    EXPECT_EQ(shown()->logo(), defaultLogo());
}

TEST_F(LogoTest, AnnullaAndWriteFailureKeepTheOldFile) {
    ASSERT_TRUE(picture(10, 10, Qt::green).save(file(QStringLiteral("Logo.bmp")), "BMP"));
    const QByteArray before = bytes(QStringLiteral("Logo.bmp"));
    auto d = shown();
    QTest::mouseClick(d->btnCancLogo, Qt::LeftButton);
    QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(bytes(QStringLiteral("Logo.bmp")), before);

    auto f = shown();
    QTest::mouseClick(f->btnCancLogo, Qt::LeftButton);
    setSaveFileFault([](const QString&) { return false; });
    QTest::mouseClick(f->btnApplica, Qt::LeftButton);
    EXPECT_EQ(messages.last(),
              saveFailedText(
                  QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare il logo nel file \"Logo.bmp\"."),
                  file(QStringLiteral("Logo.bmp"))));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->logo().size(), QSize(2, 2));  // the choice is still on screen
    EXPECT_EQ(bytes(QStringLiteral("Logo.bmp")), before);
}

TEST_F(LogoTest, OpenedByADocumentForm) {
    modal.scripts.push_back([](QDialog* dlg) {
        dlg->show();
        auto* d = qobject_cast<TfrmLogo*>(dlg);
        d->btnCancLogoClick();
        d->btnApplicaClick();
        return d->result();
    });
    TfrmLogo::open(&owner);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmLogo")});
    EXPECT_EQ(storedBitmap().size(), QSize(2, 2));
}
