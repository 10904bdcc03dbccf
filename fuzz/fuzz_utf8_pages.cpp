// A result page read as it came in UTF-8 against the same page converted to GBK first, by the
// web source's layouts: whenever the page may be read so (Utf8ReadsAsGbk), the entries and
// the trace are the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "providers/page_layouts.h"
#include "providers/source_registry.h"
#include "providers/utf8_reading.h"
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
  const std::string page(reinterpret_cast<const char*>(data), size);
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
  return 0;
}
