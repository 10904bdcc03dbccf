#pragma once
// The run every search source follows. A source is described by its captions, the points
// where it tests the stop request, and a handful of steps (fetch the count page, read the
// count, fetch a result page, pick its entries, make a row's title and address); RunSearch
// does everything else: the events the front end draws (started, count known, each page done,
// each row ready, ended with the summary and the verdict) and the stop request.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/run_context.h"
#include "providers/run_request.h"
#include "regex/regex_matcher.h"

namespace brisca {

// One hit of a result page. In the marker form, the first group of the title pattern's match
// and the first group of the link pattern's match at the same position (empty when the page
// has fewer link matches than title matches): titles and links are paired by their order.
// In the parsed form, the fields read inside the entry's own container (empty when it has
// none), with references decoded and relative links resolved.
struct PageEntry {
  std::string title;
  std::string link;
  std::string size{};
  std::string date{};
  std::string code{};
  // The definition's layout that read the entry: its title and link steps apply.
  int layout = 0;
  // The fields are HTML as the page writes it (the marker form): their character references
  // are decoded after the definition's steps.
  bool markup = true;
  // The address of the result page it came from (FetchedPage::address): a link taken as it
  // stands is read relative to it.
  std::string page{};
};

// A result page as it came back.
struct FetchedPage {
  std::string body;
  std::string address;   // where it came from (after redirects): relative links resolve here
  bool answered = true;  // an answer came (no failure, no error status)
  // An answer received but not finished yet (decoded, traced): FinishPage makes the page of
  // it. A page without one is complete as it is (a test's pages).
  std::optional<ReceivedAnswer> received{};
  // Set by the source when its layouts can read a page in UTF-8: FinishPage then asks whether
  // this one may be read so.
  bool mayReadUtf8 = false;
  // The body is the UTF-8 the site sent, read in place of its GBK form (Utf8ReadsAsGbk,
  // gbk_table.h), which is `gbkBytes` long; else it is GBK.
  bool bodyUtf8 = false;
  std::size_t gbkBytes = 0;
};

// Makes the page of its received answer: the body decoded, the request in the trace, the
// address after redirects and whether it was answered. Nothing for a complete page.
void FinishPage(FetchedPage& page, RunContext& run);

// The two matchers of a run: created when it starts, reused for every page, destroyed when
// it ends.
struct PageMatchers {
  RegexMatcher title;
  RegexMatcher link;
  // The patterns gave up on the page being read (MatchEntries sets it, PageEntriesOf clears it
  // for each page): its matching was cut short, so its lack of entries ends no results.
  bool gaveUp = false;
};

// The time the patterns run over one page get together (every layout that reads it, or the
// captures of one follow page), on top of the engine's limits on each match attempt: a pattern
// that backtracks without end on a long page would otherwise take minutes over its thousands
// of start positions. A second, and a second more for each whole megabyte of the page: ample for
// a sound pattern on any page, also on a slow or busy machine, where a long page (the fault
// tests' 20 MB) may take more than a second of sound matching.
inline std::chrono::milliseconds PagePatternTime(std::size_t pageBytes) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  return std::chrono::milliseconds(1000 * (1 + static_cast<std::int64_t>(pageBytes / kMegabyte)));
}

// Runs both patterns over `region` and pairs their matches: one entry per title match. The
// matchers' deadline is the caller's to set (PageEntriesOf sets the page's). A region on which
// either pattern gave up (LastFailure) gives no entries.
std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string_view region);
// The same, taking the region over (no copy of the page for the matchers).
std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, std::string&& region);
// The same over a subject made already (one read in its own encoding).
std::vector<PageEntry> MatchEntries(PageMatchers& matchers, std::string_view titlePattern,
                                    std::string_view linkPattern, const RegexSubject& region);

struct SourceDescription {
  // Where the Search button's caption steps come (search/run_events.h); handed to the front
  // end with the run's start.
  RunPacing pacing;
  // The stop request is tested after every row as well as after every result page.
  bool stopTestPerRow = false;
  // Hits a result page holds: the count divided by it, rounded up, is the number of pages.
  int pageSize = 10;
  // The most result pages a run asks for; 0: the count alone bounds them.
  int maxPages = 0;

  // How the run reaches the site (the network, or a test's pages), and the most requests
  // in flight per host the source allows.
  PageFetcher fetch = NetworkFetcher();
  int maxParallel = RunOptions::kDefaultParallel;

  // Asked before the first request: the sentence saying what has no site when the source
  // (or the cloud-drive site the request names) is not configured; the run then sends
  // nothing. An empty function runs always.
  std::function<std::optional<std::string>(const RunRequest&)> notConfigured;
  // Whom the verdict's sentence names, asked when the run ends.
  std::function<VerdictContext()> verdictContext;

  // Every step gets the run's context: its requests go through it (run.Fetch) and what a
  // step finds on a page goes into its trace.
  // The count page, with the keyword (and site) read from the request now.
  std::function<std::string(const RunRequest&, RunContext& run)> fetchCountPage;
  // The hit count as the status texts show it; empty when the page has no count.
  std::function<std::string(std::string_view countPage, RunContext& run)> countText;
  // Result page `page` (1 to the page count), possibly received only (FinishPage finishes
  // it); the request in flight is given up once `abandonWhen` turns true.
  std::function<FetchedPage(const RunRequest&, int page, RunContext& run,
                            const StopPredicate& abandonWhen)>
      fetchResultPage;
  // The entries of result page `page`, in page order.
  std::function<std::vector<PageEntry>(const FetchedPage& page, int number, PageMatchers&,
                                       RunContext& run)>
      pageEntries;
  // The title column of an entry's row; nullopt leaves the row with its number only.
  std::function<std::optional<std::string>(const PageEntry&)> rowTitle;
  // The address column of row `row`'s entry (some sources fetch further pages for it).
  std::function<std::string(const PageEntry&, int row, RunContext& run)> rowAddress;
  // rowAddress makes requests: with more than one request per host allowed, the rows of a
  // page are resolved side by side. rowTitle and rowAddress must then be safe to call from
  // several threads at once.
  bool rowsMakeRequests = false;
};

// The two ways the sources pace the Search button's caption, as starting descriptions:
// a caption step per page and per row, stop tested once per page (the search engines), or
// caption steps only at the start, the count and each page, stop tested after every row too,
// the progress position set before the status text (the torrent sites).
SourceDescription RowPacedSource();
SourceDescription PagePacedSource();

// One search run on the calling thread, to its end, with `request`'s keyword, site, options
// and stop; `listener` is told every event.
void RunSearch(const RunRequest& request, const SourceDescription& source,
               const RunListener& listener);

}  // namespace brisca
