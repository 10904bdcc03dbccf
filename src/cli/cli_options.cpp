/*
 * Turns the command line into an Options value or one error text. ParseOptions first walks the
 * arguments, setting plain flags at once and keeping most values as raw text; after the loop the
 * small Parse helpers check those texts and write them into the options. The first problem found
 * ends the parsing through Refuse. Source ids are checked against the registry. Rules that join
 * several options come last, when all of them are known.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <array>

#include "providers/source_registry.h"

namespace brisca::cli {

namespace {

// Plain text that nothing ties to the code: the ranges 1 to 16 and the option names are repeated
// in ParseParallel and ParseOptions, so a change there has to be made here by hand as well.
constexpr std::string_view kUsage =
    "Usage: brisca-cli [--source web|share|bt1|bt2] [--site SITE] [--encoding utf-8|gbk]\n"
    "                  [--format tsv|json] [--export-all DIR] [--export-each DIR]\n"
    "                  [--parallel N] [--proxy none|system|HOST:PORT]\n"
    "                  [--check-links] [--alive-only] [--link-timeout SECONDS]\n"
    "                  [--diagnose] [--verbose] [--save-pages DIR] KEYWORD\n"
    "       brisca-cli --list-sources | --print-source ID | --check-sources | --help\n"
    "       brisca-cli --version\n"
    "\n"
    "Searches one source for KEYWORD and prints one line per result as it arrives:\n"
    "number<TAB>title<TAB>address, or one JSON object per line with --format json.\n"
    "\n"
    "  --source web     搜索引擎1: a web search restricted to the cloud-drive site (default)\n"
    "  --source share   搜索引擎2: a share-search site, resolved to cloud-disk share links\n"
    "  --source bt1     BT种子1: torrent index A, magnet links from the detail pages\n"
    "  --source bt2     BT种子2: torrent index B, magnet links from the result pages\n"
    "  --source ID      any other source defined in the user's folder (--list-sources)\n"
    "  --source all     every loaded source side by side; or a comma list (web,bt1):\n"
    "                   duplicates folded, a fourth column with the source's id\n"
    "  --site SITE      the cloud-drive site for --source web: a caption such as 百度网盘\n"
    "                   or a bare host such as pan.baidu.com (default pan.baidu.com)\n"
    "  --encoding ENC   encoding of KEYWORD, SITE and everything printed: utf-8 (default)\n"
    "                   or gbk\n"
    "  --format FMT     tsv (default) or json\n"
    "  --export-all DIR after the search, write all results into one file in DIR\n"
    "  --export-each DIR after the search, write one file per result into DIR\n"
    "  --parallel N     requests in flight per site, 1 to 16 (default 4); 1 makes them one\n"
    "                   at a time, each page followed by its rows' requests\n"
    "  --proxy P        send every request (HTTP and HTTPS) through the proxy HOST:PORT,\n"
    "                   or the system's (http_proxy, https_proxy, no_proxy), or none;\n"
    "                   default: the window's saved setting, else none (direct)\n"
    "  --check-links    check each cloud-drive share link: a last column alive, dead,\n"
    "                   unknown, or - for rows that are no share link\n"
    "  --alive-only     print only rows whose link is not dead (implies --check-links)\n"
    "  --link-timeout SECONDS  how long a link check waits for its answer (default 20)\n"
    "  --list-sources   list the loaded source definitions and the refused files\n"
    "  --print-source ID  print the definition of ID (or \"sites\") as TOML, to copy into\n"
    "                   the user's folder and edit (see docs/sources.md)\n"
    "  --diagnose       print what the search did instead of rows: each request, the\n"
    "                   markers found and missing, entries and rows per page, and last\n"
    "                   \"verdict: CODE\" with a sentence; exit 0 OK, 1 NO_RESULTS, 4 other\n"
    "  --verbose        also print each step of the search on standard error\n"
    "  --save-pages DIR write every page the search received into DIR, numbered, with\n"
    "                   each page's address and status in DIR/pages.tsv\n"
    "  --check-sources  run every loaded source once with its probe keyword and print\n"
    "                   one line per source: id, verdict, rows, time\n"
    "  --help           print this text\n"
    "  --version        print the version\n"
    "\n"
    "Progress and the final summary go to standard error; a search without results says\n"
    "why just before the summary. Exit status: 0 results found, 1 no results, 2 bad\n"
    "command line or no keyword, 3 export or --save-pages failed, 4 (--diagnose,\n"
    "--check-sources) the source failed, 130 stopped by a second interrupt (the first one\n"
    "stops the search after its current page; with --check-links the checks under way are\n"
    "given up, their rows printed as unknown).\n"
    "With several sources each source's summary is prefixed by [ID] and the last line is\n"
    "共 N 个结果，合并重复 D 个丨web N1丨… (rows printed, rows folded, rows each source found).\n";

// Kept apart from kUsage and handed out by HostHelpText; the leading line break sets it off as a
// paragraph when it is printed after another text.
constexpr std::string_view kHostHelp =
    "\n"
    "Each source's site can be moved with a variable holding host[:port] (a leading\n"
    "http:// or https:// and one trailing / are taken off; a value with a path, a query or\n"
    "user info is refused before any request):\n"
    "  BRISCA_WEB_SEARCH_HOST    web (搜索引擎1), default cn.bing.com\n"
    "  BRISCA_SHARE_SEARCH_HOST  share (搜索引擎2), no built-in site\n"
    "  BRISCA_CLOUD_DISK_HOST    share's cloud-disk share links, default pan.baidu.com\n"
    "  BRISCA_TORRENT_A_HOST     bt1 (BT种子1), no built-in site\n"
    "  BRISCA_TORRENT_B_HOST     bt2 (BT种子2), no built-in site\n"
    "  BRISCA_SOURCES_DIR        the user's sources folder (definition files that replace or\n"
    "                            add sources)\n"
    "Below a variable comes the host saved in the window (关于软件), in the settings file\n"
    "settings.conf beside the sources folder, which also holds the saved proxy.\n";

// The id is stored before the lookup, so after a false return options.sourceId holds an unknown
// id. The caller must refuse the command line then. ParseSourceList also uses this for a list that
// comes down to one id.
bool ParseSource(std::string_view text, Options& options) {
  options.sourceId = std::string(text);
  return Sources().Find(text) != nullptr;
}

// Only the listed spellings count, so "Utf-8" is refused. On false `encoding` is left as it was.
bool ParseEncoding(std::string_view text, OutputEncoding& encoding) {
  if (text == "utf-8" || text == "utf8" || text == "UTF-8") {
    encoding = OutputEncoding::Utf8;
    return true;
  }
  if (text == "gbk" || text == "GBK") {
    encoding = OutputEncoding::Gbk;
    return true;
  }
  return false;
}

bool ParseFormat(std::string_view text, RowFormat& format) {
  if (text == "tsv") {
    format = RowFormat::Tsv;
    return true;
  }
  if (text == "json") {
    format = RowFormat::Json;
    return true;
  }
  return false;
}

// --parallel: a whole number from 1 to 16, nothing else.
bool ParseParallel(std::string_view text, int& parallel) {
  // Two characters at most keep the sum below 100, so it cannot overflow. "04" is taken as 4,
  // while "004" is refused for its length.
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The limits belong to HostLimiter, but the refusal text in ParseOptions spells them out as 1 to
  // 16. `parallel` is written only after this check.
  if (value < HostLimiter::kMinLimit || value > HostLimiter::kMaxLimit) return false;
  parallel = value;
  return true;
}

// The diagnostic options, a block of their own: true when `args[i]` is one of them (and
// `i` moved past its value). `error` is set for --save-pages without a folder.
bool ParseDiagnosticOption(std::span<const std::string> args, size_t& i, Options& options,
                           std::string& error) {
  const std::string& arg = args[i];
  if (arg == "--diagnose") {
    options.diagnose = true;
  } else if (arg == "--verbose") {
    options.verbose = true;
  } else if (arg == "--check-sources") {
    options.checkSources = true;
  } else if (arg.rfind("--save-pages=", 0) == 0) {
    options.savePagesDir = arg.substr(std::string_view("--save-pages=").size());
  } else if (arg == "--save-pages") {
    // Returning true with an error tells the caller that the option was recognized; false would
    // let the argument fall through and be reported as an unknown option.
    if (i + 1 >= args.size()) {
      error = "option --save-pages needs a value";
      return true;
    }
    // `i` is the caller's loop index, so moving it here keeps the folder from being read again as
    // the keyword.
    options.savePagesDir = args[++i];
  } else {
    return false;
  }
  // Catches both "--save-pages=" and an empty argument after --save-pages: each leaves the
  // optional set but its text empty.
  if (options.savePagesDir && options.savePagesDir->empty()) error = "--save-pages needs a folder";
  return true;
}

// Several sources: "all", or ids separated by commas.
bool IsSourceList(std::string_view text) {
  // One comma is enough to make a list, so "web," goes through ParseSourceList and ends there as a
  // run of web alone.
  return text == "all" || text.find(',') != std::string_view::npos;
}

// The ids of a list into options.sourceIds in the registry's order, each once (a list of one
// id is a single-source run). Returns the first unknown id, empty when all are known.
std::string ParseSourceList(std::string_view text, Options& options) {
  std::vector<std::string> typed;
  // `start <= text.size()` together with the step past the comma ends the loop: in "web,,bt1" the
  // ids start at 0, 4 and 5, the empty one at 4 is skipped, and start becomes 9, past the size of
  // 8. For "all" the loop does not run and `typed` stays empty.
  for (size_t start = 0; text != "all" && start <= text.size();) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view id = text.substr(start, comma - start);
    if (!id.empty()) typed.emplace_back(id);
    start = comma + 1;
  }
  for (const std::string& id : typed) {
    // All typed ids are checked before the options are touched, so an unknown one leaves them
    // unchanged.
    if (Sources().Find(id) == nullptr) return id;
  }
  // A list of nothing but commas names no source; its own text is returned as the unknown id,
  // since an empty return means success.
  if (typed.empty() && text != "all") return std::string(text);
  std::vector<std::string> ids;
  // Walking the registry rather than `typed` gives its order and drops repeats: "bt1,bt1" yields
  // bt1 once.
  for (const LoadedSource& loaded : Sources().Loaded()) {
    const std::string& id = loaded.definition.id;
    if (text == "all" || std::find(typed.begin(), typed.end(), id) != typed.end()) {
      ids.push_back(id);
    }
  }
  // A single id, also from "web,web" or from "all" with one source loaded, leaves sourceIds empty.
  // With more ids sourceId holds the text as typed, such as "web,bt1", which is no id to look up.
  if (ids.size() == 1) {
    ParseSource(ids.front(), options);
  } else {
    options.sourceIds = std::move(ids);
    options.sourceId = std::string(text);
  }
  return {};
}

bool ParseLinkFlag(std::string_view arg, Options& options) {
  if (arg == "--check-links") {
    options.checkLinks = true;
    return true;
  }
  if (arg == "--alive-only") {
    options.aliveOnly = true;
    // Dead links can be left out only once they have been checked, so this flag turns the check on
    // whatever the order of the two options.
    options.checkLinks = true;
    return true;
  }
  return false;
}

bool ParseLinkTimeout(std::string_view text, Options& options) {
  if (text.empty() || text.size() > 3) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // std::stoi cannot throw here: the text is one to three digits, so the value is at most 999.
  // Zero and values over 600 are refused next.
  const int seconds = std::stoi(std::string(text));
  if (seconds < 1 || seconds > 600) return false;
  options.linkTimeoutSeconds = seconds;
  return true;
}

// Takes the result by value, so callers move theirs in and must return at once; their `options`
// reference then points into a moved-from object. The options read so far stay in the returned
// value beside the error.
ParsedOptions Refuse(ParsedOptions parsed, std::string why) {
  parsed.error = std::move(why);
  return parsed;
}

}  // namespace

// A missing keyword is not refused here: options.keyword just stays unset, and the caller has to
// decide whether the chosen mode needs one. --help does not end the parsing either, so an unknown
// option after it is still an error.
ParsedOptions ParseOptions(std::span<const std::string> args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  std::optional<std::string> source, encoding, format, site, exportAll, exportEach, printSource,
      linkTimeout;
  std::optional<std::string> parallel, proxy;
  // Ties an option name to the local optional that receives its raw text. An option given twice
  // overwrites the first text, so the last one counts, and only that one is checked after the
  // loop.
  struct Named {
    std::string_view name;
    std::optional<std::string>* value;
  };
  const std::array<Named, 9> valueOptions{{
      {"--source", &source},
      {"--site", &site},
      {"--encoding", &encoding},
      {"--format", &format},
      {"--export-all", &exportAll},
      {"--export-each", &exportEach},
      {"--print-source", &printSource},
      {"--link-timeout", &linkTimeout},
      {"--proxy", &proxy},
  }};

  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as the keyword, not as options. After "--" everything
    // does, so a keyword such as "-x" can be given as "-- -x".
    const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!looksLikeOption) {
      if (options.keyword) return Refuse(std::move(parsed), "more than one KEYWORD given");
      options.keyword = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--list-sources") {
      options.listSources = true;
      continue;
    }
    std::string diagnosticError;
    // Runs before the split at '=' below because it handles the "--save-pages=" form itself.
    if (ParseDiagnosticOption(args, i, options, diagnosticError)) {
      if (!diagnosticError.empty()) return Refuse(std::move(parsed), diagnosticError);
      continue;
    }
    if (ParseLinkFlag(arg, options)) continue;
    // Without '=' `equals` is npos and substr keeps the whole argument as the name. Only the first
    // '=' splits, so "--site=a=b" gives the name --site and the value "a=b". The name is a view
    // into args[i] and stays valid when `i` moves on.
    const size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    if (name == "--parallel") {
      // Its own block: the value is checked after the loop, as the others' are.
      if (equals != std::string::npos) {
        parallel = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        parallel = args[++i];
      } else {
        return Refuse(std::move(parsed), "option --parallel needs a value");
      }
      continue;
    }
    const Named* named = nullptr;
    for (const Named& candidate : valueOptions) {
      if (candidate.name == name) named = &candidate;
    }
    if (named == nullptr) return Refuse(std::move(parsed), "unknown option " + std::string(name));
    // The next argument is taken as the value whatever it looks like: in "--site --format" the
    // site becomes "--format".
    if (equals != std::string::npos) {
      *named->value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *named->value = args[++i];
    } else {
      return Refuse(std::move(parsed), "option " + std::string(name) + " needs a value");
    }
  }

  // Lists must be tried first, because ParseSource would look up "all" or "web,bt1" as one id. The
  // checks from here on run in a fixed order, so with several bad values the order here, not the
  // typed one, decides which is reported.
  if (source && IsSourceList(*source)) {
    if (const std::string bad = ParseSourceList(*source, options); !bad.empty()) {
      return Refuse(std::move(parsed), "unknown source " + bad);
    }
  } else if (source && !ParseSource(*source, options)) {
    return Refuse(std::move(parsed), "unknown source " + *source);
  }
  if (linkTimeout && !ParseLinkTimeout(*linkTimeout, options)) {
    return Refuse(std::move(parsed), "--link-timeout needs 1 to 600 seconds: " + *linkTimeout);
  }
  if (encoding && !ParseEncoding(*encoding, options.encoding)) {
    return Refuse(std::move(parsed), "unknown encoding " + *encoding);
  }
  if (format && !ParseFormat(*format, options.format)) {
    return Refuse(std::move(parsed), "unknown format " + *format);
  }
  if (exportAll && exportAll->empty())
    return Refuse(std::move(parsed), "--export-all needs a folder");
  if (exportEach && exportEach->empty()) {
    return Refuse(std::move(parsed), "--export-each needs a folder");
  }
  if (parallel && !ParseParallel(*parallel, options.parallel)) {
    return Refuse(std::move(parsed), "--parallel must be a number from 1 to 16: " + *parallel);
  }
  if (proxy) {
    // An unset options.proxy means that the option was not given, which ProxyOfRun relies on to
    // fall back to the saved setting.
    options.proxy = ParseProxyChoice(*proxy);
    if (!options.proxy) {
      return Refuse(std::move(parsed), "--proxy takes none, system or HOST:PORT: " + *proxy);
    }
  }
  // Assigned only when given, so that the value Options starts with survives. The id for
  // --print-source is passed on unchecked.
  if (site) options.site = *site;
  options.printSource = printSource;
  options.exportAllDir = exportAll;
  options.exportEachDir = exportEach;
  // A run's trace belongs to one source; the merged printing keeps none.
  if ((options.diagnose || options.verbose || options.savePagesDir) && IsMergedRun(options)) {
    return Refuse(std::move(parsed),
                  "--diagnose, --verbose and --save-pages take one source, without --check-links");
  }
  return parsed;
}

ProxyRoute ProxyOfRun(const Options& options) {
  // A choice typed on the command line wins over the saved one; the settings are read only when
  // there is none.
  return RouteOf(options.proxy ? *options.proxy : CurrentSettings()->proxy);
}

// The view points at a constant that lives as long as the program, so callers may keep it.
std::string_view UsageText() {
  return kUsage;
}

std::string_view HostHelpText() {
  return kHostHelp;
}

}  // namespace brisca::cli
