#pragma once
// A search source as data: everything one source does, read from its definition file
// (sources/ID.toml built in, or a file of the user's folder). Texts that meet pages (markers,
// patterns, templates, replacements, the notice) are GBK, converted once when the file is
// read; ids, hosts and variable names are ASCII.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/web_fetch.h"

namespace brisca {

// One step of a text's cleaning, applied in the order the file gives.
struct TextStep {
  enum class Kind {
    Delete,              // every occurrence of `text` deleted
    Replace,             // every occurrence of `text` replaced by `with`
    Between,             // the text between the first `text` and the first `with` after it
    AfterLast,           // what follows the last `text`; empty when there is none
    PercentDecodeBytes,  // percent-escapes undone byte for byte
    PercentDecodeUtf8,   // percent-escapes undone, then the bytes read as UTF-8
    StopIfEmpty,         // (titles only) an empty text here leaves the row with its number only
    HtmlText,            // references decoded, tags dropped, blanks collapsed (html_text.h)
    UnwrapRedirect,      // a redirect address whose query field `text` is `with` + the target
                         // in base64url becomes the target; any other text stays
  };
  Kind kind = Kind::Delete;
  std::string text;
  std::string with;
};

// How a page comes back: the bytes as the site sent them (GBK sites), or converted from UTF-8.
enum class PageEncoding { Gbk, Utf8 };
// The Search button's pacing: a caption step per page and per row, stop tested once per page
// (Row); or caption steps at the start, the count and each page, stop tested after every row
// too, the progress position set before the status text (Page).
enum class Pacing { Row, Page };

// A text taken from a followed page, by markers or by the first group of a pattern's first
// match. A required capture that comes back empty ends the address with the failure text.
struct PageCapture {
  std::string name;
  std::string left, right;  // markers (when `pattern` is empty)
  std::string pattern;
  bool required = false;
};

// One page fetched on the way to a row's address.
struct FollowStep {
  std::string url;  // template over the captures before this step
  PageEncoding page = PageEncoding::Utf8;
  bool sendReferer = false;  // the address of the step before goes along as Referer
  std::vector<PageCapture> captures;
};

// A further host a template may name as {NAME}, with its own overriding variable.
struct NamedHost {
  std::string name;
  std::string host;
  std::string variable;
};

// Where an entry's fields are in a parsed page (XPath 1.0): `container` selects one node per
// entry; the fields are read inside it (a path relative to it), the first node's text or an
// attribute's value. A field without a path, or whose path selects nothing, is empty.
struct EntryPaths {
  std::string container;
  std::string title;
  std::string link;
  std::string size;
  std::string date;
  std::string code;
};

// One way of reading a source's pages: the count, the entries, and how an entry's title and
// link are cleaned. The count is read by markers (`countSteps`) or from the parsed page
// (`countPath`); the entries by the two patterns over the region the page steps cut out, or
// from the parsed page (`entries.container` set).
struct PageLayout {
  std::string name;  // for the trace; may be empty
  std::vector<TextStep> countSteps;
  std::string countPath;
  std::vector<TextStep> pageSteps;
  std::string titlePattern;
  std::string linkPattern;
  EntryPaths entries;
  std::vector<TextStep> titleSteps;
  std::vector<TextStep> linkSteps;  // the link to {link}
  // The count and page steps with their texts in UTF-8, for a result page read in its own
  // encoding (utf8_reading.h); none when one of the steps cannot be done there. Made when a
  // run starts, never read from or written to a file.
  std::optional<std::vector<TextStep>> countStepsUtf8;
  std::optional<std::vector<TextStep>> pageStepsUtf8;

  bool CountParsed() const { return !countPath.empty(); }
  bool EntriesParsed() const { return !entries.container.empty(); }
};

struct SourceDefinition {
  int schema = 1;
  std::string id;
  std::string name;  // the caption, e.g. "BT种子1"
  int revision = 1;
  std::string notice;  // shown by the window before the search; may be empty
  std::string host;
  std::string hostVariable;  // the environment variable that overrides `host`; may be empty
  std::vector<NamedHost> hosts;
  PageEncoding encoding = PageEncoding::Utf8;  // also the keyword's encoding in addresses
  Pacing pacing = Pacing::Row;

  // Request header fields of the source's own (User-Agent, Accept-Language ...), sent with
  // every request of the source as fields.
  std::vector<std::pair<std::string, std::string>> headers;

  // The count request and the result pages: addresses and numbering.
  std::string countAddress;
  std::string pageAddress;
  int pageSize = 10;
  int firstPage = 1;
  // The most result pages a run asks for; 0: no bound but the count.
  int maxPages = 0;

  // How pages are read, tried in order on each page: the first layout that finds its count
  // (on the count page) or its entries (on a result page) is used. The file's top-level
  // [count], [results], [title] and [address] tables make the first; [[layouts]] the rest.
  // Never empty once loaded.
  std::vector<PageLayout> layouts = std::vector<PageLayout>(1);

  // How a row's address is made from the entry's link (after the layout's link steps).
  std::vector<FollowStep> follow;
  std::string result = "{link}";
  std::string missing;  // the address when a required capture is missing

  // Read and kept for the diagnostics; not acted on yet.
  std::vector<std::string> noResults;
  std::vector<std::string> blocked;
  std::string probe;
  // The most requests in flight per host this source allows. The default is no cap of the
  // source's own: the run's limit (brisca-cli --parallel, 4 in the window) applies.
  static constexpr int kNoParallelCap = 16;
  int maxParallel = kNoParallelCap;
  // The longest answer the source keeps; a longer one fails that request ("too large").
  std::size_t maxAnswerBytes = kDefaultMaxBodyBytes;

  // Whether the source asks for pages of the chosen cloud-drive site (its count or page
  // address names {site}): what a front end's site choice means to it.
  bool UsesSiteChoice() const {
    return countAddress.find("{site}") != std::string::npos ||
           pageAddress.find("{site}") != std::string::npos;
  }
};

// A cloud-drive site of the radio boxes, by its caption.
struct SiteDefinition {
  std::string caption;  // GBK
  std::string host;
  // The share checks' markers (brisca-cli --check-links).
  std::vector<std::string> dead;
  std::vector<std::string> alive;
};

// A cloud drive the result list's 网盘 column names (drives.toml), besides the sites.
struct DriveDefinition {
  std::string caption;             // GBK
  std::vector<std::string> hosts;  // domain names: each with its subdomains
};

}  // namespace brisca
