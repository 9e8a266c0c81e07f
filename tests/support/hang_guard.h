#pragma once

// How long a test waits for a process it started (its report, its end) before
// it takes the process for hung, and how long such a process lets itself run
// (alarm) before it ends. It only guards against a hang: it is far above what
// any such step takes on a machine whose every processor is shared among many
// busy programs (seconds at most), and far below the limit of the test's own
// entry (tests/CMakeLists.txt), so that a hang fails the test, said, instead of
// the test command's limit ending it.
namespace kvtest {
constexpr unsigned kHangSeconds = 600;
constexpr int kHangMilliseconds = int(kHangSeconds) * 1000;
}  // namespace kvtest
