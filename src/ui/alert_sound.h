#pragma once
// The alert sound of the program: a short sound file played once through Qt
// Multimedia, in a module of its own (src/sound/) loaded on the first request,
// so that starting the program does not load the audio libraries. A sound that
// cannot be loaded or played (a missing file, no audio device, no decoder, no
// module) is not reported: the alert is a courtesy, the forms go on the same.
// Tests put a recorder in place of the player, so they run silent.
#include <QString>
#include <functional>

namespace kv {

class AlertSound {
public:
    // Plays the file at `path` once, from its beginning.
    static void play(const QString& path);
    // Stops the sound when one is loaded or playing.
    static void stop();
    // Loads the player module ahead of the first sound (start-up calls it once
    // the login window is on screen). False when the module cannot be loaded:
    // the alert then stays silent.
    static bool prepare();

    // Tests: `play` receives each request in place of the player, `stop` each
    // stop (empty functions restore the player).
    static void setHandlers(std::function<void(const QString& path)> play, std::function<void()> stop);
};

}  // namespace kv
