/*
 * Hands out request slots per host, first come, first served, with all state under one mutex.
 * Acquire queues a ticket and waits until it is in front and the host is below its limit; the Slot
 * gives its place back through Release, and ReportStatus may lower the limit in between. All hosts
 * share one condition variable, so a wake-up goes to every waiter and each looks at its own host
 * again.
 */
#include "parallel/host_limiter.h"

#include <algorithm>
#include <utility>

namespace brisca {

namespace {

// Host names are ASCII; lower-casing only A-Z keeps any other byte as it is.
std::string HostKey(std::string_view host) {
  std::string key(host);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

// A limit of 4 with a cap of 2 starts hosts at 2; a limit of 0 starts them at 1.
HostLimiter::HostLimiter(int limit, int sourceCap)
    : startLimit_(std::clamp(std::min(limit, sourceCap), kMinLimit, kMaxLimit)) {}

// The moved-from slot is left without a limiter, so one place is never released twice.
HostLimiter::Slot::Slot(Slot&& other) noexcept
    : limiter_(std::exchange(other.limiter_, nullptr)), host_(std::move(other.host_)) {}

HostLimiter::Slot& HostLimiter::Slot::operator=(Slot&& other) noexcept {
  if (this != &other) {
    Release();
    limiter_ = std::exchange(other.limiter_, nullptr);
    host_ = std::move(other.host_);
  }
  return *this;
}

std::optional<LimitHalving> HostLimiter::Slot::ReportStatus(int status) {
  if (limiter_ == nullptr) return std::nullopt;
  return limiter_->ReportStatus(host_, status);
}

void HostLimiter::Slot::Release() {
  // limiter_ is cleared first, which makes a second call, such as the destructor's, do nothing.
  if (HostLimiter* limiter = std::exchange(limiter_, nullptr)) limiter->Release(host_);
}

HostLimiter::HostState& HostLimiter::StateFor(const std::string& key) {
  auto [it, added] = hosts_.try_emplace(key);
  // A new HostState has limit 0, at which Acquire would never grant a slot.
  if (added) it->second.limit = startLimit_;
  return it->second;
}

HostLimiter::Slot HostLimiter::Acquire(std::string_view host, const StopPredicate& stop) {
  std::string key = HostKey(host);
  std::unique_lock lock(mutex_);
  HostState& state = StateFor(key);  // map nodes stay where they are
  const std::uint64_t ticket = nextTicket_++;
  state.waiting.push_back(ticket);
  while (true) {
    // Looked at before the slot test, so a stopped caller gets none even when one is free. mutex_
    // is held here: the predicate must not call this limiter.
    if (StopNow(stop)) {
      state.waiting.erase(std::find(state.waiting.begin(), state.waiting.end(), ticket));
      lock.unlock();
      freed_.notify_all();  // the next waiter may now be first in line
      return Slot();
    }
    if (state.inFlight < state.limit && state.waiting.front() == ticket) {
      state.waiting.pop_front();
      ++state.inFlight;
      // The next waiter may have woken while this ticket was still ahead of it and gone back to
      // sleep, so a place left over is announced again.
      const bool roomForNext = !state.waiting.empty() && state.inFlight < state.limit;
      lock.unlock();
      if (roomForNext) freed_.notify_all();
      return Slot(this, std::move(key));
    }
    freed_.wait_for(lock, kStopPoll);
  }
}

void HostLimiter::Release(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    --StateFor(key).inFlight;
  }
  freed_.notify_all();
}

std::optional<LimitHalving> HostLimiter::ReportStatus(std::string_view host, int status) {
  if (!AsksToSlowDown(status)) return std::nullopt;
  const std::string key = HostKey(host);
  std::lock_guard lock(mutex_);
  HostState& state = StateFor(key);
  // Requests under way go on: when 4 is halved to 2 with four in flight, the next slot is granted
  // once inFlight is down to 1.
  const int halved = std::max(state.limit / 2, kMinLimit);
  if (halved == state.limit) return std::nullopt;  // already at one request at a time
  halvings_.push_back({key, state.limit, halved, status});
  state.limit = halved;
  return halvings_.back();
}

int HostLimiter::Limit(std::string_view host) const {
  std::lock_guard lock(mutex_);
  // Found without StateFor, so that asking about a host does not add it; an unknown host reports
  // the start limit.
  auto it = hosts_.find(HostKey(host));
  return it == hosts_.end() ? startLimit_ : it->second.limit;
}

int HostLimiter::InFlight(std::string_view host) const {
  std::lock_guard lock(mutex_);
  auto it = hosts_.find(HostKey(host));
  return it == hosts_.end() ? 0 : it->second.inFlight;
}

int HostLimiter::Waiting(std::string_view host) const {
  std::lock_guard lock(mutex_);
  auto it = hosts_.find(HostKey(host));
  return it == hosts_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

std::vector<LimitHalving> HostLimiter::Halvings() const {
  std::lock_guard lock(mutex_);
  return halvings_;
}

}  // namespace brisca
