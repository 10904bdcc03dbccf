/*
 * Parses a GBK page into a libxml2 tree once, in the constructor, and then answers XPath queries
 * on it. Page and paths are turned into UTF-8 on the way in; results are cleaned in UTF-8 and
 * turned back into GBK on the way out. Text and Entries share one XPath context and move its node,
 * so calls on the same page must not overlap. A page that gave no document leaves that context
 * null, which both methods test first.
 */
#include "providers/html_page.h"

#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <climits>
#include <mutex>

#include "providers/html_text.h"
#include "providers/template_address.h"
#include "text/encodings.h"

namespace brisca {

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
struct ContextFree {
  void operator()(xmlXPathContext* context) const noexcept { xmlXPathFreeContext(context); }
};
struct PathFree {
  void operator()(xmlXPathCompExpr* path) const noexcept { xmlXPathFreeCompExpr(path); }
};
struct ObjectFree {
  void operator()(xmlXPathObject* object) const noexcept { xmlXPathFreeObject(object); }
};
// Strings that libxml2 hands to its caller go back through xmlFree, the library's own release
// function, not through delete.
struct CharsFree {
  void operator()(xmlChar* text) const noexcept { xmlFree(text); }
};
using PathOwner = std::unique_ptr<xmlXPathCompExpr, PathFree>;
using ObjectOwner = std::unique_ptr<xmlXPathObject, ObjectFree>;
using CharsOwner = std::unique_ptr<xmlChar, CharsFree>;

void Quiet(void*, const char*, ...) {}
void QuietStructured(void*, xmlError*) {}

// libxml2 is set up once per process; its error handlers are per thread, so every thread
// that parses silences them before it does.
void PrepareLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  xmlSetGenericErrorFunc(nullptr, Quiet);
  xmlSetStructuredErrorFunc(nullptr, QuietStructured);
}

PathOwner Compile(std::string_view path) {
  if (path.empty()) return nullptr;
  const std::string utf8 = AnsiToUtf8(path);
  return PathOwner(xmlXPathCompile(reinterpret_cast<const xmlChar*>(utf8.c_str())));
}

const char* Chars(const xmlChar* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The blanks of parsed text collapsed, no-break and thin spaces among them (UTF-8).
std::string CleanUtf8(std::string_view text) {
  std::string spaced;
  spaced.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\xC2\xA0")) {  // U+00A0
      spaced.push_back(' ');
      // One more than the loop's own step, so both bytes of the character are passed.
      at += 1;
    } else if (rest.starts_with("\xE2\x80\x89") || rest.starts_with("\xE2\x80\xAF") ||
               rest.starts_with("\xE2\x80\x87")) {  // U+2009, U+202F, U+2007
      spaced.push_back(' ');
      at += 2;
    } else {
      spaced.push_back(text[at]);
    }
  }
  return CollapseBlanks(spaced);
}

// The text of what `path` gives at the context's node (UTF-8); nullopt for nothing.
std::optional<std::string> Evaluate(xmlXPathCompExpr* path, xmlXPathContext* context) {
  if (path == nullptr) return std::nullopt;
  const ObjectOwner result(xmlXPathCompiledEval(path, context));
  if (!result) return std::nullopt;
  if (result->type == XPATH_NODESET) {
    const xmlNodeSet* nodes = result->nodesetval;
    if (nodes == nullptr || nodes->nodeNr == 0) return std::nullopt;
    const CharsOwner content(xmlNodeGetContent(nodes->nodeTab[0]));
    return std::string(Chars(content.get()));
  }
  // Numbers, booleans and strings land here: count(//a) on a page with three links gives "3". An
  // empty string is still a result, so string(//a) without any link gives "" and not nullopt.
  const CharsOwner text(xmlXPathCastToString(result.get()));
  return std::string(Chars(text.get()));
}

}  // namespace

// `context` points into `doc`, so it is declared after it and therefore destroyed before it.
struct HtmlPage::Document {
  std::unique_ptr<xmlDoc, DocFree> doc;
  std::unique_ptr<xmlXPathContext, ContextFree> context;
};

