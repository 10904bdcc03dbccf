/*
 * Builds the replaced text in one pass over the subject: stretches between matches are copied as
 * they are, and for each match the replacement is scanned for "$" and expanded with that match's
 * offsets. Each reference reports how many of its bytes it used, which is how the scan moves on.
 */
#include "regex/replacement.h"

namespace brisca::regex {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Expands the "$" reference at the start of `rest` into `out`; returns the bytes it used.
std::size_t AppendReference(std::string& out, std::string_view rest, std::string_view subject,
                            std::span<const std::size_t> offsets, std::size_t groupCount) {
  if (rest.size() < 2) {
    out += '$';
    return 1;
  }
  const std::size_t matchBegin = offsets[0];
  const std::size_t matchEnd = offsets[1];
  switch (rest[1]) {
    case '$':
      out += '$';
      return 2;
    case '&':
      out += subject.substr(matchBegin, matchEnd - matchBegin);
      return 2;
    case '`':
      // Cut from the original subject, so replacements made for earlier matches do not show here.
      out += subject.substr(0, matchBegin);
      return 2;
    case '\'':
      out += subject.substr(matchEnd);
      return 2;
    default:
      break;
  }
  if (!IsDigit(rest[1])) {
    out += '$';
    return 1;
  }
  // Two digits name a group only when that group exists; otherwise the reference is one digit
  // and the second digit is literal text. $0 and $00 are no references.
  std::size_t digits = 1;
  std::size_t group = static_cast<std::size_t>(rest[1] - '0');
  if (rest.size() > 2 && IsDigit(rest[2])) {
    // With 12 groups "$12" is group 12. With 3 groups it is group 1, and the "2" is left for the
    // caller to copy as text.
    const std::size_t twoDigitGroup = group * 10 + static_cast<std::size_t>(rest[2] - '0');
    if (twoDigitGroup <= groupCount) {
      digits = 2;
      group = twoDigitGroup;
    }
  }
  if (group < 1 || group > groupCount) {
    out += rest.substr(0, 1 + digits);
    return 1 + digits;
  }
  out += GroupText(subject, offsets, group);
  return 1 + digits;
}

void AppendExpanded(std::string& out, std::string_view replacement, std::string_view subject,
                    std::span<const std::size_t> offsets, std::size_t groupCount) {
  std::size_t at = 0;
  while (at < replacement.size()) {
    const std::size_t dollar = replacement.find('$', at);
    if (dollar == std::string_view::npos) {
      out += replacement.substr(at);
      return;
    }
    out += replacement.substr(at, dollar - at);
    // The scan resumes behind the reference, so a "$" within inserted text is not expanded again.
    at = dollar + AppendReference(out, replacement.substr(dollar), subject, offsets, groupCount);
  }
}

}  // namespace

std::string ReplaceMatches(std::string_view subject, const MatchList& matches,
                           std::string_view replacement) {
  std::string out;
  out.reserve(subject.size());
  std::size_t copiedUpTo = 0;
  for (std::size_t i = 0; i < matches.Count(); ++i) {
    const auto offsets = matches.Offsets(i);
    // Needs matches in ascending order without overlap, or the unsigned length would wrap. An
    // empty match at 1 in "ab" copies "a" and leaves "b" for later.
    out += subject.substr(copiedUpTo, offsets[0] - copiedUpTo);
    AppendExpanded(out, replacement, subject, offsets, matches.GroupCount());
    copiedUpTo = offsets[1];
  }
  out += subject.substr(copiedUpTo);
  return out;
}

}  // namespace brisca::regex
