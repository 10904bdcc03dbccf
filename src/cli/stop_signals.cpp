#include "cli/stop_signals.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <semaphore.h>
#include <signal.h>
#include <time.h>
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

#ifndef _WIN32
// Posted by the handler (sem_post is async-signal-safe) so that a waiter needs no polling.
sem_t& StopSemaphore() {
  static sem_t semaphore;
  [[maybe_unused]] static const int made = sem_init(&semaphore, 0, 0);
  return semaphore;
}
#endif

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
  if (RecordRequest()) {
    sem_post(&StopSemaphore());
    return;
  }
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
  StopSemaphore();  // made before a handler can post it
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

void WaitForStopRequest(std::chrono::milliseconds limit) {
#ifdef _WIN32
  std::this_thread::sleep_for(limit);
#else
  timespec until = {};
  clock_gettime(CLOCK_MONOTONIC, &until);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  until.tv_sec += static_cast<time_t>(seconds.count());
  until.tv_nsec += static_cast<long>(std::chrono::nanoseconds(limit - seconds).count());
  if (until.tv_nsec >= 1'000'000'000L) {
    until.tv_nsec -= 1'000'000'000L;
    ++until.tv_sec;
  }
  // An interrupted wait (EINTR) simply ends early; the caller looks at the flags again.
  sem_clockwait(&StopSemaphore(), CLOCK_MONOTONIC, &until);
#endif
}

void WakeStopWaiter() {
#ifndef _WIN32
  sem_post(&StopSemaphore());
#endif
}

}  // namespace brisca::cli
