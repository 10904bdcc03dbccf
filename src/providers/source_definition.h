#pragma once
// A search source as data: everything one source does, read from its definition file
// (sources/ID.toml built in, or a file of the user's folder). Texts that meet pages (markers,
// patterns, templates, replacements, the notice) are GBK, converted once when the file is
// read; ids, hosts and variable names are ASCII.
#include <string>
#include <vector>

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

  // The count request and how its page becomes the count text.
  std::string countAddress;
  std::vector<TextStep> countSteps;

  // The result pages: address, numbering, the entry region and the two patterns.
  std::string pageAddress;
  int pageSize = 10;
  int firstPage = 1;
  std::vector<TextStep> pageSteps;
  std::string titlePattern;
  std::string linkPattern;

  std::vector<TextStep> titleSteps;

  // How a row's address is made from the entry's link.
  std::vector<TextStep> linkSteps;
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
};

// A cloud-drive site of the radio boxes, by its caption.
struct SiteDefinition {
  std::string caption;  // GBK
  std::string host;
  // The share checks' markers (brisca-cli --check-links).
  std::vector<std::string> dead;
  std::vector<std::string> alive;
};

}  // namespace brisca
