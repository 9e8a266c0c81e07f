#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kv {

// Today and now. Tests fix them with Clock::fix().
class Clock {
public:
    static QDate today();
    static QDateTime now();
    static QTime time() { return now().time(); }
    // Fixes the clock at `at` (tests); an invalid value returns to the real clock.
    static void fix(const QDateTime& at);
};

}  // namespace kv
