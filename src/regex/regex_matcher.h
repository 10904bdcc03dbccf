#pragma once
// The program's regular-expression class: ECMAScript-style patterns over GBK texts,
// 1-based match and group numbers, and silent failure (empty texts and zero counts).
#include <memory>
#include <string>
#include <string_view>

namespace brisca {

class RegexMatcher {
 public:
  RegexMatcher();
  ~RegexMatcher();
  RegexMatcher(RegexMatcher&&) noexcept;
  RegexMatcher& operator=(RegexMatcher&&) noexcept;
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  // Compiles `pattern` and finds its matches in `subject`. True when the pattern compiled
  // (also when nothing matched).
  bool Execute(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
               bool multiline = true, bool global = true);
  std::string PatternText() const;
  std::string ReplaceMatches(std::string_view replacement) const;
  int MatchCount() const;
  // `position`, when given, receives the match's 0-based byte offset in the subject (-2 when
  // the text could not be found again from the match's character index).
  std::string MatchText(int matchIndex, int* position = nullptr) const;
  std::string SubMatch(int matchIndex, int subMatchIndex, int* position = nullptr) const;
  int SubMatchCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brisca
