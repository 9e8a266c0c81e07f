#include "ui/alert_sound.h"

#include <QCoreApplication>
#include <QLibrary>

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

// The player module beside the program file ("kavelto_sound"), loaded once.
// A module that cannot be loaded leaves the alert silent, as a sound that
// cannot be played does.
struct Player {
    using Play = void (*)(const QString&);
    using Stop = void (*)();
    Play play = nullptr;
    Stop stop = nullptr;
    bool tried = false;
};

Player& loaded() {
    static Player p;
    return p;
}

Player& player() {
    Player& p = loaded();
    if (!p.tried && QCoreApplication::instance()) {
        p.tried = true;
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/kavelto_sound"));
        // The module stays loaded for the whole run: its player lives until the
        // application ends.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (module.load()) {
            p.play = reinterpret_cast<Player::Play>(module.resolve("kavelto_alert_play"));
            p.stop = reinterpret_cast<Player::Stop>(module.resolve("kavelto_alert_stop"));
            if (!p.play || !p.stop) p = Player{nullptr, nullptr, true};
        }
    }
    return p;
}

}  // namespace

bool AlertSound::prepare() { return player().play != nullptr; }

void AlertSound::play(const QString& path) {
    if (handlers().play) {
        handlers().play(path);
        return;
    }
    if (auto play = player().play) play(path);
}

void AlertSound::stop() {
    if (handlers().stop) {
        handlers().stop();
        return;
    }
    // Nothing to stop before the module is loaded.
    if (auto stop = loaded().stop) stop();
}

void AlertSound::setHandlers(std::function<void(const QString&)> play, std::function<void()> stop) {
    handlers().play = std::move(play);
    handlers().stop = std::move(stop);
}

}  // namespace kv
