#include "cli/cli_export.h"

#include <atomic>
#include <filesystem>

#include "cli/output_text.h"
#include "export/export_failure_text.h"

namespace brisca::cli {

bool ExportForCli(const std::vector<ResultRow>& rows, const std::string& folder,
                  ExportLayout layout, Console& console, OutputEncoding encoding) {
  // Nothing stops an export here: it runs after the search, and a second interrupt ends the
  // process anyway.
  std::atomic<int> neverStopped{0};
  ExportControl control{neverStopped, {}};
  // The folder stays in the system's own encoding: it names an existing place on disk.
  const std::filesystem::path path(folder);
  const ExportReport report = layout == ExportLayout::OneFile
                                  ? ExportAllToOneFile(rows, path, control)
                                  : ExportOneFilePerRow(rows, path, control);
  if (report.succeeded()) return true;
  for (const std::string& line : SplitLines(ExportFailureText(report))) {
    if (!line.empty()) console.PrintError(ToOutput(line, encoding));
  }
  return false;
}

}  // namespace brisca::cli
