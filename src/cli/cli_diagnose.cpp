#include "cli/cli_diagnose.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "cli/output_text.h"

namespace brisca::cli {

namespace {

constexpr char kIndexFile[] = "pages.tsv";

std::string PageFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d.html", number);
  return name;
}

}  // namespace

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

RunDiagnostics::RunDiagnostics(const Options& options, Console& console, OutputEncoding encoding)
    : options_(options), console_(console), encoding_(encoding) {
  if (options_.verbose) {
    // Called under the trace's lock, from the run's threads; the console has its own lock.
    trace_.SetLineListener(
        [this](const TraceLine& line) { console_.PrintError(ToOutput(line.text, encoding_)); });
  }
}

bool RunDiagnostics::Prepare(std::string& error) {
  if (!options_.savePagesDir) return true;
  const std::filesystem::path folder(*options_.savePagesDir);
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  std::ofstream index(folder / kIndexFile, std::ios::binary | std::ios::trunc);
  if (!index) {
    error = "--save-pages: cannot write into " + *options_.savePagesDir;
    return false;
  }
  index << "number\tstatus\tmethod\tpurpose\taddress\n";
  return true;
}

RunOptions RunDiagnostics::RunOptionsForRun() {
  RunOptions options;
  options.parallel = options_.parallel;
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
  const int number = request.number;
  const std::filesystem::path folder(*options_.savePagesDir);
  std::ofstream page(folder / PageFileName(number), std::ios::binary | std::ios::trunc);
  page.write(body.data(), static_cast<std::streamsize>(body.size()));
  std::ofstream index(folder / kIndexFile, std::ios::binary | std::ios::app);
  const std::string status = request.failure != FetchFailure::kNone
                                 ? std::string(RequestFailureName(request.failure))
                                 : std::to_string(request.status);
  index << number << '\t' << status << '\t' << request.method << '\t' << request.purpose << '\t'
        << request.address << '\n';
}

void RunDiagnostics::PrintReport(std::ostream& out,
                                 const std::optional<RunOutcome>& outcome) const {
  for (const std::string& line : trace_.Lines()) out << ToOutput(line, encoding_) << '\n';
  if (outcome) out << ToOutput(VerdictLine(*outcome), encoding_) << '\n';
  out.flush();
}

}  // namespace brisca::cli
