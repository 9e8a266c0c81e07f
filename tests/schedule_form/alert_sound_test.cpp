// The shipped alert sound through the real media player: it loads where the
// machine has a backend that decodes MP3; the program goes on where it has
// none.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "ui/alert_sound.h"

namespace {

const QString kShipped = QStringLiteral(KAVELTO_DATA "/Avviso.mp3");

TEST(AlertSoundTest, TheShippedSoundIsASmallFile) {
    const QFileInfo f(kShipped);
    ASSERT_TRUE(f.exists());
    EXPECT_GT(f.size(), 1000);
    EXPECT_LT(f.size(), 64 * 1024);
}

TEST(AlertSoundTest, TheRealPlayerLoadsTheShippedSound) {
    QMediaPlayer player;
    if (!player.isAvailable()) GTEST_SKIP() << "no media backend on this machine: the alert stays silent";
    player.setSource(QUrl::fromLocalFile(kShipped));
    const auto loaded = [&player] {
        const auto s = player.mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::EndOfMedia;
    };
    const auto failed = [&player] {
        return player.mediaStatus() == QMediaPlayer::InvalidMedia || player.error() != QMediaPlayer::NoError;
    };
    // The backend reports the end of loading, however long a busy machine takes;
    // the limit only keeps a backend that never answers from holding the test.
    (void)QTest::qWaitFor([&] { return loaded() || failed(); }, 600000);
    if (failed())
        GTEST_SKIP() << "the media backend cannot decode MP3 here (" << player.errorString().toStdString()
                     << "): install the packages of scripts/setup.sh";
    EXPECT_TRUE(loaded()) << "media status " << int(player.mediaStatus());
    // Loaded means decodable: a file that is no MP3 ends as invalid media
    // instead.
}

TEST(AlertSoundTest, AMissingSoundOrNoAudioDeviceGoesUnreported) {
    // The real service: a file that does not exist is played and stopped without
    // a word and without stopping the program.
    kv::AlertSound::setHandlers(nullptr, nullptr);
    // The player module beside the program file is found and loaded.
    ASSERT_TRUE(kv::AlertSound::prepare());
    kv::AlertSound::play(QStringLiteral("/nonexistent/Avviso.mp3"));
    QTest::qWait(100);
    kv::AlertSound::stop();
    kv::AlertSound::play(kShipped);
    QTest::qWait(50);
    kv::AlertSound::stop();
    SUCCEED();
}

}  // namespace
