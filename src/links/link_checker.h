#pragma once
// Checks rows' share links while a search goes on: rows are handed in in their order, the
// checks run side by side (at most N in flight per host, fewer after a 429 or 503), and the
// results come back in the same order, each address asked for once per checker.
#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "links/link_fetch.h"
#include "links/link_site.h"
#include "links/link_state.h"
#include "parallel/host_limiter.h"
#include "parallel/ordered_tasks.h"
#include "parallel/stop_predicate.h"

namespace brisca {

// One row's check, as a trace records it.
struct LinkCheck {
  std::string address;  // as handed in
  LinkState state = LinkState::NotALink;
  std::string site;  // the site's caption; empty for NotALink
  int status = 0;    // the answer's code, 0 for none
  bool timedOut = false;
  std::string marker;      // the marker that decided it (GBK), when one did
  bool requested = false;  // this row's check made the request
  bool repeat = false;     // same address as an earlier row: that row's result
  bool stopped = false;    // not checked because the run was stopped (unknown)
};

struct LinkCheckOptions {
  int parallel = 4;                        // per host, 1..16
  int sourceCap = HostLimiter::kMaxLimit;  // a lower limit of the definitions, if any
  StopPredicate stop;                      // no check starts once it is true
};

class LinkChecker {
 public:
  // `fetch` empty: WebLinkFetch() with its defaults.
  LinkChecker(std::vector<LinkSite> sites, LinkCheckOptions options, LinkFetch fetch = {});
  // Checks not started (also those waiting for a host's slot) are dropped; the requests
  // under way finish first, within their time-out (at once when the fetch gives up on a
  // stop, as WebLinkFetch with abandonWhen does).
  ~LinkChecker();
  LinkChecker(const LinkChecker&) = delete;
  LinkChecker& operator=(const LinkChecker&) = delete;

  // Hands in the next row's address. Rows that are not links on one of the sites, and
  // repeats of an address handed in before (same FoldKey), make no request.
  void Submit(std::string address);
  // The oldest result not taken yet, waiting for its check; nothing when all were taken.
  // One taking thread at a time; Submit may go on meanwhile on another.
  std::optional<LinkCheck> TakeNext();

  const std::vector<LinkSite>& Sites() const { return sites_; }
  // The per-host halvings so far (host, old, new, status), for the trace.
  std::vector<LimitHalving> Halvings() const { return limiter_.Halvings(); }

 private:
  using Tasks = OrderedTasks<LinkCheck>;
  struct Pending {
    LinkCheck check;         // filled in already unless it is waiting for a request
    std::string key;         // its FoldKey when it is a link
    Tasks* tasks = nullptr;  // the runner its result comes from, when it makes a request
  };
  LinkCheck Check(const std::string& address, const LinkSite& site);
  bool Stopping() const { return closing_.load() || StopNow(options_.stop); }

  const std::vector<LinkSite> sites_;
  const LinkCheckOptions options_;
  const LinkFetch fetch_;
  HostLimiter limiter_;
  std::atomic<bool> closing_{false};
  const StopPredicate stop_;  // the caller's stop, or the checker going away

  std::mutex mutex_;
  std::deque<Pending> pending_;                            // handed in, not taken yet, in order
  std::set<std::string, std::less<>> asked_;               // keys handed in so far
  std::map<std::string, LinkCheck, std::less<>> results_;  // keys taken so far

  // One runner per site host, with as many threads as the host has slots: a host's checks
  // start in the order handed in (one after another at N = 1), and a full host never holds
  // up the checks of another. Last: their threads end before what they use goes.
  std::map<std::string, std::unique_ptr<Tasks>, std::less<>> tasks_;
};

}  // namespace brisca
