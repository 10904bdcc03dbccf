#pragma once
// Why a run ended as it did, in one word for scripts and one sentence for people.
#include <string>
#include <string_view>

#include "search/run_trace.h"

namespace brisca {

enum class Verdict {
  NotConfigured,  // the source's host or the chosen cloud-drive site is not set
  Network,        // the site could not be reached (or sent an answer over the size limit)
  Blocked,        // 403, 429, or a captcha or challenge page
  HttpError,      // another status outside 200-299
  NoResults,      // the site itself says it has nothing
  LayoutChanged,  // the pages no longer look as the source expects
  Ok,             // rows were found
};

// "NOT_CONFIGURED", "NETWORK", "BLOCKED", "HTTP_ERROR", "NO_RESULTS", "LAYOUT_CHANGED", "OK".
std::string_view VerdictCode(Verdict verdict);

// How a run ended, for the front ends: handed to the surface before the end-of-search report.
struct RunOutcome {
  Verdict verdict = Verdict::Ok;
  std::string sentence;  // VerdictSentence (GBK)
  std::string trace;     // the trace's text (RunTrace::Text); filled for a run without rows
  int rows = 0;
};

// The verdict of a finished run. A run whose entries all lack a title, or all lack a link, is
// LAYOUT_CHANGED whatever rows it made. Otherwise a run that found rows is OK even when a later
// request failed
// (the trace still shows it); otherwise the first that applies, in the order of the enum. A
// run stopped before its first row is OK unless what it saw already says otherwise (a failed
// count request, a block, an error status, the site's own "nothing", a missing marker).
// NOT_CONFIGURED is decided before a run and never comes from here.
Verdict DecideVerdict(const TraceFacts& facts);

// What a sentence may name.
struct VerdictContext {
  std::string sourceName;    // the source's caption (GBK), e.g. "BT种子1"
  std::string host;          // the host the run asked (GBK/ASCII)
  std::string hostVariable;  // the environment variable that points the source elsewhere
};

// One sentence of plain Chinese (GBK) saying what the verdict means for this run.
std::string VerdictSentence(Verdict verdict, const TraceFacts& facts,
                            const VerdictContext& context);

// The sentence for a source (or a cloud-drive service) that has no site: what to set.
// `what` names it (GBK): the source's caption or the service's caption; a service has no
// variable (empty), its host is a line of the sites table.
std::string NotConfiguredSentence(std::string_view what, std::string_view hostVariable);

}  // namespace brisca
