#pragma once
// How a front end asks for a run: which source, the keyword and site it searches for, the
// run's options and its stop request. The run answers with events (search/run_events.h).
#include <functional>
#include <string>

#include "providers/run_context.h"
#include "search/run_events.h"

namespace brisca {

// The stop request a run tests once per page (and per row for some sources) and clears once
// it has acted on it. `requested` is read often and from several threads: a read of an
// atomic. An empty `requested` never stops; an empty `clear` clears nothing.
struct RunStopRequest {
  std::function<bool()> requested;
  std::function<void()> clear;
  bool Requested() const { return requested && requested(); }
  void Clear() const {
    if (clear) clear();
  }
};

struct RunRequest {
  std::string sourceId;
  // The keyword and the chosen cloud-drive host (GBK), read for each request: in the window
  // an edit of the search box during a run reaches the run's later requests.
  std::function<std::string()> keyword;
  std::function<std::string()> site;
  RunOptions options;
  RunStopRequest stop;

  std::string Keyword() const { return keyword ? keyword() : std::string(); }
  std::string Site() const { return site ? site() : std::string(); }
};

// A keyword or site that stays as it was given.
inline std::function<std::string()> FixedText(std::string text) {
  return [text = std::move(text)] { return text; };
}

// What a front end starts for a run: the registry's source in the program, a test's own
// routine in its place. Runs to the end on the calling thread, telling `listener` each event.
using RunRoutine = std::function<void(const RunRequest& request, const RunListener& listener)>;

}  // namespace brisca
