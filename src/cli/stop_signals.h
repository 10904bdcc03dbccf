#pragma once
// Ctrl+C and termination requests. The first one asks the running search to stop (it ends at
// its next stop test with the stop summary); the second ends the process at once with 130.
#include <atomic>

namespace brisca::cli {

constexpr int kExitInterrupted = 130;

// Installs the handlers for the rest of the process; `stopFlag` must outlive it.
void InstallStopSignals(std::atomic<int>& stopFlag);

}  // namespace brisca::cli
