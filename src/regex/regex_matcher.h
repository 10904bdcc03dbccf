#pragma once
// The program's regular-expression class: ECMAScript-style patterns over GBK texts,
// 1-based match and group numbers, and silent failure (empty texts and zero counts).
//
// Texts end at their first zero byte, like every text of the program. Matching works on
// characters: "." takes one whole Chinese character and only a line feed ends a line (a
// multiline "$" meets it, and the CR before it of a CR LF). \s takes the full-width space too.
// Letters match regardless of case unless `caseSensitive`, non-ASCII letters included; \w, \d
// and \b are ASCII-only, as in the scripting dialect. Escapes mean what the dialect says: \v is the
// vertical tab, and an escaped letter it does not define (\A, \h, \Q, \p …) is that letter,
// whatever PCRE2 would make of it (see pattern_dialect.h). A byte that starts no GBK character
// is a character of its own; it comes back unchanged when the pattern is plain ASCII, and as
// the converter's substitute "?" when the pattern needs the real characters (see
// engine_text.h).
//
// A matcher is not shared: one thread uses it at a time. It may be handed to another thread
// (moved there) by its owner, which then stops using it. Matchers on different threads are
// independent.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace brisca {

namespace regex {
class SubjectForms;
}

// A text to match several patterns against: copied once, and converted into the engine's
// form once for all the patterns that read it in that form (the title and link patterns of
// a page). Used by one thread at a time, with the matchers that read it.
class RegexSubject {
 public:
  explicit RegexSubject(std::string_view gbk);  // up to its first zero byte
  explicit RegexSubject(std::string&& gbk);     // the same, taking the text over
  // A UTF-8 text that reads as GBK character for character (Utf8ReadsAsGbk, gbk_table.h),
  // matched where it is: the matchers find what they would in its GBK form and give their
  // texts in GBK, converting only those.
  struct Utf8ReadAsGbk {};
  RegexSubject(Utf8ReadAsGbk, std::string&& utf8);
  ~RegexSubject();
  RegexSubject(const RegexSubject&) = delete;
  // The text (GBK) as it was taken (of a UTF-8 text, its GBK form).
  const std::string& Text() const;
  RegexSubject& operator=(const RegexSubject&) = delete;

 private:
  friend class RegexMatcher;
  std::shared_ptr<regex::SubjectForms> forms_;
};

class RegexMatcher {
 public:
  RegexMatcher();
  ~RegexMatcher();
  // A moved-from matcher reads as one before its first Execute and can be used again.
  RegexMatcher(RegexMatcher&&) noexcept;
  RegexMatcher& operator=(RegexMatcher&&) noexcept;
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  // Compiles `pattern` and finds its matches in `subject`. True when the pattern compiled
  // (also when nothing matched); false for a bad pattern or when the engine gave up, and then
  // there are no matches. Each call discards the matches of the one before. `global` false
  // keeps the first match only; after an empty match the search moves on one character.
  bool Execute(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
               bool multiline = true, bool global = true);
  // The same over a subject other matchers may read too; the matcher keeps what it needs of
  // it, so `subject` may go before the matches are read.
  bool Execute(std::string_view pattern, const RegexSubject& subject, bool caseSensitive = false,
               bool multiline = true, bool global = true);
  // Why the last Execute returned false; kNone after a true one and before any.
  enum class Failure {
    kNone,
    kBadPattern,   // the pattern did not compile
    kEngineLimit,  // one match attempt hit the engine's match or depth limit
    kOutOfTime,    // the deadline passed
  };
  Failure LastFailure() const;
  // Every later Execute gives up (false, no matches) once the clock passes `deadline`, read
  // before each match attempt; one attempt is bounded by the engine's limits, so an Execute
  // ends a few tens of milliseconds past it at most. time_point::max(), as at the start: none.
  void SetDeadline(std::chrono::steady_clock::time_point deadline);
  // The pattern of the last Execute (also when it did not compile); empty before any.
  std::string PatternText() const;
  // The subject of the last Execute with its matches replaced by `replacement`, whose
  // references follow the ECMAScript rules: $1..$99 (a two-digit number only when that group
  // exists), $&, $`, $', $$; a group that took no part inserts nothing. Empty before any
  // Execute and after a failed one.
  std::string ReplaceMatches(std::string_view replacement) const;
  int MatchCount() const;
  // Texts of a match (numbered from 1) and of its groups (numbered from 1). A number out of
  // range gives an empty text and leaves `position` as it was; a group that took no part gives
  // an empty text.
  // `position`, when given, receives the match's 0-based byte offset in the subject (-2 when
  // the text could not be found again from the match's character index).
  std::string MatchText(int matchIndex, int* position = nullptr) const;
  std::string SubMatch(int matchIndex, int subMatchIndex, int* position = nullptr) const;
  // Number of capture groups of the first match; 0 when there is none.
  int SubMatchCount() const;

 private:
  struct State;
  bool Run(std::string_view pattern, bool caseSensitive, bool multiline, bool global);
  // Group 0 is the whole match.
  std::string GroupText(int matchIndex, int group, int* position) const;

  std::unique_ptr<State> state_;
};

}  // namespace brisca
