/*
 * Runs an export by walking the rows in order and collecting the outcome in a report. A shared
 * loop tests the stop flag, hands the row to the layout's own handler and reports progress. One
 * handler gathers records in memory for a single write after the loop; the other picks a free
 * name, writes at once and registers the file, so that later rows find the name taken.
 */
#include "export/export_runs.h"

#include "export/clean_export_title.h"
#include "export/export_file_name.h"
#include "export/export_layouts.h"
#include "export/file_write.h"
#include "export/per_row_names.h"
#include "text/file_names.h"
#include "text/gbk.h"

namespace brisca {

namespace {

// Tests and clears the flag in one atomic step, so a stop request is used up by the run that sees
// it.
bool StopWanted(ExportControl& control) {
  int expected = 1;
  return control.stopRequested.compare_exchange_strong(expected, 0);
}

void ReportProgress(ExportControl& control, int rowsHandled) {
  if (control.progress) control.progress(rowsHandled);
}

void NoteFailure(ExportReport& report, const std::filesystem::path& file, std::error_code error) {
  // The count before the increment is 0 just for the first failure, so later ones leave its path
  // and error in place.
  if (report.failedFiles++ == 0) {
    report.firstFailedFile = file;
    report.firstError = error;
  }
}

// Builds the file's path and writes it; the outcome goes into the report. The file written,
// or an empty path.
std::filesystem::path WriteExportFile(ExportReport& report, const std::filesystem::path& folder,
                                      std::string_view stem, std::string_view gbkText,
                                      ExportEncoding encoding) {
  std::error_code error;
  std::filesystem::path file = ExportFilePath(folder, stem, error);
  if (!error) {
    error = encoding == ExportEncoding::Utf8 ? WriteFileBytes(file, Utf8(gbkText))
                                             : WriteFileBytes(file, gbkText);
  }
  if (error) {
    // An unusable name has no path of its own: name the folder and the intended name.
    if (file.empty()) file = folder / PathFromGbk(std::string(stem) + ".txt");
    NoteFailure(report, file, error);
    return {};
  }
  ++report.filesWritten;
  return file;
}

template <typename HandleRow>
void ForEachRow(const std::vector<ResultRow>& rows, ExportControl& control, ExportReport& report,
                HandleRow handleRow) {
  // Set before the loop: a run stopped after 4 of 10 rows has rowCount 10 and rowsHandled 4, and
  // OneFileStem gets 10.
  report.rowCount = static_cast<int>(rows.size());
  for (const ResultRow& row : rows) {
    if (StopWanted(control)) {
      report.stopped = true;
      return;
    }
    handleRow(row);
    ++report.rowsHandled;
    ReportProgress(control, report.rowsHandled);
  }
}

}  // namespace

ExportReport ExportAllToOneFile(const std::vector<ResultRow>& rows,
                                const std::filesystem::path& folder, ExportControl& control,
                                ExportEncoding encoding) {
  ExportReport report;
  report.layout = ExportLayout::OneFile;
  std::string exportText;
  ForEachRow(rows, control, report, [&](const ResultRow& row) {
    AppendOneFileRecord(exportText, CleanExportTitle(row.title()), row.address());
  });
  WriteExportFile(report, folder, OneFileStem(report.rowCount), exportText, encoding);
  return report;
}

ExportReport ExportOneFilePerRow(const std::vector<ResultRow>& rows,
                                 const std::filesystem::path& folder, ExportControl& control,
                                 ExportEncoding encoding) {
  ExportReport report;
  report.layout = ExportLayout::FilePerRow;
  PerRowNames names(folder);
  ForEachRow(rows, control, report, [&](const ResultRow& row) {
    const std::string titleStem = SafeFileStem(CleanExportTitle(row.title()));
    const std::string stem = names.StemFor(titleStem);
    const std::filesystem::path file =
        WriteExportFile(report, folder, stem, PerRowFileContent(row.address()), encoding);
    // Leaves just this row's handler: the row still counts as handled, and the failed name is not
    // registered.
    if (file.empty()) return;
    names.Written(file);
    // Three rows with the safe stem "a" in an empty folder end with numberedFiles 2 and "a
    // (2).txt" as the first.
    if (stem != titleStem && report.numberedFiles++ == 0) report.firstNumberedFile = file;
  });
  return report;
}

}  // namespace brisca
