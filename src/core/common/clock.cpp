#include "common/clock.h"

namespace kv {
namespace {
QDateTime& fixed() {
    static QDateTime t;
    return t;
}
}  // namespace

QDate Clock::today() { return now().date(); }

QDateTime Clock::now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }

void Clock::fix(const QDateTime& at) { fixed() = at; }

}  // namespace kv
