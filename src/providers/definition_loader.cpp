/*
 * Turns the text of a TOML file into a checked source definition, site list or drive list, or into
 * one message saying where the first problem is. A scan for stray characters and then toml++
 * produce a table; TableReader objects take typed keys out of it, and the Read functions convert
 * and check the texts. They share one Reporter and mostly carry on with default values after a
 * problem, so a result counts only once Failed() has been asked at the end. Hosts are read before
 * the templates, which may name them as placeholders.
 */
#include "providers/definition_loader.h"

// The one file that reads TOML: toml++ is header-only and compiled here alone, without
// exceptions, so a file that does not parse comes back as an error value.
#define TOML_HEADER_ONLY 1
// Has to stand before the include. Parse relies on it: it tests the returned parse_result and
// catches nothing.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <algorithm>

#include "providers/definition_checks.h"
#include "providers/html_page.h"
#include "providers/toml_guard.h"
#include "text/gbk.h"

namespace brisca {

namespace {

// A definition's own answer limit: no page is shorter than a kilobyte, and more than a
// gigabyte held in memory is no page either.
constexpr std::int64_t kLeastAnswerLimit = 1024;
// 1 << 30 also fits a 32-bit size_t, so the cast in LoadSourceDefinition loses nothing.
constexpr std::int64_t kMostAnswerLimit = std::int64_t{1} << 30;

// The first problem of a file, as its message.
struct Problem {
  std::string message;
};

// Builds messages of the form "bt1.toml:12:5: results.page_size: must be an integer". An empty
// message means that nothing has failed, so a reader may call At freely and leave the decision to
// whoever asks Failed().
class Reporter {
 public:
  explicit Reporter(std::string_view fileName) : fileName_(fileName) {}

  bool Failed() const { return !message_.empty(); }
  const std::string& Message() const { return message_; }

  // Keeps the first problem only: later ones are often consequences of it.
  void At(const toml::source_region& where, std::string_view key, std::string_view what) {
    if (Failed()) return;
    message_ = fileName_ + ":" + std::to_string(where.begin.line);
    // toml++ counts columns from 1, so 0 means that no column is known and the position ends at
    // the line.
    if (where.begin.column != 0) message_ += ":" + std::to_string(where.begin.column);
    message_ += ": ";
    if (!key.empty()) message_ += std::string(key) + ": ";
    message_ += what;
  }

 private:
  std::string fileName_;
  std::string message_;
};

// The top table has an empty path, so its keys stand alone: "" and "id" give "id", while "results"
// and "address" give "results.address".
std::string Join(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return std::string(path) + "." + std::string(key);
}

// Reads the keys of one table. Every key outside `allowed` is an error, reported before
// anything else of the table (a typo must not pass, nor pass for a missing key).
class TableReader {
 public:
  // The reader keeps references to the table and the reporter, so both must outlive it. The path
  // is its own copy, and the list of allowed keys is used only during construction.
  TableReader(const toml::table& table, std::string path, Reporter& report,
              std::initializer_list<std::string_view> allowed)
      : TableReader(table, std::move(path), report, std::vector<std::string_view>(allowed)) {}
  TableReader(const toml::table& table, std::string path, Reporter& report,
              const std::vector<std::string_view>& allowed)
      : table_(table), path_(std::move(path)), report_(report) {
    // toml++ keeps a table's keys sorted, so with several unknown keys the one reported is the
    // first by name, not the first in the file. The reader stays usable afterwards; whatever later
    // reads report is dropped by the Reporter.
    for (const auto& [key, node] : table_) {
      if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end()) {
        report_.At(key.source(), Join(path_, key.str()), "unknown key");
        return;
      }
    }
  }

  const std::string& Path() const { return path_; }
  Reporter& Report() { return report_; }

  // A missing key has no position of its own, so it is reported at the table that should hold it.
  // An absent optional key gives a null pointer and no report.
  const toml::node* Node(std::string_view key, bool required) {
    const toml::node* node = table_.get(key);
    if (node == nullptr && required) report_.At(table_.source(), Join(path_, key), "missing");
    return node;
  }

  // Returns the text as UTF-8; callers that store GBK convert it themselves. An empty optional
  // stands for an absent key as well as for one of the wrong type, and only the reporter tells the
  // two apart.
  std::optional<std::string> Text(std::string_view key, bool required) {
    const toml::node* node = Node(key, required);
    if (node == nullptr) return std::nullopt;
    if (!node->is_string()) {
      report_.At(node->source(), Join(path_, key), "must be a string");
      return std::nullopt;
    }
    return node->as_string()->get();
  }

  std::optional<std::int64_t> Integer(std::string_view key, bool required, std::int64_t least,
                                      std::int64_t most) {
    const toml::node* node = Node(key, required);
    if (node == nullptr) return std::nullopt;
    if (!node->is_integer()) {
      report_.At(node->source(), Join(path_, key), "must be an integer");
      return std::nullopt;
    }
    const std::int64_t value = node->as_integer()->get();
    // Both bounds are allowed: with 1 to 1000, the value 1000 passes and 1001 is refused. Callers
    // narrow the result to int or size_t, so the bounds they pass must fit the target type.
    if (value < least || value > most) {
      report_.At(node->source(), Join(path_, key),
                 "must be from " + std::to_string(least) + " to " + std::to_string(most));
      return std::nullopt;
    }
    return value;
  }

