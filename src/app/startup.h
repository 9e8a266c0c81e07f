#pragma once

class QLockFile;

namespace kv {

// Takes the program folder's lock. The lock of a copy that no longer runs, one
// whose owner cannot be read (an empty or damaged file) and one written on another
// machine are removed and taken. Returns false only when a running copy holds it;
// when no lock can be made at all (a folder that cannot be written) the program
// starts without one.
bool takeProgramLock(QLockFile& lock);

// The program: one copy per program folder, the login window first.
int runKavelto(int argc, char** argv);

}  // namespace kv
