#pragma once
// The result pages of a run and the rows they give, handed to the run skeleton page by page
// and row by row in the site's order.
//
// With one request per host (RunOptions::parallel 1) every step happens on the calling
// thread when the skeleton asks for it, in the order a plain loop makes them: a page, then
// its rows, each row's requests made while the row is filled in.
//
// With more, the next result page is fetched (and read) on a thread of its own while the
// rows of a page are shown (for a source whose rows come from its result pages alone, asked
// for as soon as the page before is received and has passed its stop test, before that page
// is converted and read; when that page ends the results, the page asked for after it is
// given up unseen), and rows whose
// address needs requests of their own are resolved side by side, up to the run's limit per host;
// each is handed over only once its title and address are known, so the list never shows a
// half-resolved row. Once Stop is pressed no request of the pipeline starts: a row whose resolution
// was cut short is never handed over.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "parallel/ordered_tasks.h"
#include "providers/listed_entries.h"
#include "providers/search_run.h"

namespace brisca {

// A row's title and address, made side by side before the row is shown.
struct ResolvedRow {
  std::optional<std::string> title;  // nullopt: the row keeps its number only
  std::string address;
};

// The next row for the list.
class PipelineRow {
 public:
  // The row was not resolved because Stop was pressed: the run ends before it.
  bool Stopped() const { return stopped_; }
  // The title column; nullopt leaves the row with its number only.
  std::optional<std::string> Title() const;
  // The entry's further fields (size, date, code), each when it has one.
  RowFields Fields() const;
  // The address column of row `number` (1-based). A row not resolved yet is resolved now,
  // with its requests made on the calling thread.
  std::string Address(int number) const;

 private:
  friend class RowPipeline;
  const SourceDescription* source_ = nullptr;
  RunContext* run_ = nullptr;
  PageEntry entry_;
  std::optional<ResolvedRow> resolved_;
  bool stopped_ = false;
};

class RowPipeline {
 public:
  // Right after the count: with more than one request per host, page 1 is asked for now.
  RowPipeline(const RunRequest& request, const SourceDescription& source, RunContext& run,
              int pageCount);
  // Waits for the page being fetched ahead and for the rows being resolved; rows not
  // started yet are dropped. Nothing of the pipeline runs once it is gone.
  ~RowPipeline();
  RowPipeline(const RowPipeline&) = delete;
  RowPipeline& operator=(const RowPipeline&) = delete;

  // Blocks until result page `page` has come back (received: more than one request per host
  // allowed, a list-page source's page is converted, traced and read once accepted). Pages are
  // taken in order, from 1.
  void TakePage(int page);
  // The page's stop test has passed: the next page is asked for, this page is read, and its
  // rows may be taken unless it ends the results (the next page is then given up unseen).
  void PageAccepted(int page);
  // The page accepted last was answered and brought no entry the run had not listed (an
  // empty page, or the last page served again): the results end before its rows, and no
  // further page is read. A page that got no answer does not end them.
  bool ResultsEnded() const { return ended_; }
  // The next row of the page accepted last, in page order; nullopt after its last one.
  std::optional<PipelineRow> NextRow();

 private:
  // A result page as fetched, and its entries once read.
  struct ReadPage {
    FetchedPage page;
    std::vector<PageEntry> entries;
    bool endsResults = false;
  };
  // Reads the page's entries and whether it ends the results.
  void ReadEntries(ReadPage& read, int page);
  bool SideBySide() const { return rowTasks_ != nullptr; }
  void ReadPages();  // the read-ahead thread
  void SubmitRows(const std::vector<PageEntry>& entries);

  const RunRequest& request_;
  const SourceDescription& source_;
  RunContext& run_;
  const int pageCount_;
  const bool ahead_;  // pages are fetched ahead (more than one request per host)
  StopPredicate stop_;
  // The reader's page requests are given up once the pipeline closes.
  std::atomic<bool> abandoning_{false};
  StopPredicate abandonWhen_;
  // Used by one thread only: the read-ahead thread when rows are resolved side by side,
  // otherwise the skeleton's.
  PageMatchers matchers_;
  ListedEntries listed_;
  int rowsNumbered_ = 0;  // rows of the pages read so far (the next row's number - 1)

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ReadPage> ready_;  // fetched ahead, not taken yet
  // The last page whose stop test passed: the reader may fetch the page after it, so that a
  // Stop pressed while page k + 1 is fetched ends the run after page k's rows, as in a plain
  // loop.
  int pagesAccepted_ = 0;
  bool readerDone_ = false;  // the last page is read
  bool closing_ = false;
  std::thread reader_;

  ReadPage takenPage_;              // the page taken last
  std::vector<PageEntry> current_;  // the entries of the page accepted last
  std::size_t taken_ = 0;           // of them, handed over already
  bool ended_ = false;
  // Rows resolved side by side (sources whose rows make requests, more than one request per
  // host), nullopt for a row cut short by a stop; declared after everything its tasks use.
  std::unique_ptr<OrderedTasks<std::optional<ResolvedRow>>> rowTasks_;
};

}  // namespace brisca
