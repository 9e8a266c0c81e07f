#include "ui/alert_sound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QUrl>

namespace kv {
namespace {

struct Handlers {
    std::function<void(const QString&)> play;
    std::function<void()> stop;
};

Handlers& handlers() {
    static Handlers h;
    return h;
}

// One player for the whole run, made on the first request and freed with the
// application.
QMediaPlayer* made = nullptr;

QMediaPlayer* player() {
    QMediaPlayer*& p = made;
    if (!p) {
        p = new QMediaPlayer(QCoreApplication::instance());
        p->setAudioOutput(new QAudioOutput(p));
        p->setLoops(1);
    }
    return p;
}

}  // namespace

void AlertSound::play(const QString& path) {
    if (handlers().play) {
        handlers().play(path);
        return;
    }
    QMediaPlayer* p = player();
    p->stop();
    p->setSource(QUrl::fromLocalFile(path));
    // Playing starts once the file is loaded; one that cannot be loaded stays
    // silent.
    p->play();
}

void AlertSound::stop() {
    if (handlers().stop) {
        handlers().stop();
        return;
    }
    // Nothing to stop before the first sound.
    if (made) made->stop();
}

void AlertSound::setHandlers(std::function<void(const QString&)> play, std::function<void()> stop) {
    handlers().play = std::move(play);
    handlers().stop = std::move(stop);
}

}  // namespace kv
