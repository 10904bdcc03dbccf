#include "regex/pattern_dialect.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "regex/engine_text.h"

namespace brisca::regex {
namespace {

// Letters the dialect gives a meaning after a backslash, PCRE2 the same one: the classes,
// the boundaries, the control characters, \cX, \xHH and \uHHHH (PCRE2_ALT_BSUX). \v is
// handled on its own.
bool KeepsItsMeaning(char letter) {
  return std::strchr("bBdDwWsSfnrtcxu", letter) != nullptr;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The spaces \s takes besides PCRE2's own (tab, LF, VT, FF, CR, space): U+3000, the full-width
// space of Chinese text, as the real character and as the private unit of its GBK bytes A1 A1.
// A pattern reaches the engine in one of the two forms, and a subject in the same one.
static_assert(PrivateUnitOf(0xA1, 0xA1) == 0xFA1A1);
constexpr std::string_view kFullWidthSpaces = "\\N{U+3000}\\N{U+FA1A1}";

// Where a multiline "$" meets: before a CR LF, before an LF that no CR precedes, at the end.
constexpr std::string_view kLineEnd = "(?:(?=\\r\\n)|(?<!\\r)(?=\\n)|\\z)";

// A class as it is read: its items already rewritten, and whether it held \S.
struct OpenClass {
  bool negated = false;
  bool nonSpaces = false;
  std::string items;
};

// A class with \S becomes a group, since a class cannot take a character out of \S: the
// characters \S takes without the full-width space, or the class's other items; negated, the
// spaces that are none of those items.
void CloseClass(const OpenClass& open, std::string& out) {
  if (!open.nonSpaces) {
    out += open.negated ? "[^" : "[";
    out += open.items;
    out += ']';
  } else if (open.negated) {
    out += "(?:(?![";
    out += open.items;
    out += "])[\\s";
    out += kFullWidthSpaces;
    out += "])";
  } else {
    out += "(?:[^\\s";
    out += kFullWidthSpaces;
    out += "]|[";
    out += open.items;
    out += "])";
  }
}

}  // namespace

std::string ToEngineSyntax(std::string_view pattern, bool multiline) {
  std::string out;
  out.reserve(pattern.size() + 8);
  std::optional<OpenClass> open;  // inside a class
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::string& to = open ? open->items : out;
    if (c == '\\' && i + 1 < pattern.size()) {
      const char escaped = pattern[++i];
      if (escaped == 'v') {
        to += "\\x0B";
      } else if (escaped == 's') {
        // Inside a class between two \s, so that a "-" before or after it is refused as before.
        to += open ? "\\s" : "[\\s";
        to += kFullWidthSpaces;
        to += open ? "\\s" : "]";
      } else if (escaped == 'S') {
        if (open) {
          open->nonSpaces = true;
        } else {
          to += "[^\\s";
          to += kFullWidthSpaces;
          to += ']';
        }
      } else if (IsLetter(escaped) && (!KeepsItsMeaning(escaped) || (open && escaped == 'B'))) {
        to += escaped;
      } else {
        to += c;
        to += escaped;
      }
      continue;
    }
    if (open) {
      // The first "]" closes the class, also right after "[" or "[^": the dialect's "[]" and
      // "[^]", which the engine is told to allow.
      if (c == ']') {
        CloseClass(*open, out);
        open.reset();
      } else {
        to += c == '[' ? "\\[" : std::string(1, c);
      }
    } else if (c == '[') {
      open.emplace();
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') {
        open->negated = true;
        ++i;
      }
    } else if (c == '$' && multiline) {
      out += kLineEnd;
    } else {
      out += c;
    }
  }
  // A class left open: as written, for the engine to refuse.
  if (open) out += (open->negated ? "[^" : "[") + open->items;
  return out;
}

}  // namespace brisca::regex
