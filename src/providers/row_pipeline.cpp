#include "providers/row_pipeline.h"

#include <utility>

namespace brisca {

std::optional<std::string> PipelineRow::Title() const {
  if (resolved_) return resolved_->title;
  return source_->rowTitle(entry_);
}

std::string PipelineRow::Address(int number) const {
  if (resolved_) return resolved_->address;
  return source_->rowAddress(entry_, number, *run_);
}

RowPipeline::RowPipeline(SearchSurface& surface, const SourceDescription& source, RunContext& run,
                         int pageCount)
    : surface_(surface),
      source_(source),
      run_(run),
      pageCount_(pageCount),
      ahead_(run.Parallel() > 1) {
  if (!ahead_) return;
  // Every thread of the pipeline sees the same stop request the skeleton tests.
  StopPredicate stop = [&surface] { return surface.StopRequested(); };
  run_.RefuseRequestsWhen(stop);
  if (source.rowsMakeRequests) {
    rowTasks_ =
        std::make_unique<OrderedTasks<std::optional<ResolvedRow>>>(run.Parallel(), std::move(stop));
  }
  if (pageCount_ >= 1) reader_ = std::thread([this] { ReadAhead(1); });
}

RowPipeline::~RowPipeline() {
  if (reader_.joinable()) reader_.join();
  rowTasks_.reset();  // queued rows dropped, running ones finish
}

void RowPipeline::ReadAhead(int page) {
  next_.body = source_.fetchResultPage(surface_, page, run_);
  if (!SideBySide()) return;  // read on the skeleton's thread, once the next page is asked for
  // The page's rows start resolving at once, behind the rows of the pages before it.
  next_.entries = source_.pageEntries(next_.body, page, matchers_, run_);
  SubmitRows(next_.entries);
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
  if (ahead_) {
    if (reader_.joinable()) reader_.join();
  } else {
    next_.body = source_.fetchResultPage(surface_, page, run_);
  }
  taken_ = 0;
}

void RowPipeline::PageAccepted(int page) {
  ReadPage taken = std::exchange(next_, ReadPage());
  // The next page is asked for before this one is read: reading is then off the chain of
  // requests that a list-page source's time is made of.
  if (ahead_ && page + 1 <= pageCount_) {
    reader_ = std::thread([this, page] { ReadAhead(page + 1); });
  }
  // Read after the stop test, as a plain loop does (side by side, it was read on arrival).
  current_ = SideBySide() ? std::move(taken.entries)
                          : source_.pageEntries(taken.body, page, matchers_, run_);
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
