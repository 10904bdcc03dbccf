// A fuzzed page through the parsed form's readers: the HTML parser and its XPath selections
// (entries with fields, a count), the count's number, html_text and the redirect unwrap.
// Nothing may crash; every entry's fields come from its own container.
#include <cstdlib>
#include <string>

#include "providers/count_number.h"
#include "providers/html_page.h"
#include "providers/html_text.h"
#include "providers/redirect_unwrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  brisca::HtmlPage parsed(page, "http://site.example/search?q=1");
  brisca::EntryPaths paths;
  paths.container = "//ol[@id='b_results']/li | //li | //tr";
  paths.title = "(.//h2/a | .//h2[not(a)] | .//a)[1]";
  paths.link = ".//a/@href";
  paths.size = "string(.//span)";
  const brisca::EntryRead read = parsed.Entries(paths);
  int withLink = 0;
  for (const brisca::PageEntry& entry : read.entries) {
    withLink += entry.link.empty() ? 0 : 1;
    brisca::UnwrapRedirect(entry.link, "u", "a1");
  }
  if (withLink != read.withLink) std::abort();
  if (auto count = parsed.Text("//span[contains(@class, 'sb_count')]")) {
    if (brisca::CountNumber(*count) < 0) std::abort();
  }
  const std::string text = brisca::HtmlText(page);
  if (text.size() > page.size() * 4 + 4) std::abort();
  brisca::CountNumber(page);
  brisca::DecodeReferences(page);
  return 0;
}
