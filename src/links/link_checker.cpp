/*
 * Runs link checks on one runner per host and hands the results back in row order. Submit sorts a
 * row into no link, repeat or new check and queues it in pending_; Check fetches on a runner's
 * thread under a limiter slot; TakeNext pops the oldest row, waits for its runner and keeps the
 * result for later repeats. mutex_ guards the queue, the keys, the results and the runners, and
 * TakeNext lets go of it before it waits.
 */
#include "links/link_checker.h"

#include <utility>

#include "links/fold_key.h"
#include "links/http_address.h"

namespace brisca {

// options_ is declared before limiter_, so the limits come from the member; the parameter has been
// moved from by then.
LinkChecker::LinkChecker(std::vector<LinkSite> sites, LinkCheckOptions options, LinkFetch fetch)
    : sites_(std::move(sites)),
      options_(std::move(options)),
      fetch_(fetch ? std::move(fetch) : WebLinkFetch()),
      limiter_(options_.parallel, options_.sourceCap),
      stop_([this] { return Stopping(); }) {}

LinkChecker::~LinkChecker() {
  // Set before any member is destroyed, so that checks waiting in Acquire give up instead of
  // getting a slot and making their request first.
  closing_ = true;
}

LinkCheck LinkChecker::Check(const std::string& address, const LinkSite& site) {
  LinkCheck check;
  check.address = address;
  check.site = site.caption;
  check.state = LinkState::Unknown;
  const std::optional<Address> parts = ParseHttpAddress(address);
  HostLimiter::Slot slot = limiter_.Acquire(parts ? parts->host : "", stop_);
  if (!slot) {
    check.stopped = true;
    return check;
  }
  LinkAnswer answer = fetch_(address);
  // Reported while the slot is still held: after Release it has no limiter and the report would do
  // nothing.
  slot.ReportStatus(answer.status);
  slot.Release();
  check.requested = true;
  if (answer.status == 0 && Stopping()) {
    // Given up when the run was stopped (the fetch's abandonWhen): not an answer.
    check.stopped = true;
    return check;
  }
  LinkVerdict verdict = ClassifyLinkAnswer(answer.status, answer.body, site.dead, site.alive);
  check.state = verdict.state;
  check.marker = std::move(verdict.marker);
  check.status = answer.status;
  check.timedOut = answer.timedOut;
  return check;
}

void LinkChecker::Submit(std::string address) {
  Pending pending;
  pending.check.address = address;
  const LinkSite* site = LinkSiteFor(address, sites_);
  std::optional<std::string> key = site ? FoldKey(address) : std::nullopt;
  if (site && !key) site = nullptr;  // not an address we can tell apart: not a link
  std::lock_guard lock(mutex_);
  if (site) {
    pending.key = std::move(*key);
    pending.check.site = site->caption;
    pending.check.repeat = !asked_.insert(pending.key).second;
    if (!pending.check.repeat) {
      // The port is left out, so sites on "pan.baidu.com" and "pan.baidu.com:8080" share one
      // runner, as they share one limit in Check.
      const std::string host = HostWithoutPort(site->host);
      std::unique_ptr<Tasks>& tasks = tasks_[host];
      if (!tasks) tasks = std::make_unique<Tasks>(limiter_.StartLimit(), stop_);
      pending.tasks = tasks.get();
      // The task may keep `site`: it points into sites_, which is const and outlives the runners.
      tasks->Submit([this, address = std::move(address), site] { return Check(address, *site); });
    }
  }
  pending_.push_back(std::move(pending));
}

std::optional<LinkCheck> LinkChecker::TakeNext() {
  Pending next;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return std::nullopt;
    next = std::move(pending_.front());
    pending_.pop_front();
    if (next.check.repeat) {
      // A repeat: the first row with this address was taken before it.
      LinkCheck check = results_[next.key];
      check.address = std::move(next.check.address);
      check.requested = false;
      check.repeat = true;
      return check;
    }
  }
  if (!next.tasks) return std::move(next.check);  // not a link: "-"

  std::optional<TaskResult<LinkCheck>> result = next.tasks->TakeNext();
  LinkCheck check;
  if (result && result->value) {
    check = std::move(*result->value);
  } else {  // stopped before the check started (or, out of memory, it failed)
    check = std::move(next.check);
    check.state = LinkState::Unknown;
    check.stopped = !result || result->outcome == TaskOutcome::NotRun;
  }
  std::lock_guard lock(mutex_);
  // Stored for stopped and failed checks as well; otherwise a repeat would read a default entry,
  // which says NotALink.
  results_[next.key] = check;
  return check;
}

}  // namespace brisca
