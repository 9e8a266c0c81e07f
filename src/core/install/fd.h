#pragma once
// A descriptor that closes itself. Nothing here opens anything: the
// descriptors come from sys.h.
#include <utility>

#include "install/sys.h"

namespace kv::install {

// A file descriptor that is closed with its owner. Folders are held open by
// one of these from the moment they are checked: every later step works
// relative to it, never by finding the folder again by its name.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held (a close that fails still lets it go; a
    // file that was written is closed by the writer, who checks it).
    void reset(int fd = -1) {
        if (fd_ >= 0) sys::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace kv::install
