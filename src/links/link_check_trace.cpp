/*
 * Writes finished link checks and limit halvings into the run's trace. A check that made a request
 * gives a request record first and then a note; a row without a request gives the note alone, and
 * a row that is no link gives nothing.
 */
#include "links/link_check_trace.h"

#include <string>

namespace brisca {

// One trace line per link check: what was asked, what came back, what decided it.
void RecordLinkCheck(RunTrace& trace, const LinkCheck& check) {
  if (check.state == LinkState::NotALink) return;
  if (check.requested) {
    TracedRequest request;
    request.address = check.address;
    request.method = "GET";
    request.status = check.status;
    // A time-out also carries status 0, so it is tested first; the other order would record it as
    // kOther.
    if (check.timedOut) {
      request.failure = FetchFailure::kTimeOut;
    } else if (check.status == 0) {
      request.failure = FetchFailure::kOther;
    }
    request.purpose = "link check";
    trace.Request(request);
  }
  std::string line = "link check " + check.address + ": " +
                     std::string(LinkStateName(check.state)) + " (" + check.site + ", ";
  // A stopped check has status 0 too and a repeat carries the earlier row's status, so both are
  // told apart before the status is read.
  if (check.stopped) {
    line += check.requested ? "given up: the run was stopped" : "not checked: the run was stopped";
  } else if (check.repeat) {
    line += "same link as an earlier row, not asked again";
  } else if (check.timedOut) {
    line += "timed out";
  } else if (check.status == 0) {
    line += "no answer";
  } else {
    line += "status " + std::to_string(check.status);
  }
  if (!check.marker.empty()) {
    line += ", marker \"" + check.marker + "\" found";
  } else if (!check.stopped && !check.repeat && check.status >= 200 && check.status < 300) {
    // A 404 gets neither marker text, because its body was not searched.
    line += ", no marker found";
  }
  trace.Note(line + ")");
}

void RecordLinkHalvings(RunTrace& trace, const std::vector<LimitHalving>& halvings) {
  for (const LimitHalving& halving : halvings) {
    trace.Note("link checks on " + halving.host + ": at most " + std::to_string(halving.newLimit) +
               " at once (was " + std::to_string(halving.oldLimit) + ") after a " +
               std::to_string(halving.status));
  }
}

}  // namespace brisca
