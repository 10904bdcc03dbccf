#pragma once
// Several sources side by side and the link checks of their rows, for both front ends: each
// source (a lane) runs on a thread of its own and makes exactly the requests it makes alone;
// the rows it tells are handed on here, where several sources fold (a row whose FoldKey was
// seen before is the same file) and each new file's address goes to the LinkChecker. A front
// end draws each lane on a display of its own, is told of every row as it comes (`RowSink`),
// and takes the new files and their checks in order from one thread of its own (TakeRow,
// TakeCheck) until the last lane has ended.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/proxy_route.h"
#include "links/folded_rows.h"
#include "links/link_checker.h"
#include "providers/merged_summary.h"
#include "providers/run_stop.h"
#include "search/run_trace.h"

namespace brisca {

struct SideBySideSetup {
  std::vector<std::string> sourceIds;  // in run order; with more than one, duplicates fold
  bool checkLinks = false;
  int linkTimeoutSeconds = 20;  // for WebLinkFetch
  ProxyRoute proxy;             // for WebLinkFetch: the run's proxy (its lanes get it too)
  // The checks' request; empty: WebLinkFetch, which gives up its request when the run stops.
  LinkFetch linkFetch;
  // Where each check is recorded; null: a trace of the run's own.
  RunTrace* linkTrace = nullptr;
};

// Told on the lane's thread, under the run's lock (so in the order of the new files), of
// each row handed on: one that is a new file, with its place among them (0, 1, …) and whether
// its link is checked; one that folded into the new file at `index`.
struct RowSink {
  std::function<void(std::size_t index, const RunRow& row, bool checked)> joined;
  std::function<void(std::size_t index, const RunRow& row)> folded;
};

class SideBySideRun {
 public:
  SideBySideRun(SideBySideSetup setup, std::atomic<int>& stopFlag, RowSink sink = {});
  // Joins the lanes still running and ends the checks.
  ~SideBySideRun();
  SideBySideRun(const SideBySideRun&) = delete;
  SideBySideRun& operator=(const SideBySideRun&) = delete;

  std::size_t Lanes() const { return ids_.size(); }
  bool Several() const { return ids_.size() > 1; }
  const std::string& IdOf(std::size_t lane) const { return ids_[lane]; }
  const RunStop& Stop() const { return stop_; }
  // The stop request for the run of `lane`.
  RunStopRequest LaneStop(std::size_t lane);

  // A ready row of `lane`, in that source's order (from the lane's display).
  void Offer(std::size_t lane, const RunRow& row);

  // Starts each lane on a thread of its own running `lane(index)`: the source's run with
  // LaneStop(index), and whatever the front end draws at its end. False when a thread could
  // not be made (the lanes started run on; TakeRow still ends).
  bool Start(const std::function<void(std::size_t lane)>& lane);

  // The next new file in order, waiting for it; nullopt once every lane has ended and every
  // row was taken, or when `giveUp` (read between 50 ms waits) is true with none waiting.
  // `beforeWait` runs without the lock before a wait for a row.
  std::optional<FoldedRow> TakeRow(const std::function<void()>& beforeWait = {},
                                   const std::function<bool()>& giveUp = {});
  bool LanesRunning() const;
  // The check of the row taken last (they come in the rows' order), recorded in the trace;
  // nullopt when links are not checked.
  std::optional<LinkCheck> TakeCheck();

  // After the last row: joins the lanes, records the checker's halvings and ends the checks.
  void Finish();
  // The rows each lane found before folding, and the rows folded.
  MergedCounts Counts() const;

 private:
  RunTrace& Trace() { return setup_.linkTrace ? *setup_.linkTrace : ownTrace_; }

  const SideBySideSetup setup_;
  const std::vector<std::string> ids_;
  RunStop stop_;
  const RowSink sink_;
  RunTrace ownTrace_;
  std::deque<std::atomic<bool>> actedOnStop_;  // one per lane

  mutable std::mutex mutex_;  // guards what the lanes hand in
  std::condition_variable arrived_;
  FoldedRows waiting_;
  std::vector<int> found_;
  int folded_ = 0;
  int running_ = 0;

  std::vector<std::thread> threads_;
  // Last: its threads end before the rest goes.
  std::unique_ptr<LinkChecker> checker_;
};

// One lane's part of a progress line: "web 搜索中 3/10" (GBK; the caption left out when empty).
std::string LaneProgressText(const std::string& id, const std::string& caption, int position,
                             int maximum);

}  // namespace brisca
