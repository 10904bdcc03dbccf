#pragma once
// Compiles a pattern of the scripting dialect (its escapes rewritten for PCRE2, see
// pattern_dialect.h) with the dialect's options and collects its matches in a UTF-8 subject.
// Owns every PCRE2 handle of one matcher; used by one thread at a time.
#include <chrono>
#include <string>
#include <string_view>

#include "regex/match_list.h"
#include "regex/pcre2_owners.h"

namespace brisca::regex {

// The deadline of one FindAll, read by the engine's callout at every 16th match attempt: the
// clock costs more than a sound pattern's attempt at most places of a page, and 16 attempts of
// a pattern that backtracks without end take a few hundred milliseconds at most (the engine's
// match limit bounds each to some 20 ms on a desktop machine).
struct MatchClock {
  static constexpr unsigned kAttemptsPerReading = 16;
  std::chrono::steady_clock::time_point deadline;
  bool outOfTime = false;
  unsigned attempts = 0;
};

// How a FindAll ended.
enum class FindEnd {
  kDone,       // every match found (maybe none)
  kGaveUp,     // no pattern, invalid UTF-8, or one attempt hit the engine's match or depth limit
  kOutOfTime,  // the deadline passed before the last match was found
};

class PatternEngine {
 public:
  // False when the pattern does not compile. Compiling the same pattern with the same options
  // again keeps the program compiled before.
  bool Compile(std::string_view patternUtf8, bool caseSensitive, bool multiline);
  // All non-overlapping matches left to right (only the first unless `global`) into `matches`;
  // emptied unless kDone. `subjectIsValidUtf8` spares the engine's own check. The deadline is
  // looked at from inside the engine (MatchClock): its limits bound one attempt (tens of
  // milliseconds), not the thousands a page takes from one start position after another;
  // time_point::max() is none.
  FindEnd FindAll(std::string_view subjectUtf8, bool subjectIsValidUtf8, bool global,
                  std::chrono::steady_clock::time_point deadline, MatchList& matches);

 private:
  bool EnsureContexts();
  int MatchAt(std::string_view subject, std::size_t start, uint32_t options);

  pcre2::CompileContext compileContext_;
  pcre2::MatchContext matchContext_;
  pcre2::JitStack jitStack_;
  pcre2::Code code_;
  pcre2::MatchData matchData_;
  std::string codePattern_;
  uint32_t codeOptions_ = 0;
  MatchClock clock_;
};

}  // namespace brisca::regex
