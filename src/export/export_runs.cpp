#include "export/export_runs.h"

#include "export/clean_export_title.h"
#include "export/export_file_name.h"
#include "export/export_layouts.h"
#include "export/file_write.h"
#include "text/file_names.h"

namespace brisca {

namespace {

bool StopWanted(ExportControl& control) {
  int expected = 1;
  return control.stopRequested.compare_exchange_strong(expected, 0);
}

void ReportProgress(ExportControl& control, int rowsHandled) {
  if (control.progress) control.progress(rowsHandled);
}

void NoteFailure(ExportReport& report, const std::filesystem::path& file, std::error_code error) {
  if (report.failedFiles++ == 0) {
    report.firstFailedFile = file;
    report.firstError = error;
  }
}

// Builds the file's path and writes it; the outcome goes into the report.
void WriteExportFile(ExportReport& report, const std::filesystem::path& folder,
                     std::string_view stem, std::string_view bytes) {
  std::error_code error;
  std::filesystem::path file = ExportFilePath(folder, stem, error);
  if (!error) error = WriteFileBytes(file, bytes);
  if (error) {
    // An unusable name has no path of its own: name the folder and the intended name.
    if (file.empty()) file = folder / PathFromGbk(std::string(stem) + ".txt");
    NoteFailure(report, file, error);
    return;
  }
  ++report.filesWritten;
}

template <typename HandleRow>
void ForEachRow(const std::vector<ResultRow>& rows, ExportControl& control, ExportReport& report,
                HandleRow handleRow) {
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
                                const std::filesystem::path& folder, ExportControl& control) {
  ExportReport report;
  report.layout = ExportLayout::OneFile;
  std::string exportText;
  ForEachRow(rows, control, report, [&](const ResultRow& row) {
    AppendOneFileRecord(exportText, CleanExportTitle(row.title()), row.address());
  });
  WriteExportFile(report, folder, OneFileStem(report.rowCount), exportText);
  return report;
}

ExportReport ExportOneFilePerRow(const std::vector<ResultRow>& rows,
                                 const std::filesystem::path& folder, ExportControl& control) {
  ExportReport report;
  report.layout = ExportLayout::FilePerRow;
  ForEachRow(rows, control, report, [&](const ResultRow& row) {
    WriteExportFile(report, folder, SafeFileStem(CleanExportTitle(row.title())),
                    PerRowFileContent(row.address()));
  });
  return report;
}

}  // namespace brisca
