#include "providers/page_layouts.h"

#include <chrono>
#include <memory>
#include <optional>

#include "providers/count_number.h"
#include "providers/html_page.h"
#include "providers/page_count.h"
#include "providers/page_trace.h"
#include "providers/source_interpreter.h"
#include "text/encodings.h"

namespace brisca {

namespace {

// One page as the layouts read it: parsed once, when the first parsed-form layout asks.
class PageReading {
 public:
  PageReading(const PageText& page, std::string_view address) : page_(page), address_(address) {}
  const PageText& Text() const { return page_; }
  std::string_view Gbk() const { return page_.Gbk(); }
  HtmlPage& Parsed() {
    if (!parsed_) parsed_ = std::make_unique<HtmlPage>(Gbk(), std::string(address_));
    return *parsed_;
  }

 private:
  const PageText& page_;
  std::string_view address_;
  std::unique_ptr<HtmlPage> parsed_;
};

// Where the trace lines of a page go; no trace at all when `trace` is null.
struct PageTrace {
  RunTrace* trace = nullptr;
  std::string where;
};

// Whether `steps` run over the page's UTF-8 (as `utf8Steps`, their texts in UTF-8): where it
// came so and they can be run there. A trace with offsets in it takes the GBK form, whose
// offsets it gives.
bool StepsOnUtf8(const PageReading& page, const std::vector<TextStep>& steps,
                 const std::optional<std::vector<TextStep>>& utf8Steps, const StepTrace* trace) {
  return page.Text().Utf8() && utf8Steps && (trace == nullptr || !StepsTraceOffsets(steps));
}

std::string LayoutName(const SourceDefinition& definition, std::size_t index) {
  std::string name = "layout " + std::to_string(index + 1);
  const std::string& own = definition.layouts[index].name;
  return own.empty() ? name : name + " \"" + own + "\"";
}

// The text the layout's count steps leave of the page, in GBK.
std::string CountSteps(const PageLayout& layout, const PageReading& page, const StepTrace* trace) {
  if (!StepsOnUtf8(page, layout.countSteps, layout.countStepsUtf8, trace)) {
    return ApplySteps(page.Gbk(), layout.countSteps, trace).value_or("");
  }
  const std::optional<std::string> text =
      ApplySteps(page.Text().AsCame(), *layout.countStepsUtf8, trace, TextEncoding::kUtf8);
  return text ? Utf8ToAnsi(*text) : std::string();
}

std::string CountBy(const PageLayout& layout, PageReading& page, const PageTrace& at) {
  if (!layout.CountParsed()) {
    if (at.trace == nullptr) return CountSteps(layout, page, nullptr);
    const StepTrace steps{*at.trace, at.where, RunTrace::MarkerRole::Count};
    return CountSteps(layout, page, &steps);
  }
  const std::optional<std::string> text = page.Parsed().Text(layout.countPath);
  if (at.trace != nullptr) {
    at.trace->Marker(at.where, RunTrace::MarkerRole::Count, layout.countPath, text ? 0 : -1);
  }
  if (!text || text->find_first_of("0123456789") == std::string::npos) return {};
  return std::to_string(CountNumber(*text));
}

// Records the entries of a page that came out without a title or a link.
void TraceEmptyFields(const std::vector<PageEntry>& entries, std::string_view titleSource,
                      std::string_view linkSource, const PageTrace& at) {
  int noTitle = 0;
  int noLink = 0;
  for (const PageEntry& entry : entries) {
    noTitle += entry.title.empty() ? 1 : 0;
    noLink += entry.link.empty() ? 1 : 0;
  }
  if (noTitle > 0) at.trace->FieldsEmpty(at.where, "title", titleSource, noTitle);
  if (noLink > 0) at.trace->FieldsEmpty(at.where, "link", linkSource, noLink);
}

// The entries the layout's patterns find in what its page steps leave of the page: in UTF-8
// where the steps ran there, the patterns' texts converted to GBK one by one.
std::vector<PageEntry> MatchRegion(const PageLayout& layout, const PageReading& page,
                                   PageMatchers& matchers, const StepTrace* trace) {
  if (!StepsOnUtf8(page, layout.pageSteps, layout.pageStepsUtf8, trace)) {
    std::string region = ApplySteps(page.Gbk(), layout.pageSteps, trace).value_or("");
    return MatchEntries(matchers, layout.titlePattern, layout.linkPattern, std::move(region));
  }
  std::string region =
      ApplySteps(page.Text().AsCame(), *layout.pageStepsUtf8, trace, TextEncoding::kUtf8)
          .value_or("");
  const RegexSubject subject(RegexSubject::Utf8ReadAsGbk{}, std::move(region));
  return MatchEntries(matchers, layout.titlePattern, layout.linkPattern, subject);
}

std::vector<PageEntry> EntriesBy(const SourceDefinition& definition, std::size_t index,
                                 PageReading& page, PageMatchers& matchers, const PageTrace& at) {
  const PageLayout& layout = definition.layouts[index];
  std::vector<PageEntry> entries;
  if (layout.EntriesParsed()) {
    EntryRead read = page.Parsed().Entries(layout.entries);
    entries = std::move(read.entries);
    if (at.trace != nullptr) {
      const int found = static_cast<int>(entries.size());
      if (found == 0) {
        at.trace->Marker(at.where, RunTrace::MarkerRole::Region, layout.entries.container, -1);
      }
      at.trace->Entries(at.where, RunTrace::PatternRole::Entry, layout.entries.container, found);
      at.trace->Entries(at.where, RunTrace::PatternRole::Field, layout.entries.link, read.withLink);
      at.trace->RowsKept(at.where, found);
      TraceEmptyFields(entries, layout.entries.title, layout.entries.link, at);
    }
  } else if (at.trace == nullptr) {
    entries = MatchRegion(layout, page, matchers, nullptr);
  } else {
    const StepTrace steps{*at.trace, at.where, RunTrace::MarkerRole::Region};
    entries = MatchRegion(layout, page, matchers, &steps);
    TracePatternStop(at.where, {&matchers.title, &matchers.link},
                     PagePatternTime(page.Text().GbkSize()), "no entries taken from this page",
                     *at.trace);
    const int matched = static_cast<int>(entries.size());
    at.trace->Entries(at.where, RunTrace::PatternRole::Entry, layout.titlePattern, matched);
    at.trace->Entries(at.where, RunTrace::PatternRole::Field, layout.linkPattern,
                      matchers.link.MatchCount());
    at.trace->RowsKept(at.where, matched);
    TraceEmptyFields(entries, layout.titlePattern, layout.linkPattern, at);
  }
  for (PageEntry& entry : entries) entry.layout = static_cast<int>(index);
  if (at.trace != nullptr && entries.empty()) {
    TracePageMarkers(definition, at.where, page.Gbk(), *at.trace);
  }
  return entries;
}

// One layout's attempt at a page: with a trace, its lines held aside until it is known
// whether this layout reads the page.
struct Attempt {
  std::unique_ptr<RunTrace> held;
  PageTrace at;
  Attempt(bool traced, std::string where)
      : held(traced ? std::make_unique<RunTrace>(RunTrace::Held{}) : nullptr),
        at{held.get(), std::move(where)} {}
};

// A layout found a page's entries when one of them has a title and a link: a layout written
// for another page may still match titles there, with no link beside them.
bool FoundEntries(const std::vector<PageEntry>& entries) {
  for (const PageEntry& entry : entries) {
    if (!entry.title.empty() && !entry.link.empty()) return true;
  }
  return false;
}

void NoteLayout(const SourceDefinition& definition, const PageTrace& at, std::size_t index,
                bool found, std::string_view what) {
  if (definition.layouts.size() < 2) return;
  at.trace->Note(at.where + ": " +
                 (found ? LayoutName(definition, index) + " read the " + std::string(what)
                        : "no layout found the " + std::string(what)));
}

}  // namespace

const PageLayout& LayoutOf(const SourceDefinition& definition, const PageEntry& entry) {
  const auto index = static_cast<std::size_t>(entry.layout);
  return index < definition.layouts.size() ? definition.layouts[index] : definition.layouts[0];
}

std::string CountTextOf(const SourceDefinition& definition, std::string_view countPage,
                        RunTrace* trace) {
  const PageText countText = PageText::OfGbk(countPage);
  PageReading page(countText, {});
  // An empty page (a request that got nothing) has no markers worth a line each.
  const bool traced = trace != nullptr && trace->Recording() && !countPage.empty();
  // The first layout that finds a count, each tried once; failing that, the first.
  std::string text;
  std::vector<Attempt> attempts;
  std::size_t used = 0;
  for (std::size_t index = 0; index < definition.layouts.size(); ++index) {
    Attempt& attempt = attempts.emplace_back(traced, "count page");
    text = CountBy(definition.layouts[index], page, attempt.at);
    if (!text.empty()) {
      used = index;
      break;
    }
  }
  if (!traced) return text;
  const PageTrace at{trace, "count page"};
  NoteLayout(definition, at, used, !text.empty(), "count");
  attempts[used].held->CommitTo(*trace);
  const int count = CountValue(text);
  trace->Count(text, count);
  if (count == 0) TracePageMarkers(definition, at.where, countPage, *trace);
  return text;
}

std::vector<PageEntry> PageEntriesOf(const SourceDefinition& definition, std::string_view page,
                                     PageMatchers& matchers, RunTrace* trace, int pageNumber,
                                     std::string_view address) {
  return PageEntriesOf(definition, PageText::OfGbk(page), matchers, trace, pageNumber, address);
}

std::vector<PageEntry> PageEntriesOf(const SourceDefinition& definition, const PageText& page,
                                     PageMatchers& matchers, RunTrace* trace, int pageNumber,
                                     std::string_view address) {
  // One time for every pattern run over this page, whichever layouts read it.
  const auto deadline = std::chrono::steady_clock::now() + PagePatternTime(page.GbkSize());
  matchers.title.SetDeadline(deadline);
  matchers.link.SetDeadline(deadline);
  matchers.gaveUp = false;
  PageReading reading(page, address);
  const bool traced = trace != nullptr && trace->Recording() && !page.Empty();
  if (traced && definition.layouts.size() == 1) {
    return EntriesBy(definition, 0, reading, matchers,
                     {trace, "page " + std::to_string(pageNumber)});
  }
  // The first layout that reads both its count and entries with titles and links on the page;
  // failing that, the first whose entries have titles and links; failing that, the first that
  // has entries at all (a page whose links are gone), failing that the first layout. The count
  // comes first because a layout's patterns may still match on a page of another layout (a
  // lazy link pattern running from one result into the next), while its count markers, written
  // for its own pages, are not there.
  // Each layout is tried once; with a trace, only the lines of the layout used are recorded.
  const std::string where = "page " + std::to_string(pageNumber);
  std::vector<Attempt> attempts;
  std::vector<PageEntry> entries;
  std::optional<std::size_t> whole;
  std::optional<std::size_t> linked;
  std::optional<std::size_t> partial;
  std::vector<PageEntry> linkedEntries;
  std::vector<PageEntry> partialEntries;
  for (std::size_t index = 0; index < definition.layouts.size() && !whole; ++index) {
    Attempt& attempt = attempts.emplace_back(traced, where);
    entries = EntriesBy(definition, index, reading, matchers, attempt.at);
    if (FoundEntries(entries)) {
      if (!CountBy(definition.layouts[index], reading, {}).empty()) {
        whole = index;
      } else if (!linked) {
        linked = index;
        linkedEntries = entries;
      }
    } else if (!partial && !entries.empty()) {
      partial = index;
      partialEntries = entries;
    }
  }
  std::size_t used = 0;
  if (whole) {
    used = *whole;
  } else if (linked) {
    used = *linked;
    entries = std::move(linkedEntries);
  } else if (partial) {
    used = *partial;
    entries = std::move(partialEntries);
  } else {
    // No layout has entries: the first one's lines say what it looked for.
    entries.clear();
  }
  if (!traced) return entries;
  const PageTrace at{trace, where};
  NoteLayout(definition, at, used, !entries.empty(), "entries");
  attempts[used].held->CommitTo(*trace);
  return entries;
}

}  // namespace brisca
