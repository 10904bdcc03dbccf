#pragma once
// Politeness towards one web site: at most a given number of requests in flight per host, and
// a host that answers 429 or 503 gets half as many for the rest of the limiter's life.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parallel/stop_predicate.h"

namespace brisca {

// One halving of a host's limit, kept so that a trace can show why a run slowed down.
struct LimitHalving {
  std::string host;
  int oldLimit = 0;
  int newLimit = 0;
  int status = 0;  // the answer that caused it (429 or 503)
};

class HostLimiter {
 public:
  static constexpr int kMinLimit = 1;
  static constexpr int kMaxLimit = 16;
  // Longest time a waiting Acquire goes without looking at its stop predicate.
  static constexpr std::chrono::milliseconds kStopPoll{20};

  // Every host starts at `limit`, lowered to `sourceCap` (a source's own lower limit), the
  // result kept within kMinLimit..kMaxLimit.
  explicit HostLimiter(int limit, int sourceCap = kMaxLimit);
  HostLimiter(const HostLimiter&) = delete;
  HostLimiter& operator=(const HostLimiter&) = delete;

  // A request slot on one host. Releases itself when destroyed; must not outlive its limiter.
  class Slot {
   public:
    Slot() = default;
    Slot(Slot&& other) noexcept;
    Slot& operator=(Slot&& other) noexcept;
    ~Slot() { Release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    bool Acquired() const { return limiter_ != nullptr; }
    explicit operator bool() const { return Acquired(); }
    const std::string& Host() const { return host_; }
    // The answer of the request made with this slot (see HostLimiter::ReportStatus).
    std::optional<LimitHalving> ReportStatus(int status);
    void Release();

   private:
    friend class HostLimiter;
    Slot(HostLimiter* limiter, std::string host) : limiter_(limiter), host_(std::move(host)) {}
    HostLimiter* limiter_ = nullptr;
    std::string host_;
  };

  // Blocks until `host` (compared ignoring ASCII case) has a free slot, or returns a slot that
  // is not acquired as soon as `stop` is seen true (looked at least every kStopPoll). Waiters
  // on one host get their slots in the order they asked: none is passed over for ever.
  Slot Acquire(std::string_view host, const StopPredicate& stop = {});

  // A 429 or 503 answer halves the host's limit (rounding down, never below kMinLimit) and
  // records the halving; other statuses change nothing. Each such answer halves once: a
  // burst of them takes the host down to one request at a time quickly, which is the point.
  // Returns the halving it made, if any.
  std::optional<LimitHalving> ReportStatus(std::string_view host, int status);
  static bool AsksToSlowDown(int status) { return status == 429 || status == 503; }

  int Limit(std::string_view host) const;
  int InFlight(std::string_view host) const;
  int Waiting(std::string_view host) const;  // Acquire calls blocked on the host now
  int StartLimit() const { return startLimit_; }
  // Every halving so far, in the order they happened.
  std::vector<LimitHalving> Halvings() const;

 private:
  struct HostState {
    int limit = 0;
    int inFlight = 0;
    std::deque<std::uint64_t> waiting;  // tickets of the waiting Acquire calls, oldest first
  };
  HostState& StateFor(const std::string& key);  // under mutex_
  void Release(const std::string& key);

  const int startLimit_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::map<std::string, HostState, std::less<>> hosts_;
  std::vector<LimitHalving> halvings_;
  std::uint64_t nextTicket_ = 0;
};

}  // namespace brisca
