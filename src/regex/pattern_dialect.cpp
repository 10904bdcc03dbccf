#include "regex/pattern_dialect.h"

#include <cstring>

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

}  // namespace

std::string ToEngineSyntax(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 8);
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      const char escaped = pattern[++i];
      if (escaped == 'v') {
        out += "\\x0B";
      } else if (IsLetter(escaped) && (!KeepsItsMeaning(escaped) || (inClass && escaped == 'B'))) {
        out += escaped;
      } else {
        out += c;
        out += escaped;
      }
      continue;
    }
    if (inClass) {
      if (c == '[') {
        out += "\\[";
        continue;
      }
      // The first "]" closes the class, also right after "[" or "[^": the dialect's "[]" and
      // "[^]", which the engine is told to allow.
      if (c == ']') inClass = false;
    } else if (c == '[') {
      inClass = true;
    }
    out += c;
  }
  return out;
}

}  // namespace brisca::regex
