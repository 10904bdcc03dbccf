#pragma once
// What the stress test may find after a copy item and after an export, whatever moment of a
// run it happened at.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "export/export_runs.h"
#include "search/result_list.h"

namespace brisca::stress {

// The copy items in the order of AllowedCopies' `item`: title, address, title and address.
extern const char* const kCopyItems[3];

// The texts a copy item may leave on the clipboard for row k, read while a run may still be
// filling it: the cells are written number, title, address, and never change afterwards
// (until the list is cleared, when the row reads empty).
QStringList AllowedCopies(int item, int k);

// One export as the test started it.
struct Export {
  std::optional<std::vector<ResultRow>> rows;  // the snapshot, when it is known exactly
  ExportLayout layout = ExportLayout::OneFile;
  QString folder;
  bool mayBeCut = false;  // its Stop was pressed
};

// What the export left in its folder is the snapshot's first m rows, all of them unless it
// was stopped. Empty when that holds, otherwise what is wrong.
QString CheckExportedFiles(const Export& run);

}  // namespace brisca::stress
