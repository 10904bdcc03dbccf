#include "regex/regex_matcher.h"

#include <algorithm>

#include "regex/match_list.h"
#include "regex/pattern_engine.h"
#include "regex/replacement.h"
#include "text/encodings.h"
#include "text/text_search.h"

namespace brisca {
namespace {

// A text of the program ends at its first zero byte.
std::string_view AsText(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII reads the same in both encodings, which spares the converter for most link texts.
std::string ToGbk(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToAnsi(utf8);
}
std::string ToUtf8(std::string_view gbk) {
  return IsAscii(gbk) ? std::string(gbk) : AnsiToUtf8(gbk);
}

}  // namespace

struct RegexMatcher::State {
  bool executed = false;       // an Execute has run, so there is a pattern
  bool hasMatches = false;     // the last Execute compiled and matched without failing
  bool caseSensitive = false;  // of the last Execute: the byte-position search uses it too
  std::string pattern;         // GBK, as given
  std::string subject;         // GBK copy of the last subject
  std::string subjectUtf8;     // what the engine matched; the match offsets point into it
  regex::MatchList matches;
  regex::PatternEngine engine;
};

// Construction and destruction do no apartment work: there is no COM on this platform, and
// every engine handle is owned (and freed) by the state.
RegexMatcher::RegexMatcher() : state_(std::make_unique<State>()) {}
RegexMatcher::~RegexMatcher() = default;
RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;

bool RegexMatcher::Execute(std::string_view pattern, std::string_view subject, bool caseSensitive,
                           bool multiline, bool global) {
  if (!state_) state_ = std::make_unique<State>();  // a moved-from matcher starts afresh
  State& s = *state_;
  s.executed = true;
  s.caseSensitive = caseSensitive;
  s.pattern.assign(AsText(pattern));
  s.subject.assign(AsText(subject));
  s.subjectUtf8 = ToUtf8(s.subject);
  s.hasMatches = s.engine.Compile(ToUtf8(s.pattern), caseSensitive, multiline) &&
                 s.engine.FindAll(s.subjectUtf8, global, s.matches);
  if (!s.hasMatches) s.matches.Clear(0);
  return s.hasMatches;
}

std::string RegexMatcher::PatternText() const {
  return state_ && state_->executed ? state_->pattern : std::string();
}

std::string RegexMatcher::ReplaceMatches(std::string_view replacement) const {
  if (!state_ || !state_->hasMatches) return {};
  return ToGbk(
      regex::ReplaceMatches(state_->subjectUtf8, state_->matches, ToUtf8(AsText(replacement))));
}

int RegexMatcher::MatchCount() const {
  return state_ ? static_cast<int>(state_->matches.Count()) : 0;
}

int RegexMatcher::SubMatchCount() const {
  if (!state_ || state_->matches.Count() == 0) return 0;
  return static_cast<int>(state_->matches.GroupCount());
}

std::string RegexMatcher::MatchText(int matchIndex, int* position) const {
  return GroupText(matchIndex, 0, position);
}

std::string RegexMatcher::SubMatch(int matchIndex, int subMatchIndex, int* position) const {
  if (subMatchIndex < 1) return {};
  return GroupText(matchIndex, subMatchIndex, position);
}

std::string RegexMatcher::GroupText(int matchIndex, int group, int* position) const {
  if (!state_) return {};
  const State& s = *state_;
  if (matchIndex < 1 || static_cast<std::size_t>(matchIndex) > s.matches.Count()) return {};
  if (group < 0 || static_cast<std::size_t>(group) > s.matches.GroupCount()) return {};

  const std::size_t match = static_cast<std::size_t>(matchIndex) - 1;
  const auto offsets = s.matches.Offsets(match);
  const std::size_t begin = offsets[2 * static_cast<std::size_t>(group)];
  const std::size_t end = offsets[2 * static_cast<std::size_t>(group) + 1];
  std::string text = begin == regex::kUnsetOffset
                         ? std::string()
                         : ToGbk(std::string_view(s.subjectUtf8).substr(begin, end - begin));
  if (position) {
    // The engine counts characters, the program bytes: search the subject for the text from
    // the match's character index on, read as a 1-based byte position. A GBK character's byte
    // offset is never below its character index, so the search starts at or before the true
    // place (an equal text in between is found first).
    const int found = FindText(s.subject, text, s.matches.FirstIndex(match), !s.caseSensitive);
    *position = found < 0 ? -2 : found - 1;
  }
  return text;
}

}  // namespace brisca
