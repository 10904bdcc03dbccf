#pragma once
// The two export runs over a snapshot of the result list. The export window runs them on a
// thread of its own; brisca-cli (--export-all, --export-each) calls them directly.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "search/result_list.h"

namespace brisca {

struct ExportControl {
  // Tested before each row; a run that finds 1 sets it back to 0 and stops there. The window
  // passes ExportStopRequested.
  std::atomic<int>& stopRequested;
  // Called on the run's thread after each row with the number of rows handled so far (the
  // progress position; its maximum is the number of rows). May be empty.
  std::function<void(int rowsHandled)> progress;
};

enum class ExportLayout { OneFile, FilePerRow };

// The files' text: GBK, as the program keeps it, or converted to UTF-8 (no byte-order mark).
// Only the content changes; the files' names are the same either way.
enum class ExportEncoding { Gbk, Utf8 };

struct ExportReport {
  ExportLayout layout = ExportLayout::OneFile;
  int rowCount = 0;                       // rows in the snapshot
  int rowsHandled = 0;                    // rows exported (or tried) before the run ended
  int filesWritten = 0;                   // successful file writes
  bool stopped = false;                   // ended by the stop flag before the last row
  int failedFiles = 0;                    // files that could not be written
  std::filesystem::path firstFailedFile;  // the first of them, with its folder
  std::error_code firstError;             // and why it failed
  // File-per-row: files written under a numbered name, "title (2).txt" …, as an earlier row of
  // the run had written its title's name; the first of them, with its folder.
  int numberedFiles = 0;
  std::filesystem::path firstNumberedFile;
  bool succeeded() const { return failedFiles == 0; }
};

// One file, folder / ("导出结果共为" + rowCount + "个！.txt"), three lines a row (see
// AppendOneFileRecord), written once at the end, also after a stop with the records made so
// far; with no rows the file is empty. An existing file of that name is replaced.
ExportReport ExportAllToOneFile(const std::vector<ResultRow>& rows,
                                const std::filesystem::path& folder, ExportControl& control,
                                ExportEncoding encoding = ExportEncoding::Gbk);

// One file per row, folder / (cleaned title + ".txt") holding "地址：" + address. A file that
// was there before the run is replaced; a row whose name the run has already written gets
// "title (2).txt", "title (3).txt" … (see PerRowNames), counted in the report. A file that
// cannot be written is counted in the report and the run goes on with the next row.
ExportReport ExportOneFilePerRow(const std::vector<ResultRow>& rows,
                                 const std::filesystem::path& folder, ExportControl& control,
                                 ExportEncoding encoding = ExportEncoding::Gbk);

}  // namespace brisca
