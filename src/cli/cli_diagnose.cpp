#include "cli/cli_diagnose.h"

#include "cli/output_text.h"

namespace brisca::cli {

int DiagnoseExitStatus(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok:
      return 0;
    case Verdict::NoResults:
      return 1;
    default:
      return kExitVerdict;
  }
}

std::string VerdictLine(const RunOutcome& outcome) {
  std::string line = "verdict: ";
  line += VerdictCode(outcome.verdict);
  if (!outcome.sentence.empty()) line += " " + outcome.sentence;
  return line;
}

RunDiagnostics::RunDiagnostics(const Options& options, Console& console, OutputEncoding encoding,
                               std::atomic<int>& stopFlag)
    : options_(options), console_(console), encoding_(encoding), stopFlag_(stopFlag) {
  if (options_.verbose) {
    // Called under the trace's lock, from the run's threads; the console has its own lock.
    trace_.SetLineListener(
        [this](const TraceLine& line) { console_.PrintError(ToOutput(line.text, encoding_)); });
  }
}

bool RunDiagnostics::Prepare(std::string& error) {
  if (!options_.savePagesDir) return true;
  pages_ = std::make_unique<SavedPages>(*options_.savePagesDir);
  return pages_->Open(error);
}

std::optional<std::string> RunDiagnostics::SaveError() const {
  std::lock_guard lock(saveMutex_);
  return saveError_;
}

RunOptions RunDiagnostics::RunOptionsForRun() {
  RunOptions options;
  options.parallel = options_.parallel;
  options.proxy = ProxyOfRun(options_);
  options.trace = &trace_;
  if (options_.savePagesDir) {
    options.onResponse = [this](const TracedRequest& request, std::string_view body) {
      SavePage(request, body);
    };
  }
  return options;
}

void RunDiagnostics::SavePage(const TracedRequest& request, std::string_view body) {
  // Numbered in the order the requests were sent; the index lists them as they came back.
  std::lock_guard lock(saveMutex_);
  if (!pages_ || saveError_) return;
  if (std::string error; !pages_->Save(request, body, error)) {
    // A folder missing pages would mislead whoever reads it: the run ends here.
    saveError_ = std::move(error);
    stopFlag_.store(1);
  }
}

void RunDiagnostics::PrintReport(std::ostream& out,
                                 const std::optional<RunOutcome>& outcome) const {
  for (const std::string& line : trace_.Lines()) out << ToOutput(line, encoding_) << '\n';
  if (outcome) out << ToOutput(VerdictLine(*outcome), encoding_) << '\n';
  out.flush();
}

}  // namespace brisca::cli
