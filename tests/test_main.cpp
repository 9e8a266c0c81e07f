#include <gtest/gtest.h>

#include <QApplication>

#include "app/targets.h"

#ifdef KAVELTO_SANITIZE
// The sanitizer build (KAVELTO_SANITIZE): the first error stops the program with
// its stack, and a leak found at exit fails it. Built in, so that listing the
// tests and running one by hand behave as the CTest run does; ASAN_OPTIONS and
// UBSAN_OPTIONS in the environment are read after these and win.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1";
}
extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
// The system's sound libraries keep allocations of their own to the end of the
// program (the alert-sound tests load them): not ours to free. So does the
// D-Bus library that Qt's X11 platform loads (the tests run under an X server,
// ui.x11.*): a Qt program that only shows a field there leaks 1 KB in it.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libgst\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's tables of caller tokens, as at start-up.
    kv::registerPickTargets();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
