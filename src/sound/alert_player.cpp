// The player behind the alert sound, built as a module of its own that the
// program loads the first time a sound is wanted (ui/alert_sound.cpp): Qt
// Multimedia and the audio libraries it brings are then read from the disk and
// linked only by a run that plays a sound, not by every start of the program.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace {

// One player for the whole run, made on the first request and freed with the
// application.
QPointer<QMediaPlayer> made;

QMediaPlayer* player() {
    if (!made) {
        made = new QMediaPlayer(QCoreApplication::instance());
        made->setAudioOutput(new QAudioOutput(made));
        made->setLoops(1);
    }
    return made;
}

}  // namespace

extern "C" Q_DECL_EXPORT void kavelto_alert_play(const QString& path) {
    QMediaPlayer* p = player();
    p->stop();
    p->setSource(QUrl::fromLocalFile(path));
    // Playing starts once the file is loaded; one that cannot be loaded stays
    // silent.
    p->play();
}

extern "C" Q_DECL_EXPORT void kavelto_alert_stop() {
    // Nothing to stop before the first sound.
    if (made) made->stop();
}
