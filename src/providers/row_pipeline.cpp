#include "providers/row_pipeline.h"

#include <utility>

namespace brisca {

std::optional<std::string> PipelineRow::Title() const {
  if (resolved_) return resolved_->title;
  return source_->rowTitle(entry_);
}

RowFields PipelineRow::Fields() const {
  const auto present = [](const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  };
  return {present(entry_.size), present(entry_.date), present(entry_.code)};
}

std::string PipelineRow::Address(int number) const {
  if (resolved_) return resolved_->address;
  return source_->rowAddress(entry_, number, *run_);
}

RowPipeline::RowPipeline(const RunRequest& request, const SourceDescription& source,
                         RunContext& run, int pageCount)
    : request_(request),
      source_(source),
      run_(run),
      pageCount_(pageCount),
      ahead_(run.Parallel() > 1) {
  if (!ahead_) return;
  abandonWhen_ = [this] { return abandoning_.load(); };
  // Every thread of the pipeline sees the same stop request the skeleton tests.
  stop_ = [&request] { return request.stop.Requested(); };
  run_.RefuseRequestsWhen(stop_);
  if (source.rowsMakeRequests) {
    rowTasks_ = std::make_unique<OrderedTasks<std::optional<ResolvedRow>>>(run.Parallel(), stop_);
  }
  if (pageCount_ >= 1) reader_ = std::thread([this] { ReadPages(); });
}

RowPipeline::~RowPipeline() {
  // A page request still in flight is given up (the page before it ended the run), and one
  // received already is dropped unfinished: neither leaves a trace, a row or a count.
  abandoning_.store(true);
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (reader_.joinable()) reader_.join();
  rowTasks_.reset();  // queued rows dropped, running ones finish
  // A page taken whose stop test ended the run was received all the same: it goes into the
  // trace (and to onResponse) as it did when it was fetched.
  FinishPage(takenPage_.page, run_);
}

void RowPipeline::ReadPages() {
  for (int page = 1; page <= pageCount_; ++page) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || page <= pagesAccepted_ + 1; });
      if (closing_) break;
    }
    // Asked for right after the page before passed its stop test, as a plain loop asks; the
    // run's context refuses the request should Stop have been pressed since.
    ReadPage read;
    read.page = source_.fetchResultPage(request_, page, run_, abandonWhen_);
    if (abandoning_.load()) break;  // given up: nobody reads it
    if (SideBySide()) {
      // The page's rows start resolving at once, behind the rows of the pages before it;
      // a page that ends the results is the last one read.
      FinishPage(read.page, run_);
      ReadEntries(read, page);
      if (!read.endsResults) SubmitRows(read.entries);
    }
    const bool last = read.endsResults;
    {
      std::lock_guard lock(mutex_);
      ready_.push_back(std::move(read));
    }
    changed_.notify_all();
    if (last) break;
  }
  {
    std::lock_guard lock(mutex_);
    readerDone_ = true;
  }
  changed_.notify_all();
}

void RowPipeline::ReadEntries(ReadPage& read, int page) {
  read.entries = source_.pageEntries(read.page, page, matchers_, run_);
  // A page whose patterns gave up was not read to its end: it ends nothing.
  read.endsResults = read.page.answered && !matchers_.gaveUp && !listed_.AddPage(read.entries);
}

void RowPipeline::SubmitRows(const std::vector<PageEntry>& entries) {
  for (const PageEntry& entry : entries) {
    const int number = ++rowsNumbered_;
    rowTasks_->Submit([this, entry, number] {
      const int refusedBefore = RunContext::RefusedOnThisThread();
      ResolvedRow row;
      row.title = source_.rowTitle(entry);
      if (row.title) row.address = source_.rowAddress(entry, number, run_);
      // A request refused for a stop leaves the address unfinished: such a row is not shown.
      if (RunContext::RefusedOnThisThread() != refusedBefore) return std::optional<ResolvedRow>();
      return std::optional<ResolvedRow>(std::move(row));
    });
  }
}

void RowPipeline::TakePage(int page) {
  taken_ = 0;
  if (!ahead_) {
    takenPage_ = ReadPage();
    takenPage_.page = source_.fetchResultPage(request_, page, run_, {});
    FinishPage(takenPage_.page, run_);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || readerDone_; });
    // The reader reads every page up to the last; after a stop its requests were refused and
    // the page is empty, which the skeleton's stop test passes over.
    takenPage_ = ReadPage();
    if (!ready_.empty()) {
      takenPage_ = std::move(ready_.front());
      ready_.pop_front();
    }
  }
  // A list-page source's page comes as received: its stop test needs nothing of it, and it is
  // converted and read once the next page is on its way.
}

void RowPipeline::PageAccepted(int page) {
  // The next page is asked for now, right after this page's stop test as a plain loop asks.
  // A list-page source's page is converted (and traced) and read meanwhile; should it end the
  // results, the page asked for after it is given up unseen. (Side by side it was read on
  // arrival, and a page that ends the results had none asked for after it.)
  if (ahead_) {
    {
      std::lock_guard lock(mutex_);
      pagesAccepted_ = page;
    }
    changed_.notify_all();
  }
  if (!SideBySide()) {
    FinishPage(takenPage_.page, run_);
    ReadEntries(takenPage_, page);
  }
  ended_ = takenPage_.endsResults;
  current_ = ended_ ? std::vector<PageEntry>() : std::move(takenPage_.entries);
  takenPage_ = ReadPage();
}

std::optional<PipelineRow> RowPipeline::NextRow() {
  if (taken_ == current_.size()) return std::nullopt;
  PipelineRow row;
  row.source_ = &source_;
  row.run_ = &run_;
  row.entry_ = std::move(current_[taken_++]);
  if (SideBySide()) {
    std::optional<TaskResult<std::optional<ResolvedRow>>> result = rowTasks_->TakeNext();
    // Tasks start in order, so once one was not run (or cut short) for a stop, no later one
    // ran either. (A task that threw counts the same: the steps never throw.)
    if (!result || result->outcome == TaskOutcome::NotRun || !result->value || !*result->value) {
      row.stopped_ = true;
      return row;
    }
    row.resolved_ = std::move(**result->value);
  }
  return row;
}

}  // namespace brisca
