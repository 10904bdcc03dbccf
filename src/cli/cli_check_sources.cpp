#include "cli/cli_check_sources.h"

#include <chrono>
#include <mutex>
#include <optional>

#include "cli/cli_diagnose.h"
#include "cli/output_text.h"
#include "providers/host_table.h"
#include "providers/providers.h"
#include "providers/source_registry.h"

namespace brisca::cli {

namespace {

// A surface that shows nothing: the table needs only the rows and the verdict.
class ProbeSurface final : public SearchSurface {
 public:
  ProbeSurface(std::string keyword, std::atomic<int>& stopFlag)
      : keyword_(std::move(keyword)), stopFlag_(stopFlag) {}

  std::string Keyword() const override { return keyword_; }
  std::string SelectedSite() const override { return SiteTable().front().host; }
  bool StopRequested() const override { return stopFlag_.load() != 0; }
  void ClearStopRequest() override {}
  ResultList& Results() override { return results_; }
  void SetSearchCaption(std::string_view) override {}
  void SetSearchEnabled(bool) override {}
  void SetProgressMaximum(int maximum) override { maximum_ = maximum; }
  int ProgressMaximum() const override { return maximum_; }
  void SetProgressPosition(int) override {}
  void SetStatusText(std::string_view) override {}
  void ShowFailureMessage(std::string_view) override {}
  void ReportOutcome(const RunOutcome& outcome) override {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
  }
  std::optional<RunOutcome> Outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
  }

 private:
  const std::string keyword_;
  std::atomic<int>& stopFlag_;
  ResultList results_;
  std::atomic<int> maximum_{100};
  mutable std::mutex mutex_;
  std::optional<RunOutcome> outcome_;
};

}  // namespace

int CheckSources(const ConsoleStreams& streams, OutputEncoding encoding,
                 std::atomic<int>& stopFlag) {
  bool allOk = true;
  for (const LoadedSource& loaded : Sources().Loaded()) {
    if (stopFlag.load() != 0) break;
    const SourceDefinition& definition = loaded.definition;
    if (definition.probe.empty()) {
      streams.out << definition.id << "\t-\t0\t0 ms\t\n";
      streams.out.flush();
      continue;
    }
    ProbeSurface surface(definition.probe, stopFlag);
    const auto start = std::chrono::steady_clock::now();
    RunSourceById(surface, definition.id);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    const std::optional<RunOutcome> outcome = surface.Outcome();
    const Verdict verdict = outcome ? outcome->verdict : Verdict::LayoutChanged;
    allOk &= verdict == Verdict::Ok;
    // The sentence last: the one the window shows, so the table says what to do.
    streams.out << definition.id << '\t' << VerdictCode(verdict) << '\t'
                << surface.Results().RowCount() << '\t' << ms << " ms\t"
                << ToOutput(outcome ? outcome->sentence : std::string(), encoding,
                            LineBreaks::AsSpaces)
                << '\n';
    streams.out.flush();
  }
  return allOk ? 0 : kExitVerdict;
}

}  // namespace brisca::cli
