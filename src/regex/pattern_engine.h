#pragma once
// Compiles a pattern of the scripting dialect (its escapes rewritten for PCRE2, see
// pattern_dialect.h) with the dialect's options and collects its matches in a UTF-8 subject.
// Owns every PCRE2 handle of one matcher; used by one thread at a time.
#include <string>
#include <string_view>

#include "regex/match_list.h"
#include "regex/pcre2_owners.h"

namespace brisca::regex {

class PatternEngine {
 public:
  // False when the pattern does not compile. Compiling the same pattern with the same options
  // again keeps the program compiled before.
  bool Compile(std::string_view patternUtf8, bool caseSensitive, bool multiline);
  // All non-overlapping matches left to right (only the first unless `global`) into `matches`.
  // False, with `matches` emptied, when no pattern is compiled or the engine gave up (invalid
  // UTF-8, a resource limit). `subjectIsValidUtf8` spares the engine's own check.
  bool FindAll(std::string_view subjectUtf8, bool subjectIsValidUtf8, bool global,
               MatchList& matches);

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
};

}  // namespace brisca::regex
