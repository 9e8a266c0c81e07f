#include <gtest/gtest.h>

#include <QApplication>

#include "app/targets.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's tables of caller tokens, as at start-up.
    kv::registerPickTargets();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
