#include "cli/row_printer.h"

#include "cli/row_format.h"

namespace brisca::cli {

RowPrinter::RowPrinter(ResultList& list, Console& console, OutputEncoding encoding,
                       RowFormat format)
    : list_(list), console_(console), encoding_(encoding), format_(format) {
  list_.SetListener([this](const ResultListChange& change) { OnChange(change); });
}

RowPrinter::~RowPrinter() {
  list_.SetListener(nullptr);
}

void RowPrinter::Finish() {
  std::lock_guard lock(mutex_);
  PrintUpToLocked(list_.RowCount());
}

void RowPrinter::OnChange(const ResultListChange& change) {
  std::lock_guard lock(mutex_);
  switch (change.kind) {
    case ResultListChange::Kind::Cleared:
      nextRow_ = 0;
      break;
    case ResultListChange::Kind::RowAppended:
      PrintUpToLocked(change.row);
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
