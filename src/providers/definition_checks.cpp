/*
 * Holds the rules that single texts of a definition must pass, as functions that share no state.
 * TemplateProblem answers with a message, empty for a good text; TemplatePlaceholders only lists
 * names; the others answer yes or no.
 */
#include "providers/definition_checks.h"

#include <algorithm>

#include "regex/regex_matcher.h"

namespace brisca {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// `prefix` must already be lower case, since only `text` is folded.
bool StartsWithInsensitive(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> TemplatePlaceholders(std::string_view text) {
  std::vector<std::string> names;
  // The search resumes one byte after each "{", so "{a{b}" gives "a{b" and then "b".
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const std::size_t end = text.find('}', at);
    if (end == std::string_view::npos) break;
    names.emplace_back(text.substr(at + 1, end - at - 1));
  }
  return names;
}

std::string TemplateProblem(std::string_view text, const std::vector<std::string>& known,
                            bool fetched) {
  if (fetched && !StartsWithInsensitive(text, "http://") &&
      !StartsWithInsensitive(text, "https://")) {
    return "the address must start with http:// or https://";
  }
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    // The message counts bytes from 1: in "x{}" the "{" has index 1 and is reported at byte 2.
    if (end == at + 1 || end >= text.size() || text[end] != '}') {
      return "a \"{\" that opens no placeholder at byte " + std::to_string(at + 1);
    }
    const std::string name(text.substr(at + 1, end - at - 1));
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return "unknown placeholder {" + name + "}";
    }
  }
  return {};
}

bool PatternCompiles(std::string_view pattern) {
  // Running the pattern on an empty text makes the matcher compile it; the result of Execute is
  // the verdict.
  RegexMatcher matcher;
  return matcher.Execute(pattern, "");
}

bool IsPlainName(std::string_view name) {
  // Emptiness is tested first because front() needs a character.
  if (name.empty() || name.size() > 64 || name.front() < 'a' || name.front() > 'z') return false;
  return std::all_of(name.begin(), name.end(), IsNameCharacter);
}

bool IsHostText(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ':';
  });
}

}  // namespace brisca
