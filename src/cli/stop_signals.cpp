#include "cli/stop_signals.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace brisca::cli {

namespace {

// Written once before the handlers are installed, read only by them.
std::atomic<int>* gStopFlag = nullptr;
std::atomic<int> gRequests{0};
std::atomic<bool> gRepeatDeferred{false};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");

// Returns false when this is a repeated request and the process must end now.
bool RecordRequest() {
  const int earlier = gRequests.fetch_add(1);
  if (earlier == 1 && gRepeatDeferred.load()) return true;  // the run ends itself
  if (earlier > 0) return false;
  gStopFlag->store(1);
  return true;
}

// A newline ends the progress line on a terminal (async-signal-safe).
void EndProgressLine() {
#ifndef _WIN32
  if (isatty(STDERR_FILENO)) {
    const ssize_t ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
  }
#endif
}

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (!RecordRequest()) ExitProcess(kExitInterrupted);
  return TRUE;
}
#else
void OnSignal(int) {
  if (RecordRequest()) return;
  // Only async-signal-safe calls from here on: end the progress line, then leave.
  EndProgressLine();
  _exit(kExitInterrupted);
}
#endif

}  // namespace

void InstallStopSignals(std::atomic<int>& stopFlag) {
  gStopFlag = &stopFlag;
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Neither handler may interrupt the other halfway.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

void DeferRepeatedStop() {
  gRepeatDeferred.store(true);
}

bool RepeatedStopRequested() {
  return gRepeatDeferred.load() && gRequests.load() >= 2;
}

void EndAfterRepeatedStop() {
  EndProgressLine();
  std::_Exit(kExitInterrupted);
}

}  // namespace brisca::cli
