#pragma once
// Ctrl+C and termination requests. The first one asks the running search to stop (it ends at
// its next stop test with the stop summary); the second ends the process at once with 130,
// unless the run takes it itself (DeferRepeatedStop).
#include <atomic>
#include <chrono>

namespace brisca::cli {

constexpr int kExitInterrupted = 130;

// Installs the handlers for the rest of the process; `stopFlag` must outlive it.
void InstallStopSignals(std::atomic<int>& stopFlag);

// For a run that holds rows not printed yet (waiting for their link checks): from now on the
// second request only marks itself, the run prints what it holds and then calls
// EndAfterRepeatedStop. A third request ends the process at once, as the second did.
void DeferRepeatedStop();
// The second request came after DeferRepeatedStop (never without the handlers installed).
bool RepeatedStopRequested();
// Ends the process with kExitInterrupted; standard output and error must be flushed.
[[noreturn]] void EndAfterRepeatedStop();

// Blocks until a stop request arrives, WakeStopWaiter is called or `limit` has passed (a
// wake-up that comes while nobody waits ends the next wait at once).
void WaitForStopRequest(std::chrono::milliseconds limit);
void WakeStopWaiter();

}  // namespace brisca::cli
