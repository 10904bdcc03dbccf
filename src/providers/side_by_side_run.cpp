#include "providers/side_by_side_run.h"

#include <chrono>
#include <system_error>

#include "links/link_check_trace.h"
#include "links/link_site.h"
#include "providers/link_sites.h"
#include "providers/source_registry.h"

namespace brisca {

SideBySideRun::SideBySideRun(SideBySideSetup setup, std::atomic<int>& stopFlag, RowSink sink)
    : setup_(std::move(setup)),
      ids_(setup_.sourceIds),
      stop_(stopFlag),
      sink_(std::move(sink)),
      waiting_(ids_.size() > 1),
      found_(ids_.size(), 0) {
  for (std::size_t lane = 0; lane < ids_.size(); ++lane) actedOnStop_.emplace_back(false);
  if (!setup_.checkLinks) return;
  LinkCheckOptions checks;
  checks.stop = stop_.Predicate();
  LinkFetch fetch = setup_.linkFetch;
  if (!fetch) {
    LinkFetchOptions fetchOptions;
    fetchOptions.timeoutSeconds = setup_.linkTimeoutSeconds;
    fetchOptions.proxy = setup_.proxy;
    // A stop gives up the checks in flight: their rows are unknown at once.
    fetch = WebLinkFetch(fetchOptions, stop_.Predicate());
  }
  checker_ = std::make_unique<LinkChecker>(CheckedLinkSites(Sources()), std::move(checks),
                                           std::move(fetch));
}

SideBySideRun::~SideBySideRun() {
  Finish();
}

RunStopRequest SideBySideRun::LaneStop(std::size_t lane) {
  return stop_.LaneStop(actedOnStop_[lane]);
}

void SideBySideRun::Offer(std::size_t lane, const RunRow& row) {
  std::lock_guard lock(mutex_);
  ++found_[lane];
  const FoldedPlace place = waiting_.Add(row);
  if (!place.joined) {
    ++folded_;
    if (sink_.folded) sink_.folded(place.index, row);
    return;
  }
  // Handed in under the lock, so the checks come back in the order of waiting_.
  bool checked = false;
  if (checker_) {
    checked = LinkSiteFor(row.address, checker_->Sites()) != nullptr;
    checker_->Submit(row.address);
  }
  if (sink_.joined) sink_.joined(place.index, row, checked);
  arrived_.notify_one();
}

bool SideBySideRun::Start(const std::function<void(std::size_t lane)>& lane) {
  {
    std::lock_guard lock(mutex_);
    running_ = static_cast<int>(ids_.size());
  }
  for (std::size_t index = 0; index < ids_.size(); ++index) {
    const auto body = [this, lane, index] {
      lane(index);
      std::lock_guard lock(mutex_);
      --running_;
      arrived_.notify_one();
    };
    try {
      threads_.emplace_back(body);
    } catch (const std::system_error&) {
      // The lanes not started count as ended.
      std::lock_guard lock(mutex_);
      running_ -= static_cast<int>(ids_.size() - index);
      arrived_.notify_one();
      return false;
    }
  }
  return true;
}

std::optional<FoldedRow> SideBySideRun::TakeRow(const std::function<void()>& beforeWait,
                                                const std::function<bool()>& giveUp) {
  std::unique_lock lock(mutex_);
  if (waiting_.Empty() && beforeWait) {
    // The rows that came together are written together before the wait.
    lock.unlock();
    beforeWait();
    lock.lock();
  }
  // A signal handler cannot wake the condition: a give-up is looked for between short waits.
  while (!arrived_.wait_for(lock, std::chrono::milliseconds(50), [&] {
    return !waiting_.Empty() || running_ == 0 || (giveUp && giveUp());
  })) {
  }
  if (waiting_.Empty()) return std::nullopt;
  return waiting_.TakeFront();
}

bool SideBySideRun::LanesRunning() const {
  std::lock_guard lock(mutex_);
  return running_ != 0;
}

std::optional<LinkCheck> SideBySideRun::TakeCheck() {
  if (!checker_) return std::nullopt;
  std::optional<LinkCheck> check = checker_->TakeNext();
  if (check) RecordLinkCheck(Trace(), *check);
  return check;
}

void SideBySideRun::Finish() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  if (checker_) {
    RecordLinkHalvings(Trace(), checker_->Halvings());
    checker_.reset();
  }
}

MergedCounts SideBySideRun::Counts() const {
  std::lock_guard lock(mutex_);
  MergedCounts counts;
  counts.folded = folded_;
  for (std::size_t lane = 0; lane < ids_.size(); ++lane) {
    counts.found.emplace_back(ids_[lane], found_[lane]);
  }
  return counts;
}

std::string LaneProgressText(const std::string& id, const std::string& caption, int position,
                             int maximum) {
  std::string part = id;
  if (!caption.empty()) part += ' ' + caption;
  part += ' ' + std::to_string(position) + '/' + std::to_string(maximum);
  return part;
}

}  // namespace brisca
