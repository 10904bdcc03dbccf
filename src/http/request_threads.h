#pragma once
// Threads for the requests. Each request runs on a thread of its own, never shared with
// another request while it runs; a thread whose request has ended waits a while for the
// next one instead of exiting. With a fresh thread per request a loopback request took 1.3 to
// 3.5 times as long on a busy machine (a new thread queues behind every running task, a woken
// one does not); reusing them keeps WebFetch close to a bare libcurl call. At most eight
// threads are kept waiting; more requests at once get more threads, which end with them.
#include <functional>

namespace brisca {

// Runs `job` on an idle request thread, or on a new detached one when none is idle.
// False when no thread could be made (the job is then dropped unrun).
bool RunOnRequestThread(std::function<void()> job);

}  // namespace brisca
