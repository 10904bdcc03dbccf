#pragma once
// What a run tells its front end, in order: it started, the site's count is known, a result
// page is done, a row is ready (whole: it is never changed afterwards), the run ended. The
// core says what happened; each front end draws it (run_drawing.h builds the texts people
// see from these, for the window and the terminal alike). All texts are GBK.
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "search/verdict.h"

namespace brisca {

// The fields of a row besides its number, title and address that a definition may read (the
// parsed form's size, date and code paths); absent when it reads none or the entry had none.
struct RowFields {
  std::optional<std::string> size;
  std::optional<std::string> date;
  std::optional<std::string> code;
};

// One row of the result list, complete.
struct RunRow {
  int number = 0;      // 1-based, in the run's order
  bool titled = true;  // false: the entry gave no title; the row shows its number only
  std::string title;
  std::string address;
  std::string sourceId;  // the definition that found it
  RowFields fields;
};

// Where a run's Search-button caption steps come: the number of full stops after "搜索中" at
// each point of the run, or kNoCaption to leave the caption as it is. A source paces its
// caption by its rows or by its pages (search_run.h).
struct RunPacing {
  static constexpr int kNoCaption = -1;
  int start = kNoCaption;    // right after the run started
  int count = kNoCaption;    // once the count page has come back
  int pages = kNoCaption;    // once the number of pages is known
  int page = kNoCaption;     // after each result page has come back
  int row = kNoCaption;      // right after a row is shown
  int rowDone = kNoCaption;  // after a row's status text and progress position
  // Per row: the progress position is set before the status text (otherwise after it).
  bool positionBeforeStatus = false;
};

struct RunStarted {
  std::string sourceId;
  RunPacing pacing;
};

// The site's count of hits as it wrote it ("0" when the page had none) and what it implies.
struct CountKnown {
  std::string countText;
  int count = 0;
  int pages = 0;
};

struct PageDone {
  int page = 0;  // 1 to the number of pages
};

struct RowReady {
  RunRow row;
};

struct RunEnded {
  int rows = 0;          // rows made ready
  std::string summary;   // the status text a finished run shows (the stop summary after a stop)
  bool stopped = false;  // the run acted on a stop request (the summary is the stop one)
  // The run acted on the stop before its last page (or row), cutting the run short.
  bool cutShort = false;
  // Why the run ended as it did; nullopt when the run's trace recorded nothing.
  std::optional<RunOutcome> outcome;
};

using RunEvent = std::variant<RunStarted, CountKnown, PageDone, RowReady, RunEnded>;

// Called on the run's thread with each event, in order.
using RunListener = std::function<void(const RunEvent&)>;

}  // namespace brisca
