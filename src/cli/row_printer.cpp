#include "cli/row_printer.h"

#include "cli/row_format.h"

namespace brisca::cli {

RowPrinter::RowPrinter(ResultList& list, Console& console, OutputEncoding encoding,
                       RowFormat format, int rowsPerWrite)
    : list_(list),
      console_(console),
      encoding_(encoding),
      format_(format),
      rowsPerWrite_(rowsPerWrite > 0 ? rowsPerWrite : 1) {
  list_.SetListener([this](const ResultListChange& change) { OnChange(change); });
}

RowPrinter::~RowPrinter() {
  list_.SetListener(nullptr);
}

void RowPrinter::Finish() {
  std::lock_guard lock(mutex_);
  PrintUpToLocked(list_.RowCount());
  console_.FlushRows();
}

void RowPrinter::OnChange(const ResultListChange& change) {
  std::lock_guard lock(mutex_);
  switch (change.kind) {
    case ResultListChange::Kind::Cleared:
      nextRow_ = 0;
      break;
    case ResultListChange::Kind::RowAppended:
      PrintUpToLocked(change.row);
      // A page's last row appended: its rows before it go out in one write (the last one,
      // complete only once the next is appended, goes with the next page).
      if ((change.row + 1) % rowsPerWrite_ == 0) console_.FlushRows();
      break;
    case ResultListChange::Kind::CellChanged:
      break;
  }
}

void RowPrinter::PrintUpToLocked(int endRow) {
  for (; nextRow_ < endRow; ++nextRow_) {
    ResultRow row;
    for (int column = 0; column < 3; ++column) {
      row.cells[static_cast<size_t>(column)] = list_.Cell(nextRow_, column);
    }
    console_.PrintRow(FormatRow(row, encoding_, format_));
  }
}

}  // namespace brisca::cli