  // An absent key gives an empty optional, not false, so a caller can supply its own default or
  // tell an explicit false from silence.
  std::optional<bool> Boolean(std::string_view key) {
    const toml::node* node = Node(key, false);
    if (node == nullptr) return std::nullopt;
    if (!node->is_boolean()) {
      report_.At(node->source(), Join(path_, key), "must be true or false");
      return std::nullopt;
    }
    return node->as_boolean()->get();
  }

  // One of `choices`, as its index.
  std::optional<std::size_t> Choice(std::string_view key, bool required,
                                    std::initializer_list<std::string_view> choices) {
    // The comparison is exact, including case. For the choices "row" and "page", the text "page"
    // gives 1, while "Page" is refused with both choices listed in the message.
    const std::optional<std::string> text = Text(key, required);
    if (!text) return std::nullopt;
    std::size_t index = 0;
    std::string list;
    for (std::string_view choice : choices) {
      if (*text == choice) return index;
      ++index;
      list += (list.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    }
    // The lookup cannot give null here: Text returned a value, so the key exists.
    report_.At(table_.get(key)->source(), Join(path_, key), "must be one of " + list);
    return std::nullopt;
  }

  // The items of the array `key`, when every one is of the kind `fits` accepts; none
  // (and the array reported as `what`) otherwise.
  template <typename Fits>
  std::vector<const toml::node*> Items(std::string_view key, Fits fits, std::string_view what) {
    // The pointers lead into the parsed table and are valid only as long as it lives. One unfit
    // item empties the whole result, and a missing key looks the same as an empty array; a caller
    // that needs items has to check for that itself.
    std::vector<const toml::node*> items;
    const toml::node* node = Node(key, false);
    if (node == nullptr) return items;
    const toml::array* array = node->as_array();
    if (array == nullptr) {
      report_.At(node->source(), Join(path_, key), what);
      return items;
    }
    for (const toml::node& item : *array) {
      if (!fits(item)) {
        report_.At(item.source(), Join(path_, key), what);
        return {};
      }
      items.push_back(&item);
    }
    return items;
  }

  // An array of strings, converted to GBK.
  std::vector<std::string> Texts(std::string_view key) {
    std::vector<std::string> texts;
    for (const toml::node* item : Items(
             key, [](const toml::node& n) { return n.is_string(); },
             "must be an array of strings")) {
      texts.push_back(Gbk(item->as_string()->get()));
    }
    return texts;
  }

  // Null means absent or not a table. Callers simply return on it, because a required table that
  // is missing has been reported by then.
  const toml::table* Table(std::string_view key, bool required) {
    const toml::node* node = Node(key, required);
    if (node == nullptr) return nullptr;
    if (!node->is_table()) {
      report_.At(node->source(), Join(path_, key), "must be a table");
      return nullptr;
    }
    return node->as_table();
  }

  // An array whose items are all tables.
  std::vector<const toml::table*> Tables(std::string_view key) {
    std::vector<const toml::table*> tables;
    for (const toml::node* item : Items(
             key, [](const toml::node& n) { return n.is_table(); }, "must be an array of tables")) {
      tables.push_back(item->as_table());
    }
    return tables;
  }

  // Falls back to the table's own position when the key is absent, so it can be used in a report
  // without checking for the key first.
  const toml::source_region& Where(std::string_view key) const {
    const toml::node* node = table_.get(key);
    return node != nullptr ? node->source() : table_.source();
  }

 private:
  const toml::table& table_;
  std::string path_;
  Reporter& report_;
};

// Indexes are shown from 1: path "layouts" with index 0 gives "layouts[1]".
std::string Indexed(std::string_view path, std::size_t index) {
  return std::string(path) + "[" + std::to_string(index + 1) + "]";
}

// One step of a steps array: a table with the step's key (and "with" for a replacement).
std::optional<TextStep> ReadStep(const toml::table& table, const std::string& path,
                                 Reporter& report, bool titleSteps) {
  static constexpr std::string_view kKinds[] = {"delete",     "replace",        "between",
                                                "after_last", "percent_decode", "stop_if_empty",
                                                "html_text",  "unwrap_redirect"};
  std::string_view kind;
  for (std::string_view candidate : kKinds) {
    // The order of kKinds decides, not the order in the file. A table with both "delete" and
    // "between" is taken as a delete step, and the TableReader below then refuses "between" as an
    // unknown key.
    if (table.get(candidate) != nullptr && kind.empty()) kind = candidate;
  }
  if (kind.empty() || (kind == "stop_if_empty" && !titleSteps)) {
    report.At(table.source(), path,
              std::string("a step is one of delete, replace, between, after_last, "
                          "percent_decode, html_text, unwrap_redirect") +
                  (titleSteps ? ", stop_if_empty" : " (stop_if_empty only among title steps)"));
    return std::nullopt;
  }
  // The one further key a step may have. Kinds without one repeat their own name, which adds
  // nothing to the allowed keys.
  const std::string_view second = kind == "replace"           ? "with"
                                  : kind == "unwrap_redirect" ? "prefix"
                                                              : kind;
  TableReader reader(table, path, report, {kind, second});
  TextStep step;
  if (kind == "delete" || kind == "replace" || kind == "after_last") {
    step.kind = kind == "delete"    ? TextStep::Kind::Delete
                : kind == "replace" ? TextStep::Kind::Replace
                                    : TextStep::Kind::AfterLast;
    if (auto text = reader.Text(kind, true)) step.text = Gbk(*text);
    if (kind == "replace") {
      if (auto with = reader.Text("with", true)) step.with = Gbk(*with);
    }
  } else if (kind == "between") {
    step.kind = TextStep::Kind::Between;
    const std::vector<std::string> markers = reader.Texts("between");
    // A list with an item that is not a string comes back empty and lands in the else branch too;
    // its own, more exact message was reported first and is the one kept.
    if (markers.size() == 2) {
      step.text = markers[0];
      step.with = markers[1];
    } else {
      report.At(reader.Where("between"), path + ".between", "must hold two markers");
    }
  } else if (kind == "percent_decode") {
    // An unknown choice gives an empty optional, which is unequal to 0 and so selects the UTF-8
    // kind. That does no harm, because the failure check at the end discards the step.
    const std::optional<std::size_t> choice = reader.Choice(kind, true, {"bytes", "utf-8"});
    step.kind =
        choice == 0u ? TextStep::Kind::PercentDecodeBytes : TextStep::Kind::PercentDecodeUtf8;
  } else if (kind == "unwrap_redirect") {
    step.kind = TextStep::Kind::UnwrapRedirect;
    if (auto field = reader.Text(kind, true)) step.text = Gbk(*field);
    if (auto prefix = reader.Text("prefix", false)) step.with = Gbk(*prefix);
  } else {
    step.kind = kind == "html_text" ? TextStep::Kind::HtmlText : TextStep::Kind::StopIfEmpty;
    // Only an explicit false compares equal here. A value of another type gives an empty optional
    // and has been reported by Boolean already.
    if (reader.Boolean(kind) == false)
      report.At(reader.Where(kind), path + "." + std::string(kind), "must be true");
  }
  // Drops a step that may be only half filled. The reporter is shared by the whole load, so a
  // failure from an earlier table has the same effect.
  if (report.Failed()) return std::nullopt;
  return step;
}

// Keeps the steps in the order of the array and stops at the first failure. Messages name the step
// by its place, such as "results.steps[2]" for the second one. `titleSteps` has to be passed as
// true for stop_if_empty to be accepted.
std::vector<TextStep> ReadSteps(TableReader& owner, bool titleSteps = false) {
  std::vector<TextStep> steps;
  const std::string path = Join(owner.Path(), "steps");
  const std::vector<const toml::table*> tables = owner.Tables("steps");
  for (std::size_t i = 0; i < tables.size() && !owner.Report().Failed(); ++i) {
    if (auto step = ReadStep(*tables[i], Indexed(path, i), owner.Report(), titleSteps)) {
      steps.push_back(std::move(*step));
    }
  }
  return steps;
}

// A template's text (GBK) once it passed the checks.
std::string ReadTemplate(TableReader& reader, std::string_view key, bool required,
                         const std::vector<std::string>& known, bool fetched,
                         std::string fallback = {}) {
  const std::optional<std::string> text = reader.Text(key, required);
  if (!text) return fallback;
  // Checked as UTF-8, before the conversion: the second byte of a GBK character may equal "{"
  // (0x7B) or "}" (0x7D) and would look like the edge of a placeholder, whereas UTF-8 builds its
  // multi-byte characters from bytes of 0x80 and above.
  const std::string problem = TemplateProblem(*text, known, fetched);
  if (!problem.empty()) reader.Report().At(reader.Where(key), Join(reader.Path(), key), problem);
  // A refused text is returned all the same; the report alone makes the load fail.
  return Gbk(*text);
}

std::string ReadPattern(TableReader& reader, std::string_view key, bool required) {
  const std::optional<std::string> text = reader.Text(key, required);
  if (!text) return {};
  // Converted first, because PatternCompiles expects GBK and the definition stores exactly the
  // text that was tested.
  std::string pattern = Gbk(*text);
  if (!PatternCompiles(pattern)) {
    reader.Report().At(reader.Where(key), Join(reader.Path(), key), "the pattern does not compile");
  }
  return pattern;
}

// An XPath 1.0 expression (GBK) once it compiled.
std::string ReadPath(TableReader& reader, std::string_view key, bool required) {
  const std::optional<std::string> text = reader.Text(key, required);
  // An optional path that is absent becomes an empty string. ReadCountReading tests for that to
  // see whether a path was given.
  if (!text) return {};
  std::string path = Gbk(*text);
  if (!PathCompiles(path)) {
    reader.Report().At(reader.Where(key), Join(reader.Path(), key), "the path does not compile");
  }
  return path;
}

// Index 1 of the choices is "gbk". Everything else, including an absent key, gives UTF-8;
// `required` only decides whether the absence is reported, so follow pages may leave the key out.
PageEncoding ReadEncoding(TableReader& reader, std::string_view key, bool required) {
  const std::optional<std::size_t> choice = reader.Choice(key, required, {"utf-8", "gbk"});
  return choice && *choice == 1 ? PageEncoding::Gbk : PageEncoding::Utf8;
}

std::string ReadHost(TableReader& reader, std::string_view key, bool required) {
  const std::optional<std::string> host = reader.Text(key, required);
  if (!host) return {};
  // Text that passes consists of ASCII characters only, which is why the host is returned without
  // a conversion to GBK.
  if (!IsHostText(*host)) {
    reader.Report().At(reader.Where(key), Join(reader.Path(), key),
                       "a host is letters, digits, \".\", \"-\" and an optional \":port\"");
  }
  return *host;
}

std::string ReadVariable(TableReader& reader, std::string_view key) {
  const std::optional<std::string> name = reader.Text(key, false);
  if (!name) return {};
  // all_of is true for an empty range, so the empty name needs its own test.
  const bool plain = !name->empty() && std::all_of(name->begin(), name->end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (!plain) {
    reader.Report().At(reader.Where(key), Join(reader.Path(), key),
                       "an environment variable name is upper-case letters, digits and \"_\"");
  }
  return *name;
}

// The placeholders every template of a source may use, whatever its place.
const std::vector<std::string> kRequestPlaceholders{"host", "keyword", "site", "page", "first"};

// Each key under "hosts" becomes a placeholder name: a table "hosts.api" makes {api} available to
// the templates read later. The hosts are stored in the sorted order of their names, as toml++
// iterates over them.
void ReadHosts(TableReader& top, SourceDefinition& definition) {
  const toml::table* hosts = top.Table("hosts", false);
  if (hosts == nullptr) return;
  for (const auto& [key, node] : *hosts) {
    const std::string name(key.str());
    const std::string path = "hosts." + name;
    // A host with one of these names would collide with a placeholder that already has a meaning.
    // "link" is not among the request placeholders but is used by the address templates, so it is
    // tested separately.
    const bool taken = std::find(kRequestPlaceholders.begin(), kRequestPlaceholders.end(), name) !=
                           kRequestPlaceholders.end() ||
                       name == "link";
    if (!IsPlainName(name) || taken) {
      top.Report().At(key.source(), path, "a host's name is a new plain lower-case name");
      return;
    }
    if (!node.is_table()) {
      top.Report().At(node.source(), path, "must be a table");
      return;
    }
    TableReader reader(*node.as_table(), path, top.Report(), {"host", "variable"});
    NamedHost host;
    host.name = name;
    host.host = ReadHost(reader, "host", true);
    host.variable = ReadVariable(reader, "variable");
    definition.hosts.push_back(std::move(host));
  }
}

// How a count table reads the count: by its steps, or by the path into the parsed page.
void ReadCountReading(TableReader& reader, PageLayout& layout) {
  // Both forms are read before the conflict is looked for, so a faulty step or path is reported
  // ahead of it. A table with neither form passes.
  layout.countSteps = ReadSteps(reader);
  layout.countPath = ReadPath(reader, "path", false);
  if (!layout.countPath.empty() && !layout.countSteps.empty()) {
    reader.Report().At(reader.Where("path"), Join(reader.Path(), "path"),
                       "a count is read by either steps or path");
  }
}

// How a results table reads the entries: the two patterns over the region its steps cut
// out, or the container's path and the fields' paths inside it.
void ReadEntriesReading(TableReader& reader, PageLayout& layout) {
  layout.pageSteps = ReadSteps(reader);
  // The mere presence of "entries" selects the parsed-page form. Without it both patterns are
  // required; with it the container, title and link paths are.
  const bool parsed = reader.Node("entries", false) != nullptr;
  if (!parsed) {
    layout.titlePattern = ReadPattern(reader, "title_pattern", true);
    layout.linkPattern = ReadPattern(reader, "link_pattern", true);
    // These paths would otherwise go unused without a word: the keys are on the allowed list for
    // both forms, so the TableReader does not refuse them.
    for (std::string_view key : {"title", "link", "size", "date", "code"}) {
      if (reader.Node(key, false) != nullptr) {
        reader.Report().At(reader.Where(key), Join(reader.Path(), key),
                           "a field's path needs entries, the path of one result");
      }
    }
    return;
  }
  // Presence counts here, not content: even an empty steps array is refused beside entries,
  // although ReadSteps gives nothing for it.
  for (std::string_view key : {"title_pattern", "link_pattern", "steps"}) {
    if (reader.Node(key, false) != nullptr) {
      reader.Report().At(reader.Where(key), Join(reader.Path(), key),
                         "entries read from the parsed page take no patterns or steps");
    }
  }
  EntryPaths& paths = layout.entries;
  paths.container = ReadPath(reader, "entries", true);
  paths.title = ReadPath(reader, "title", true);
  paths.link = ReadPath(reader, "link", true);
  // Size, date and code are optional; each stays an empty string when its key is absent.
  paths.size = ReadPath(reader, "size", false);
  paths.date = ReadPath(reader, "date", false);
  paths.code = ReadPath(reader, "code", false);
}

// Shared by the source's own results table and those of the further layouts, so both accept the
// same reading keys. A key read in ReadEntriesReading has to be listed here as well, or the
// TableReader refuses it as unknown.
const std::vector<std::string_view> kEntryKeys = {
    "steps", "title_pattern", "link_pattern", "entries", "title", "link", "size", "date", "code"};

// Copies views, not characters, so the key texts must outlive the returned list. The callers pass
// string literals.
std::vector<std::string_view> WithKeys(std::initializer_list<std::string_view> first,
                                       const std::vector<std::string_view>& second) {
  std::vector<std::string_view> keys(first);
  keys.insert(keys.end(), second.begin(), second.end());
  return keys;
}

void ReadCount(TableReader& top, SourceDefinition& definition,
               const std::vector<std::string>& requestNames) {
  const toml::table* table = top.Table("count", true);
  if (table == nullptr) return;
  TableReader reader(*table, "count", top.Report(), {"address", "steps", "path"});
  definition.countAddress = ReadTemplate(reader, "address", true, requestNames, true);
  // layouts[0] holds the source's own layout, which ReadCount, ReadResults, ReadTitle and
  // ReadAddress fill piece by piece. A new SourceDefinition must therefore already contain one
  // layout.
  ReadCountReading(reader, definition.layouts[0]);
}

void ReadResults(TableReader& top, SourceDefinition& definition,
                 const std::vector<std::string>& requestNames) {
  const toml::table* table = top.Table("results", true);
  if (table == nullptr) return;
  TableReader reader(*table, "results", top.Report(),
                     WithKeys({"address", "page_size", "first_page"}, kEntryKeys));
  definition.pageAddress = ReadTemplate(reader, "address", true, requestNames, true);
  // Without the keys, a page has 10 results and the first page is number 1; first_page accepts
  // only 0 and 1. The defaults also stand in for refused values, but then the load fails anyway.
  definition.pageSize = static_cast<int>(reader.Integer("page_size", false, 1, 1000).value_or(10));
  definition.firstPage = static_cast<int>(reader.Integer("first_page", false, 0, 1).value_or(1));
  ReadEntriesReading(reader, definition.layouts[0]);
}

void ReadTitle(TableReader& top, PageLayout& layout) {
  const toml::table* table = top.Table("title", false);
  if (table == nullptr) return;
  TableReader reader(*table, Join(top.Path(), "title"), top.Report(), {"steps"});
  // Passes true because title steps are the one place where stop_if_empty is allowed. The path
  // comes from the enclosing reader, so a problem is reported under "title" or, for a further
  // layout, under "layouts[1].title".
  layout.titleSteps = ReadSteps(reader, true);
}

// The further layouts: each its own count, entries, title and link steps; the addresses,
// follow pages and result template are the source's.
void ReadLayouts(TableReader& top, SourceDefinition& definition) {
  // The layouts are appended behind layouts[0] in file order, so the table reported as
  // "layouts[1]" becomes element 1 of the definition.
  const std::vector<const toml::table*> tables = top.Tables("layouts");
  for (std::size_t i = 0; i < tables.size() && !top.Report().Failed(); ++i) {
    const std::string path = Indexed("layouts", i);
    TableReader reader(*tables[i], path, top.Report(),
                       {"name", "count", "results", "title", "address"});
    PageLayout layout;
    if (auto name = reader.Text("name", false)) layout.name = Gbk(*name);
    if (const toml::table* count = reader.Table("count", false)) {
      // A further layout's count table accepts no "address", and the count table itself may be
      // missing, whereas results is required.
      TableReader countReader(*count, path + ".count", top.Report(), {"steps", "path"});
      ReadCountReading(countReader, layout);
    }
    if (const toml::table* results = reader.Table("results", true)) {
      TableReader resultsReader(*results, path + ".results", top.Report(), kEntryKeys);
      ReadEntriesReading(resultsReader, layout);
    }
    ReadTitle(reader, layout);
    if (const toml::table* address = reader.Table("address", false)) {
      TableReader addressReader(*address, path + ".address", top.Report(), {"steps"});
      layout.linkSteps = ReadSteps(addressReader);
    }
    definition.layouts.push_back(std::move(layout));
  }
}

// Request header fields: names that are HTTP tokens, values without control characters.
void ReadHeaders(TableReader& top, SourceDefinition& definition) {
  const toml::table* headers = top.Table("headers", false);
  if (headers == nullptr) return;
  for (const auto& [key, node] : *headers) {
    const std::string name(key.str());
    const std::string path = "headers." + name;
    // The empty name is tested separately, since all_of would accept it.
    const bool token = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
    if (!token) {
      top.Report().At(key.source(), path, "a header's name is an HTTP token");
      return;
    }
    if (!node.is_string()) {
      top.Report().At(node.source(), path, "must be a string");
      return;
    }
    const std::string value = Gbk(node.as_string()->get());
    // A carriage return or line feed would end the field and begin another one. Testing the GBK
    // bytes is sound because the second byte of a GBK character is at least 0x40 and never 0x7F,
    // so no character is mistaken for a control character. A tab is refused too.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
      top.Report().At(node.source(), path, "a header's value holds no control character");
      return;
    }
    definition.headers.emplace_back(name, value);
  }
}

// `names` goes in as the placeholders known so far and comes out with the new capture added, which
// lets the following pages and the result template use it. A capture that fails is not added.
std::optional<PageCapture> ReadCapture(const toml::table& table, const std::string& path,
                                       Reporter& report, std::vector<std::string>& names) {
  TableReader reader(table, path, report, {"name", "between", "pattern", "required"});
  PageCapture capture;
  if (auto name = reader.Text("name", true)) {
    if (!IsPlainName(*name) || std::find(names.begin(), names.end(), *name) != names.end()) {
      report.At(reader.Where("name"), path + ".name",
                "a capture's name is a new plain lower-case name");
    }
    capture.name = *name;
  }
  const bool byMarkers = table.get("between") != nullptr;
  const bool byPattern = table.get("pattern") != nullptr;
  // Equal flags mean that both keys are present or that neither is; either way there is no single
  // way to cut out the value.
  if (byMarkers == byPattern) {
    report.At(table.source(), path, "a capture has either between or pattern");
  } else if (byMarkers) {
    const std::vector<std::string> markers = reader.Texts("between");
    if (markers.size() == 2) {
      capture.left = markers[0];
      capture.right = markers[1];
    } else {
      report.At(reader.Where("between"), path + ".between", "must hold two markers");
    }
  } else {
    capture.pattern = ReadPattern(reader, "pattern", true);
  }
  capture.required = reader.Boolean("required").value_or(false);
  if (report.Failed()) return std::nullopt;
  // Added only after the failure check, so `names` never holds a refused or repeated name.
  names.push_back(capture.name);
  return capture;
}

void ReadAddress(TableReader& top, SourceDefinition& definition) {
  const toml::table* table = top.Table("address", false);
  // Without the table, the link steps, follow pages, result and missing text keep the values a new
  // SourceDefinition gives them.
  if (table == nullptr) return;
  TableReader reader(*table, "address", top.Report(), {"steps", "follow", "result", "missing"});
  Reporter& report = top.Report();
  definition.layouts[0].linkSteps = ReadSteps(reader);

  // Address templates start from their own set of names: {host}, {link} and the named hosts.
  // Request placeholders such as {keyword} or {page} are unknown here and get refused.
  std::vector<std::string> names{"host", "link"};
  for (const NamedHost& host : definition.hosts) names.push_back(host.name);
  const std::vector<const toml::table*> follow = reader.Tables("follow");
  for (std::size_t i = 0; i < follow.size() && !report.Failed(); ++i) {
    const std::string path = Indexed("address.follow", i);
    TableReader stepReader(*follow[i], path, report, {"url", "page", "send_referer", "captures"});
    FollowStep step;
    step.url = ReadTemplate(stepReader, "url", true, names, true);
    step.page = ReadEncoding(stepReader, "page", false);
    step.sendReferer = stepReader.Boolean("send_referer").value_or(false);
    if (step.sendReferer && i == 0) {
      report.At(stepReader.Where("send_referer"), path + ".send_referer",
                "the first page has no page before it");
    }
    const std::vector<const toml::table*> captures = stepReader.Tables("captures");
    for (std::size_t c = 0; c < captures.size() && !report.Failed(); ++c) {
      if (auto capture = ReadCapture(*captures[c], Indexed(path + ".captures", c), report, names)) {
        step.captures.push_back(std::move(*capture));
      }
    }
    definition.follow.push_back(std::move(step));
  }
  definition.result = ReadTemplate(reader, "result", false, names, false, "{link}");
  if (auto missing = reader.Text("missing", false)) definition.missing = Gbk(*missing);
}

// Cuts at the last slash of either kind: "sources/bt1.toml" gives "bt1". The ending is compared
// exactly, so "bt1.TOML" stays as it is and does not match the id "bt1".
std::string_view FileStem(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  if (fileName.ends_with(".toml")) fileName.remove_suffix(5);
  return fileName;
}

// Parses `text`; on failure reports where the syntax broke.
std::optional<toml::table> Parse(std::string_view text, std::string_view fileName,
                                 Reporter& report) {
  const StrayCharacter stray = FindStrayCharacter(text);
  if (stray.line != 0) {
    toml::source_region where;
    where.begin = {static_cast<toml::source_index>(stray.line),
                   static_cast<toml::source_index>(stray.column)};
    report.At(where, "", stray.what);
    return std::nullopt;
  }
  toml::parse_result parsed = toml::parse(text, std::string(fileName));
  if (!parsed) {
    report.At(parsed.error().source(), "", parsed.error().description());
    return std::nullopt;
  }
  // Moves the table out of the parse result, so the nodes are not copied. The caller must keep the
  // returned table alive while readers or node pointers are in use.
  return std::move(parsed).table();
}

void ReadSchema(TableReader& top) {
  const toml::node* schema = top.Node("schema", true);
  // A schema that does not convert to an integer, such as a string, gives an empty optional. That
  // also differs from 1, so it is refused with the same message.
  if (schema != nullptr && schema->value<std::int64_t>() != std::int64_t{1}) {
    top.Report().At(schema->source(), "schema", "this program reads schema 1");
  }
}

}  // namespace

// Sets either the error or the definition, never both. The keys are read in a fixed order, and
// since only the first problem is kept, that order decides which of several problems the user
// sees.
SourceLoad LoadSourceDefinition(std::string_view text, std::string_view fileName) {
  SourceLoad load;
  Reporter report(fileName);
  // `top` and every reader below it refer into this table, so it has to live until the end of the
  // function.
  const std::optional<toml::table> root = Parse(text, fileName, report);
  if (!root) {
    load.error = report.Message();
    return load;
  }
  TableReader top(*root, "", report, {"schema",        "id",        "name",
                                      "revision",      "notice",    "host",
                                      "host_variable", "encoding",  "pacing",
                                      "no_results",    "blocked",   "probe",
                                      "max_parallel",  "max_pages", "max_answer_bytes",
                                      "headers",       "hosts",     "count",
                                      "results",       "title",     "address",
                                      "layouts"});
  SourceDefinition definition;
  ReadSchema(top);
  if (auto id = top.Text("id", true)) {
    if (!IsPlainName(*id)) {
      report.At(top.Where("id"), "id", "an id is lower-case letters, digits, \"_\" and \"-\"");
    } else if (*id != FileStem(fileName)) {
      report.At(top.Where("id"), "id", "the file of id \"" + *id + "\" is named " + *id + ".toml");
    }
    definition.id = *id;
  }
  if (auto name = top.Text("name", true)) definition.name = Gbk(*name);
  // The upper bound keeps the cast to int within range. The key is required, so the fallback value
  // occurs only in a load that fails.
  definition.revision = static_cast<int>(top.Integer("revision", true, 0, 1 << 30).value_or(1));
  if (auto notice = top.Text("notice", false)) definition.notice = Gbk(*notice);
  definition.host = ReadHost(top, "host", true);
  definition.hostVariable = ReadVariable(top, "host_variable");
  definition.encoding = ReadEncoding(top, "encoding", true);
  const std::optional<std::size_t> pacing = top.Choice("pacing", true, {"row", "page"});
  definition.pacing = pacing && *pacing == 1 ? Pacing::Page : Pacing::Row;
  definition.noResults = top.Texts("no_results");
  definition.blocked = top.Texts("blocked");
  if (auto probe = top.Text("probe", false)) definition.probe = Gbk(*probe);
  definition.maxParallel = static_cast<int>(
      top.Integer("max_parallel", false, 1, 16).value_or(SourceDefinition::kNoParallelCap));
  // 0 marks an absent max_pages; the file itself cannot give it, because the least allowed value
  // is 1.
  definition.maxPages = static_cast<int>(top.Integer("max_pages", false, 1, 100000).value_or(0));
  ReadHeaders(top, definition);
  definition.maxAnswerBytes = static_cast<std::size_t>(
      top.Integer("max_answer_bytes", false, kLeastAnswerLimit, kMostAnswerLimit)
          .value_or(static_cast<std::int64_t>(kDefaultMaxBodyBytes)));
  ReadHosts(top, definition);

  // Has to follow ReadHosts. The list is a copy, so one source's host names do not reach the
  // shared kRequestPlaceholders and the next load.
  std::vector<std::string> requestNames = kRequestPlaceholders;
  for (const NamedHost& host : definition.hosts) requestNames.push_back(host.name);
  ReadCount(top, definition, requestNames);
  ReadResults(top, definition, requestNames);
  ReadTitle(top, definition.layouts[0]);
  ReadAddress(top, definition);
  ReadLayouts(top, definition);

  // The single gate for all the readers above: whatever they filled in after a problem is dropped
  // here together with the rest of the definition.
  if (report.Failed()) {
    load.error = report.Message();
  } else {
    load.definition = std::move(definition);
  }
  return load;
}

namespace {

// A file of a schema, a revision and an array of tables `key`, each read by `readItem`
// (TableReader&, the items read before it) into an Item. Nothing when any of it is refused.
template <typename Item, typename ReadItem>
std::optional<std::vector<Item>> ReadTableList(std::string_view text, std::string_view fileName,
                                               std::string_view key, Reporter& report,
                                               int& revision,
                                               std::initializer_list<std::string_view> itemKeys,
                                               ReadItem readItem) {
  const std::optional<toml::table> root = Parse(text, fileName, report);
  if (!root) return std::nullopt;
  TableReader top(*root, "", report, {"schema", "revision", key});
  ReadSchema(top);
  // Written through the reference straight away, so the caller may see a revision even when the
  // list itself is refused.
  revision = static_cast<int>(top.Integer("revision", true, 0, 1 << 30).value_or(0));
  std::vector<Item> items;
  const std::vector<const toml::table*> tables = top.Tables(key);
  for (std::size_t i = 0; i < tables.size() && !report.Failed(); ++i) {
    TableReader reader(*tables[i], Indexed(key, i), report, itemKeys);
    // The new item is read before it is appended, so readItem sees just the earlier ones and
    // cannot take an item for its own duplicate. An item with a problem is appended too, but the
    // check below drops the whole list.
    items.push_back(readItem(reader, items));
  }
  if (report.Failed()) return std::nullopt;
  // A file without any item tables gives an empty list, which is different from the empty optional
  // of a refused file.
  return items;
}

// The item's caption (GBK); a repeated one is reported as `repeated`.
template <typename Item>
std::optional<std::string> ReadCaption(TableReader& reader, const std::vector<Item>& before,
                                       std::string_view repeated) {
  const std::optional<std::string> caption = reader.Text("caption", true);
  if (!caption) return std::nullopt;
  std::string gbk = Gbk(*caption);
  // Compared as GBK, because the captions of the earlier items are already stored converted.
  if (std::any_of(before.begin(), before.end(),
                  [&](const Item& other) { return other.caption == gbk; })) {
    reader.Report().At(reader.Where("caption"), reader.Path() + ".caption", repeated);
  }
  return gbk;
}

// Stricter than IsHostText: a port is refused through its colon, and so is a name made of dots
// alone, such as "..".
bool IsDomainName(std::string_view host) {
  return IsHostText(host) && host.find(':') == std::string_view::npos &&
         host.find_first_not_of('.') != std::string_view::npos;
}

}  // namespace

SitesLoad LoadSitesDefinition(std::string_view text, std::string_view fileName,
                              const std::vector<std::string>& knownCaptions) {
  SitesLoad load;
  Reporter report(fileName);
  load.sites = ReadTableList<SiteDefinition>(
      text, fileName, "site", report, load.revision, {"caption", "host", "dead", "alive"},
      [&](TableReader& reader, const std::vector<SiteDefinition>& before) {
        SiteDefinition site;
        const std::optional<std::string> caption =
            ReadCaption(reader, before, "the site is listed twice");
        // An empty list of known captions turns this check off. Otherwise the captions in it must
        // be GBK, as the one just read is.
        if (caption && !knownCaptions.empty() &&
            std::find(knownCaptions.begin(), knownCaptions.end(), *caption) ==
                knownCaptions.end()) {
          reader.Report().At(reader.Where("caption"), reader.Path() + ".caption",
                             "no radio box has this caption");
        }
        // The empty caption is a filler for a missing one; that has been reported, so the list
        // containing it is not returned.
        site.caption = caption.value_or("");
        site.host = ReadHost(reader, "host", true);
        site.dead = reader.Texts("dead");
        site.alive = reader.Texts("alive");
        return site;
      });
  // Copied without a check, since the message is empty exactly when the list was accepted.
  load.error = report.Message();
  return load;
}

DrivesLoad LoadDrivesDefinition(std::string_view text, std::string_view fileName) {
  DrivesLoad load;
  Reporter report(fileName);
  load.drives = ReadTableList<DriveDefinition>(
      text, fileName, "drive", report, load.revision, {"caption", "hosts"},
      [](TableReader& reader, const std::vector<DriveDefinition>& before) {
        DriveDefinition drive;
        drive.caption = ReadCaption(reader, before, "the drive is listed twice").value_or("");
        // Asked for here because Texts treats "hosts" as optional and would return an empty list
        // without reporting the key as missing.
        if (reader.Node("hosts", true) == nullptr) return drive;
        drive.hosts = reader.Texts("hosts");
        // all_of accepts an empty list, so emptiness is tested on its own. A list with an item
        // that is not a string also arrives empty, but Texts has reported it and that message
        // stays.
        if (drive.hosts.empty() ||
            !std::all_of(drive.hosts.begin(), drive.hosts.end(), IsDomainName)) {
          reader.Report().At(reader.Where("hosts"), reader.Path() + ".hosts",
                             "a drive's hosts are one or more names of letters, digits, \".\" "
                             "and \"-\", without a port");
        }
        return drive;
      });
  load.error = report.Message();
  return load;
}

}  // namespace brisca
