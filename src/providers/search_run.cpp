#include "providers/search_run.h"

#include <string>

#include "providers/page_count.h"
#include "providers/row_pipeline.h"
#include "providers/search_texts.h"
#include "providers/source_verdict.h"
#include "text/text_search.h"

namespace brisca {

namespace {

// Both patterns over one subject, converted once for both.
std::vector<PageEntry> MatchEntriesOf(PageMatchers& matchers, std::string_view titlePattern,
                                      std::string_view linkPattern, const RegexSubject& page) {
  matchers.title.Execute(titlePattern, page);
  matchers.link.Execute(linkPattern, page);
  std::vector<PageEntry> entries;
  if (matchers.title.LastFailure() != RegexMatcher::Failure::kNone ||
      matchers.link.LastFailure() != RegexMatcher::Failure::kNone) {
    matchers.gaveUp = true;
    return entries;
  }
  const int count = matchers.title.MatchCount();
  entries.reserve(static_cast<std::size_t>(count));
  for (int j = 1; j <= count; ++j) {
    entries.push_back({matchers.title.SubMatch(j, 1), matchers.link.SubMatch(j, 1)});
  }
  return entries;
}

}  // namespace

std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string_view region) {
  return MatchEntriesOf(matchers, titlePattern, linkPattern, RegexSubject(region));
}

std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string&& region) {
  if (!matchers.lastRegion || matchers.lastRegion->Text() != TextPart(region)) {
    matchers.lastRegion = std::make_unique<RegexSubject>(std::move(region));
  }
  return MatchEntriesOf(matchers, titlePattern, linkPattern, *matchers.lastRegion);
}

namespace {

void SetCaption(SearchSurface& surface, const std::string& caption) {
  if (!caption.empty()) surface.SetSearchCaption(caption);
}

// What a run does the moment it finds the stop request; the report follows.
void ActOnStop(SearchSurface& surface) {
  surface.SetSearchCaption(IdleCaption());
  surface.SetSearchEnabled(true);
  surface.SetProgressPosition(surface.ProgressMaximum());
}

// Appends one row by the row protocol and fills it.
void AddRow(SearchSurface& surface, const SourceDescription& source, const std::string& countText,
            const PipelineRow& next) {
  ResultList& list = surface.Results();
  const int row = list.AppendEmptyRow();
  list.SetCell(row, 0, std::to_string(list.RowCount()));
  SetCaption(surface, source.rowCaption);
  if (std::optional<std::string> title = next.Title()) {
    list.SetCell(row, 1, std::move(*title));
    list.SetCell(row, 2, next.Address(row + 1));
  }
  const int rows = list.RowCount();
  if (source.positionBeforeStatus) surface.SetProgressPosition(rows);
  surface.SetStatusText(RowStatusText(countText, rows));
  if (!source.positionBeforeStatus) surface.SetProgressPosition(rows);
  SetCaption(surface, source.rowDoneCaption);
}

// The result pages and their rows, up to the end or the stop request; whether the run acted
// on a stop. Returns once nothing of the run is running any more, so that the report's
// clearing of the stop request cannot let a row start.
bool RunPages(SearchSurface& surface, const SourceDescription& source, RunContext& run,
              const std::string& countText, int countPages) {
  const bool bounded = source.maxPages > 0 && countPages > source.maxPages;
  const int pageCount = bounded ? source.maxPages : countPages;
  RowPipeline pipeline(surface, source, run, pageCount);
  for (int page = 1; page <= pageCount; ++page) {
    pipeline.TakePage(page);
    SetCaption(surface, source.pageCaption);
    if (surface.StopRequested()) {
      ActOnStop(surface);
      return true;
    }
    pipeline.PageAccepted(page);
    if (pipeline.ResultsEnded()) {
      run.Trace().Note("results end: page " + std::to_string(page) +
                       " was answered with no entry not listed before; no further page asked for");
      return false;
    }
    while (const std::optional<PipelineRow> row = pipeline.NextRow()) {
      if (row->Stopped()) {
        ActOnStop(surface);
        return true;
      }
      AddRow(surface, source, countText, *row);
      if (source.stopTestPerRow && surface.StopRequested()) {
        ActOnStop(surface);
        return true;
      }
    }
  }
  run.Trace().Note(bounded ? "results end: the most pages the source asks for (" +
                                 std::to_string(pageCount) + ") were asked for"
                           : "results end: the count's " + std::to_string(pageCount) +
                                 " pages were asked for");
  return false;
}

// The end-of-search report. The stop request is read again here: a Stop pressed after the
// last page still gives the stop summary, and the run that reports it clears it.
void Report(SearchSurface& surface, const std::string& countText, int count) {
  const int rows = surface.Results().RowCount();
  const std::int64_t difference = static_cast<std::int64_t>(count) - rows;
  if (surface.StopRequested()) {
    surface.SetStatusText(StoppedSummary(countText, rows, difference));
    surface.ClearStopRequest();
  } else {
    surface.SetStatusText(FinishedSummary(countText, rows, difference));
  }
  surface.SetSearchCaption(IdleCaption());
  surface.SetSearchEnabled(true);
  surface.SetProgressPosition(surface.ProgressMaximum());
  if (rows == 0) surface.ShowFailureMessage(FailureMessageText());
}

}  // namespace

SourceDescription RowPacedSource() {
  SourceDescription source;
  source.countCaption = SearchingCaption(0);
  source.pageCaption = SearchingCaption(1);
  source.rowCaption = SearchingCaption(2);
  source.rowDoneCaption = SearchingCaption(3);
  return source;
}

SourceDescription PagePacedSource() {
  SourceDescription source;
  source.startCaption = SearchingCaption(1);
  source.pagesCaption = SearchingCaption(2);
  source.pageCaption = SearchingCaption(3);
  source.positionBeforeStatus = true;
  source.stopTestPerRow = true;
  return source;
}

void RunSearch(SearchSurface& surface, const SourceDescription& source, const RunOptions& options) {
  RunContext run(source.fetch, options, source.maxParallel);

  surface.Results().Clear();
  surface.SetProgressPosition(0);
  surface.SetSearchEnabled(false);
  SetCaption(surface, source.startCaption);
  if (auto reason = source.notConfigured ? source.notConfigured(surface) : std::nullopt) {
    ReportNotConfigured(surface, std::move(*reason), run.Trace());
    Report(surface, "0", 0);
    return;
  }

  const std::string countPage = source.fetchCountPage(surface, run);
  SetCaption(surface, source.countCaption);
  std::string countText = source.countText(countPage, run);
  const int count = CountValue(countText);
  surface.SetProgressMaximum(count);
  if (countText.empty()) countText.push_back('0');
  const int pageCount = PageCountFor(count, source.pageSize);
  SetCaption(surface, source.pagesCaption);

  const bool stopped = RunPages(surface, source, run, countText, pageCount);

  ReportRunOutcome(surface, source, run.Trace(), surface.Results().RowCount(), stopped);
  Report(surface, countText, count);
}

}  // namespace brisca
