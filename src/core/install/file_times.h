#pragma once
#include <time.h>

// The times the system keeps of a file (its last write, its last change),
// compared whole: seconds, then nanoseconds. Every comparison of two such
// times in the install is one of these.
namespace kv::install {

inline bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `a` comes after `b`.
inline bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

}  // namespace kv::install
