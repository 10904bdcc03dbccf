#pragma once
// The health check of one source: a run with its definition's probe keyword, read for its
// verdict and rows and nothing drawn. brisca-cli --check-sources and the window's 检测 button
// both call it, on a thread of their own.
#include <optional>
#include <string>

#include "providers/run_request.h"
#include "search/verdict.h"

namespace brisca {

struct ProbeResult {
  bool ran = false;  // false for a definition without a probe keyword (nothing is sent)
  Verdict verdict = Verdict::LayoutChanged;
  int rows = 0;
  long long milliseconds = 0;
  std::string sentence;  // GBK, the one the window shows for the verdict
};

// Runs the loaded source `sourceId` once with its probe keyword, the first cloud-drive site
// and `options`; `stop` ends it early. A source without a probe keyword is not run.
ProbeResult ProbeSource(const std::string& sourceId, const RunOptions& options,
                        RunStopRequest stop);

}  // namespace brisca
