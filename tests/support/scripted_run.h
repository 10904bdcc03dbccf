#pragma once
// A scripted source for the front ends' tests: it tells the events of a run in the order the run
// skeleton tells them (started, the count, each row ready, ended with the summary), without
// a site behind it.
#include <string>
#include <string_view>

#include "providers/page_count.h"
#include "providers/run_request.h"
#include "providers/search_texts.h"
#include "text/gbk.h"

namespace brisca::testkit {

class ScriptedRun {
 public:
  ScriptedRun(const RunRequest& request, const RunListener& listener)
      : request_(request), listener_(listener) {
    listener_(RunStarted{request_.sourceId, {}});
  }

  // The site's count, as it would write it.
  void Count(std::string countText) {
    count_ = CountValue(countText);
    countText_ = std::move(countText);
    listener_(CountKnown{countText_, count_, PageCountFor(count_, 10)});
  }

  void Row(std::string_view titleUtf8, std::string address) {
    RowReady ready;
    ready.row.number = ++rows_;
    ready.row.title = Gbk(titleUtf8);
    ready.row.address = std::move(address);
    ready.row.sourceId = request_.sourceId;
    listener_(ready);
  }

  // The end, with the summary the run would make; an outcome when given.
  void End(std::optional<RunOutcome> outcome = std::nullopt) {
    RunEnded ended;
    ended.rows = rows_;
    ended.stopped = request_.stop.Requested();
    if (ended.stopped) request_.stop.Clear();
    ended.summary = RunSummary(countText_, count_, rows_, ended.stopped);
    ended.outcome = std::move(outcome);
    listener_(ended);
  }

 private:
  const RunRequest& request_;
  const RunListener& listener_;
  std::string countText_ = "0";
  int count_ = 0;
  int rows_ = 0;
};

}  // namespace brisca::testkit
