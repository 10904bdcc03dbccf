#pragma once
// A result page parsed by libxml2's HTML parser and read with XPath 1.0. The page is
// untrusted: the parser reaches no network, expands no entity, includes nothing and reports
// nothing; a page it cannot make sense of is an empty document, never a crash. Every libxml2
// handle is held by an owner of its own.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/search_run.h"
#include "providers/source_definition.h"

namespace brisca {

// Whether `path` (GBK) compiles as an XPath 1.0 expression.
bool PathCompiles(std::string_view path);

// What a page's entries gave, for the trace and the verdict.
struct EntryRead {
  std::vector<PageEntry> entries;
  int withTitle = 0;  // entries whose title field is not empty
  int withLink = 0;
};

class HtmlPage {
 public:
  // `page` is GBK (converted to UTF-8 for the parser, which is told so and ignores what the
  // page says of its own encoding); `address` is where it came from, for relative links.
  HtmlPage(std::string_view page, std::string address);
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // The text `path` selects (GBK): the first node's text with its tags dropped, an
  // attribute's value, or the string the expression makes; references decoded, blanks
  // collapsed. nullopt when the path selects nothing or does not compile.
  std::optional<std::string> Text(std::string_view path);

  // One entry per node `paths.container` selects, its fields read inside it (a link
  // resolved against the page's address); a field that is not there is empty.
  EntryRead Entries(const EntryPaths& paths);

 private:
  struct Document;
  std::unique_ptr<Document> document_;
  std::string address_;
};

}  // namespace brisca
