#include "cli/cli_export.h"

#include <atomic>
#include <filesystem>

#include "cli/output_text.h"
#include "export/export_failure_text.h"
#include "text/file_names.h"

namespace brisca::cli {

namespace {
// The folder as the command line gave it. On Windows main() narrowed the arguments to the
// output encoding; elsewhere they are the system's own bytes and stay as they are.
std::filesystem::path FolderPath(const std::string& folder, OutputEncoding encoding) {
#ifdef _WIN32
  if (encoding == OutputEncoding::Gbk) return PathFromGbk(folder);
  return std::filesystem::path(std::u8string(folder.begin(), folder.end()));
#else
  (void)encoding;
  return std::filesystem::path(folder);
#endif
}
}  // namespace

bool ExportForCli(const std::vector<ResultRow>& rows, const std::string& folder,
                  ExportLayout layout, Console& console, OutputEncoding encoding) {
  // Nothing stops an export here: it runs after the search, and a second interrupt ends the
  // process anyway.
  std::atomic<int> neverStopped{0};
  ExportControl control{neverStopped, {}};
  const std::filesystem::path path = FolderPath(folder, encoding);
  const ExportReport report = layout == ExportLayout::OneFile
                                  ? ExportAllToOneFile(rows, path, control)
                                  : ExportOneFilePerRow(rows, path, control);
  for (const std::string& text : {ExportFailureText(report), ExportNumberingText(report)}) {
    for (const std::string& line : SplitLines(text)) {
      if (!line.empty()) console.PrintError(ToOutput(line, encoding));
    }
  }
  return report.succeeded();
}

}  // namespace brisca::cli
