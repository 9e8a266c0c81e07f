#pragma once
#include <string>

#include "install/folder_entries.h"

// The digest of a file's bytes (SHA-256, by libsodium, the crypto library the
// program uses for its passwords), written as 64 lower-case hexadecimal
// digits: what a list of what an install brought records of each file, so
// that a later run knows the bytes it placed from any other. Read through
// what was opened; a read that fails is an error, never a digest.
namespace kv::install {

// The digest of `bytes`.
std::string digestOf(const std::string& bytes);

// The digest of the bytes of the regular file open on `fd`, all of them, read
// from its start, in `digest`: 0, or the error of the read that failed.
int fileDigest(int fd, std::string* digest);

// Whether the regular file open on `fd` holds `size` bytes whose digest is
// `digest`: its size is looked at first, and only a file of that size read.
Answer holdsBytes(int fd, off_t size, const std::string& digest);

}  // namespace kv::install