bool PathCompiles(std::string_view path) {
  PrepareLibxml();
  return Compile(path) != nullptr;
}

HtmlPage::HtmlPage(std::string_view page, std::string address)
    : document_(std::make_unique<Document>()), address_(std::move(address)) {
  PrepareLibxml();
  const std::string utf8 = AnsiToUtf8(page);
  // htmlReadMemory takes the length as an int, so a longer text could not be passed on whole.
  if (utf8.empty() || utf8.size() > INT_MAX) return;
  // With NOIMPLIED the parser adds no html or body element of its own, so a path starting at
  // /html/body needs a page that writes both tags.
  constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                           HTML_PARSE_NOWARNING | HTML_PARSE_NOIMPLIED | HTML_PARSE_COMPACT |
                           HTML_PARSE_IGNORE_ENC;
  document_->doc.reset(
      htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kOptions));
  if (document_->doc) document_->context.reset(xmlXPathNewContext(document_->doc.get()));
}

// Defined here, where Document is a complete type, because unique_ptr needs that to delete it.
HtmlPage::~HtmlPage() = default;

std::optional<std::string> HtmlPage::Text(std::string_view path) {
  if (!document_->context) return std::nullopt;
  // The error handlers set in the constructor hold for its thread alone, and this call may come
  // from another.
  PrepareLibxml();
  const PathOwner compiled = Compile(path);
  document_->context->node = nullptr;
  const std::optional<std::string> text = Evaluate(compiled.get(), document_->context.get());
  if (!text) return std::nullopt;
  return Utf8ToAnsi(CleanUtf8(*text));
}

EntryRead HtmlPage::Entries(const EntryPaths& paths) {
  EntryRead read;
  xmlXPathContext* context = document_->context.get();
  if (context == nullptr) return read;
  PrepareLibxml();
  const PathOwner container = Compile(paths.container);
  if (!container) return read;
  context->node = nullptr;
  const ObjectOwner found(xmlXPathCompiledEval(container.get(), context));
  // A container that makes a number or a string, such as count(//li), has no nodes to walk and
  // gives no entries.
  if (!found || found->type != XPATH_NODESET || found->nodesetval == nullptr) return read;
  // The field paths are compiled once for all entries; one that is empty or does not compile is
  // null, and `field` then gives an empty string.
  const PathOwner title = Compile(paths.title);
  const PathOwner link = Compile(paths.link);
  const PathOwner size = Compile(paths.size);
  const PathOwner date = Compile(paths.date);
  const PathOwner code = Compile(paths.code);
  const xmlNodeSet* nodes = found->nodesetval;
  read.entries.reserve(static_cast<std::size_t>(nodes->nodeNr));
  const auto field = [&](xmlXPathCompExpr* path) {
    const std::optional<std::string> text = Evaluate(path, context);
    return text ? Utf8ToAnsi(CleanUtf8(*text)) : std::string();
  };
  for (int i = 0; i < nodes->nodeNr; ++i) {
    // Each field is read with the entry's own node as the context, so that an entry lacking
    // one leaves it empty instead of taking the next entry's.
    context->node = nodes->nodeTab[i];
    PageEntry entry;
    entry.markup = false;
    // A field path must be relative to stay inside the entry: ".//a/@href" reads the entry's own
    // link, while "//a/@href" starts at the root and would give every entry the page's first one.
    entry.title = field(title.get());
    entry.link = field(link.get());
    entry.size = field(size.get());
    entry.date = field(date.get());
    entry.code = field(code.get());
    // Resolved before the counting below, so withLink counts what LinkAsItStands leaves.
    entry.link = LinkAsItStands(entry.link, address_);
    read.withTitle += entry.title.empty() ? 0 : 1;
    read.withLink += entry.link.empty() ? 0 : 1;
    read.entries.push_back(std::move(entry));
  }
  context->node = nullptr;
  return read;
}

}  // namespace brisca
