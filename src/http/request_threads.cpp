#include "http/request_threads.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace brisca {

namespace {

// How long a thread without a request waits for the next one before it ends.
constexpr std::chrono::seconds kIdleLifetime{10};
// At most this many threads wait for a next request; one more whose request ends exits at once.
// Without the bound a busy machine kept more threads than requests ever ran at once: a request
// asked for while another's thread had finished but not yet counted itself idle gets a new
// thread, and with every idle thread woken in turn none of them reached its lifetime.
constexpr int kMostIdle = 8;

class RequestThreads {
 public:
  bool Run(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (idle_ > 0) {
        --idle_;  // reserved: exactly one idle thread takes each queued job
        jobs_.push_back(std::move(job));
        wake_.notify_one();
        return true;
      }
    }
    try {
      std::thread([this, first = std::move(job)]() mutable { Serve(std::move(first)); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

 private:
  void Serve(std::function<void()> job) {
    while (job) {
      job();
      job = nullptr;  // lets go of what the request held before waiting
      std::unique_lock lock(mutex_);
      if (idle_ >= kMostIdle) return;
      ++idle_;
      if (!wake_.wait_for(lock, kIdleLifetime, [this] { return !jobs_.empty(); })) {
        --idle_;
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  int idle_ = 0;
};

RequestThreads& Threads() {
  // Never destroyed: idle threads may still wait on it while the process exits.
  static RequestThreads* threads = new RequestThreads;
  return *threads;
}

}  // namespace

bool RunOnRequestThread(std::function<void()> job) {
  return Threads().Run(std::move(job));
}

}  // namespace brisca
