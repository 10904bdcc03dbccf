#include "regex/regex_matcher.h"

#include "regex/engine_text.h"
#include "regex/match_list.h"
#include "regex/pattern_engine.h"
#include "regex/replacement.h"
#include "text/text_search.h"

namespace brisca {

RegexSubject::RegexSubject(std::string_view gbk) : forms_(std::make_shared<regex::SubjectForms>()) {
  forms_->Assign(TextPart(gbk));
}

RegexSubject::RegexSubject(std::string&& gbk) : forms_(std::make_shared<regex::SubjectForms>()) {
  gbk.resize(TextPart(gbk).size());
  forms_->Take(std::move(gbk));
}

RegexSubject::RegexSubject(Utf8ReadAsGbk, std::string&& utf8)
    : forms_(std::make_shared<regex::SubjectForms>()) {
  forms_->TakeUtf8ReadAsGbk(std::move(utf8));
}

RegexSubject::~RegexSubject() = default;

const std::string& RegexSubject::Text() const {
  return forms_->Gbk();
}

struct RegexMatcher::State {
  bool executed = false;       // an Execute has run, so there is a pattern
  bool hasMatches = false;     // the last Execute compiled and matched without failing
  bool caseSensitive = false;  // of the last Execute: the byte-position search uses it too
  std::string pattern;         // GBK, as given
  // The last subject (GBK) and its engine forms; shared with other matchers of a RegexSubject.
  std::shared_ptr<regex::SubjectForms> subject;
  regex::EngineEncoding encoding = regex::EngineEncoding::kPrivateUnits;
  std::string_view engineSubject;    // what the engine matched (UTF-8), in `subject`'s forms
  Failure failure = Failure::kNone;  // of the last Execute
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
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
  // A subject of the matcher's own keeps its storage from one page to the next.
  if (!s.subject || s.subject.use_count() > 1) s.subject = std::make_shared<regex::SubjectForms>();
  s.subject->Assign(TextPart(subject));
  return Run(pattern, caseSensitive, multiline, global);
}

bool RegexMatcher::Execute(std::string_view pattern, const RegexSubject& subject,
                           bool caseSensitive, bool multiline, bool global) {
  if (!state_) state_ = std::make_unique<State>();
  state_->subject = subject.forms_;
  return Run(pattern, caseSensitive, multiline, global);
}

bool RegexMatcher::Run(std::string_view pattern, bool caseSensitive, bool multiline, bool global) {
  State& s = *state_;
  s.executed = true;
  s.caseSensitive = caseSensitive;
  s.pattern.assign(TextPart(pattern));
  s.encoding = regex::EncodingFor(s.pattern);
  s.engineSubject = s.subject->Engine(s.encoding);
  s.failure = Failure::kNone;
  if (!s.engine.Compile(s.subject->ToEngine(s.pattern, s.encoding), caseSensitive, multiline)) {
    s.failure = Failure::kBadPattern;
  } else {
    switch (s.engine.FindAll(s.engineSubject, s.subject->CheckedUtf8(s.encoding), global,
                             s.deadline, s.matches)) {
      case regex::FindEnd::kDone:
        break;
      case regex::FindEnd::kGaveUp:
        s.failure = Failure::kEngineLimit;
        break;
      case regex::FindEnd::kOutOfTime:
        s.failure = Failure::kOutOfTime;
        break;
    }
  }
  s.hasMatches = s.failure == Failure::kNone;
  if (!s.hasMatches) s.matches.Clear(0);
  return s.hasMatches;
}

RegexMatcher::Failure RegexMatcher::LastFailure() const {
  return state_ ? state_->failure : Failure::kNone;
}

void RegexMatcher::SetDeadline(std::chrono::steady_clock::time_point deadline) {
  if (!state_) state_ = std::make_unique<State>();
  state_->deadline = deadline;
}

std::string RegexMatcher::PatternText() const {
  return state_ && state_->executed ? state_->pattern : std::string();
}

std::string RegexMatcher::ReplaceMatches(std::string_view replacement) const {
  if (!state_ || !state_->hasMatches) return {};
  const State& s = *state_;
  return s.subject->FromEngine(
      regex::ReplaceMatches(s.engineSubject, s.matches,
                            s.subject->ToEngine(TextPart(replacement), s.encoding)),
      s.encoding);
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
  std::string text = s.subject->FromEngine(
      regex::GroupText(s.engineSubject, s.matches.Offsets(match), static_cast<std::size_t>(group)),
      s.encoding);
  if (position) {
    // The engine counts characters, the program bytes: search the subject for the text from
    // the match's character index on, read as a 1-based byte position. A GBK character's byte
    // offset is never below its character index, so the search starts at or before the true
    // place (an equal text in between is found first).
    const int found = FindText(s.subject->Gbk(), text, s.matches.FirstIndex(match, s.engineSubject),
                               !s.caseSensitive);
    *position = found < 0 ? -2 : found - 1;
  }
  return text;
}

}  // namespace brisca
