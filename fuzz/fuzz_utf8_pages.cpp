// A result page read as it came in UTF-8 against the same page converted to GBK first, by the
// web source's layouts and by steps with fuzzed markers: whenever the page may be read so
// (Utf8ReadsAsGbk) and the steps may run there (Utf8StepsOf), the entries, the trace and the
// steps' texts are the same; so are the matches of a fuzzed pattern over the page in either
// form. Input: the page, two markers and a pattern, split by 0xFF 0x00.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "providers/page_layouts.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/utf8_reading.h"
#include "regex/regex_matcher.h"
#include "text/encodings.h"
#include "text/gbk_table.h"

namespace {

struct Reading {
  std::vector<brisca::PageEntry> entries;
  std::vector<std::string> trace;
};

Reading Read(const brisca::SourceDefinition& definition, const brisca::PageText& page) {
  brisca::PageMatchers matchers;
  brisca::RunTrace trace;
  Reading reading;
  reading.entries = brisca::PageEntriesOf(definition, page, matchers, &trace, 1, "http://e.x/");
  reading.trace = trace.Lines();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const brisca::SourceDefinition web = [] {
    brisca::SourceDefinition definition = *brisca::Sources().Find("web");
    brisca::PrepareUtf8Reading(definition);
    return definition;
  }();
  const std::vector<std::string> parts = brisca::fuzz::SplitInput(data, size, 4);
  const std::string& page = parts[0];
  std::size_t gbkBytes = 0;
  if (!brisca::Utf8ReadsAsGbk(page, gbkBytes)) return 0;
  const std::string gbk = brisca::Utf8ToAnsi(page);
  if (gbk.size() != gbkBytes || brisca::AnsiToUtf8(gbk) != page) std::abort();
  const Reading asUtf8 = Read(web, brisca::PageText::OfUtf8(page, gbkBytes));
  const Reading asGbk = Read(web, brisca::PageText::OfGbk(gbk));
  if (asUtf8.trace != asGbk.trace || asUtf8.entries.size() != asGbk.entries.size()) std::abort();
  for (std::size_t i = 0; i < asGbk.entries.size(); ++i) {
    const brisca::PageEntry& a = asUtf8.entries[i];
    const brisca::PageEntry& b = asGbk.entries[i];
    if (a.title != b.title || a.link != b.link || a.layout != b.layout || a.markup != b.markup) {
      std::abort();
    }
  }
  // Each step kind that may run on UTF-8, with the markers given (in GBK, as a definition
  // holds them).
  using Kind = brisca::TextStep::Kind;
  const std::string first = brisca::Utf8ToAnsi(parts[1]);
  const std::string second = brisca::Utf8ToAnsi(parts[2]);
  for (const Kind kind : {Kind::Delete, Kind::Replace, Kind::Between, Kind::AfterLast}) {
    const std::vector<brisca::TextStep> steps = {{kind, first, second},
                                                 {Kind::StopIfEmpty, "", ""}};
    const std::optional<std::vector<brisca::TextStep>> utf8Steps = brisca::Utf8StepsOf(steps);
    if (!utf8Steps) continue;
    const std::optional<std::string> onGbk = brisca::ApplySteps(gbk, steps);
    const std::optional<std::string> onUtf8 =
        brisca::ApplySteps(page, *utf8Steps, nullptr, brisca::TextEncoding::kUtf8);
    if (onGbk.has_value() != onUtf8.has_value()) std::abort();
    if (onGbk && brisca::Utf8ToAnsi(*onUtf8) != *onGbk) std::abort();
  }
  // A pattern over either form: the same matches and texts, unless one of them ran out of
  // time (the clock is no part of the comparison).
  const std::string pattern = brisca::Utf8ToAnsi(parts[3]);
  const brisca::RegexSubject asGbkSubject(gbk);
  const brisca::RegexSubject asUtf8Subject(brisca::RegexSubject::Utf8ReadAsGbk{},
                                           std::string(page));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  brisca::RegexMatcher onGbk, onUtf8;
  onGbk.SetDeadline(deadline);
  onUtf8.SetDeadline(deadline);
  onGbk.Execute(pattern, asGbkSubject);
  onUtf8.Execute(pattern, asUtf8Subject);
  using Failure = brisca::RegexMatcher::Failure;
  if (onGbk.LastFailure() == Failure::kOutOfTime || onUtf8.LastFailure() == Failure::kOutOfTime) {
    return 0;
  }
  if (onGbk.LastFailure() != onUtf8.LastFailure() || onGbk.MatchCount() != onUtf8.MatchCount()) {
    std::abort();
  }
  for (int i = 1; i <= onGbk.MatchCount(); ++i) {
    for (int g = 0; g <= onGbk.SubMatchCount(); ++g) {
      const std::string a = g == 0 ? onGbk.MatchText(i) : onGbk.SubMatch(i, g);
      const std::string b = g == 0 ? onUtf8.MatchText(i) : onUtf8.SubMatch(i, g);
      if (a != b) std::abort();
    }
  }
  return 0;
}
