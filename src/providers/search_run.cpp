#include "providers/search_run.h"

#include <string>

#include "providers/page_count.h"
#include "providers/row_pipeline.h"
#include "providers/search_texts.h"
#include "providers/source_verdict.h"
#include "text/gbk_table.h"
#include "text/text_search.h"

namespace brisca {

std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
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

void FinishPage(FetchedPage& page, RunContext& run) {
  if (!page.received) return;
  TracedRequest answer;
  answer.failure = FetchFailure::kOther;  // stays so when the request was refused for a stop
  // A UTF-8 page that reads as GBK character for character is read as it came.
  FetchResult& result = page.received->result;
  page.bodyUtf8 = page.mayReadUtf8 && result.undecoded == BodyDecoding::Utf8ToGbk &&
                  Utf8ReadsAsGbk(result.body, page.gbkBytes);
  if (page.bodyUtf8) {
    result.undecoded = BodyDecoding::Raw;
    page.received->bodyUtf8 = true;
  }
  page.body = run.Finish(std::move(*page.received), &answer).body;
  page.received.reset();
  if (!answer.address.empty()) page.address = std::move(answer.address);
  page.answered = AnsweredPage(answer);
}

std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string_view region) {
  return MatchEntries(matchers, titlePattern, linkPattern, RegexSubject(region));
}

std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string&& region) {
  return MatchEntries(matchers, titlePattern, linkPattern, RegexSubject(std::move(region)));
}

namespace {

// One run's state between its steps: what it tells its listener, and its rows.
class Run {
 public:
  Run(const RunRequest& request, const SourceDescription& source, const RunListener& listener)
      : request_(request), source_(source), listener_(listener) {}

  void Tell(RunEvent event) const {
    if (listener_) listener_(event);
  }
  bool StopRequested() const { return request_.stop.Requested(); }
  int Rows() const { return rows_; }

  // A row of the pipeline, whole, to the listener.
  void AddRow(const PipelineRow& next) {
    RowReady ready;
    RunRow& row = ready.row;
    row.number = ++rows_;
    row.sourceId = request_.sourceId;
    if (std::optional<std::string> title = next.Title()) {
      row.title = std::move(*title);
      row.address = next.Address(row.number);
      row.fields = next.Fields();
    } else {
      row.titled = false;
    }
    Tell(std::move(ready));
  }

  // The result pages and their rows, up to the end or the stop request; whether the run
  // acted on a stop. Returns once nothing of the run is running any more, so that the
  // report's clearing of the stop request cannot let a row start.
  bool RunPages(RunContext& run, int countPages) {
    const bool bounded = source_.maxPages > 0 && countPages > source_.maxPages;
    const int pageCount = bounded ? source_.maxPages : countPages;
    RowPipeline pipeline(request_, source_, run, pageCount);
    for (int page = 1; page <= pageCount; ++page) {
      pipeline.TakePage(page);
      Tell(PageDone{page});
      if (StopRequested()) return true;
      pipeline.PageAccepted(page);
      if (pipeline.ResultsEnded()) {
        // "read": ahead, the next page may have been asked for already, and is given up.
        run.Trace().Note("results end: page " + std::to_string(page) +
                         " was answered with no entry not listed before; no further page read");
        return false;
      }
      while (const std::optional<PipelineRow> row = pipeline.NextRow()) {
        if (row->Stopped()) return true;
        AddRow(*row);
        if (source_.stopTestPerRow && StopRequested()) return true;
      }
    }
    run.Trace().Note(bounded ? "results end: the most pages the source asks for (" +
                                   std::to_string(pageCount) + ") were asked for"
                             : "results end: the count's " + std::to_string(pageCount) +
                                   " pages were asked for");
    return false;
  }

  // The end. The stop request is read again here: a Stop pressed after the last page still
  // gives the stop summary, and the run that reports it clears it (before the front end
  // hears of the end, which may start the next run).
  void End(const std::string& countText, int count, bool cutShort,
           std::optional<RunOutcome> outcome) const {
    RunEnded ended;
    ended.rows = rows_;
    ended.cutShort = cutShort;
    ended.stopped = StopRequested();
    if (ended.stopped) request_.stop.Clear();
    ended.summary = RunSummary(countText, count, rows_, ended.stopped);
    ended.outcome = std::move(outcome);
    Tell(std::move(ended));
  }

 private:
  const RunRequest& request_;
  const SourceDescription& source_;
  const RunListener& listener_;
  int rows_ = 0;
};

}  // namespace

SourceDescription RowPacedSource() {
  SourceDescription source;
  source.pacing.count = 0;
  source.pacing.page = 1;
  source.pacing.row = 2;
  source.pacing.rowDone = 3;
  return source;
}

SourceDescription PagePacedSource() {
  SourceDescription source;
  source.pacing.start = 1;
  source.pacing.pages = 2;
  source.pacing.page = 3;
  source.pacing.positionBeforeStatus = true;
  source.stopTestPerRow = true;
  return source;
}

void RunSearch(const RunRequest& request, const SourceDescription& source,
               const RunListener& listener) {
  RunContext context(source.fetch, request.options, source.maxParallel);
  Run run(request, source, listener);

  run.Tell(RunStarted{request.sourceId, source.pacing});
  if (auto reason = source.notConfigured ? source.notConfigured(request) : std::nullopt) {
    run.End("0", 0, false, NotConfiguredOutcome(std::move(*reason), context.Trace()));
    return;
  }

  const std::string countPage = source.fetchCountPage(request, context);
  std::string countText = source.countText(countPage, context);
  const int count = CountValue(countText);
  if (countText.empty()) countText.push_back('0');
  const int pageCount = PageCountFor(count, source.pageSize);
  run.Tell(CountKnown{countText, count, pageCount});

  const bool cutShort = run.RunPages(context, pageCount);

  run.End(countText, count, cutShort, RunOutcomeOf(source, context.Trace(), run.Rows(), cutShort));
}

}  // namespace brisca
