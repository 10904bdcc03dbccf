#pragma once
// Prints each row of the result list once it is complete: a source fills a row's cells after
// appending it, so a row is printed when the next one is appended, and the last one when the
// run has ended. Rows go out a page at a time (`rowsPerWrite`, the source's page size) unless
// standard output is a terminal, where the console writes each at once.
#include <mutex>

#include "cli/console.h"
#include "search/result_list.h"

namespace brisca::cli {

class RowPrinter {
 public:
  RowPrinter(ResultList& list, Console& console, OutputEncoding encoding, RowFormat format,
             int rowsPerWrite = 1);
  ~RowPrinter();
  RowPrinter(const RowPrinter&) = delete;
  RowPrinter& operator=(const RowPrinter&) = delete;

  // The run has ended: print what is left.
  void Finish();

 private:
  void OnChange(const ResultListChange& change);
  void PrintUpToLocked(int endRow);  // prints the rows before `endRow` not printed yet

  ResultList& list_;
  Console& console_;
  const OutputEncoding encoding_;
  const RowFormat format_;
  const int rowsPerWrite_;
  std::mutex mutex_;
  int nextRow_ = 0;
};

}  // namespace brisca::cli
