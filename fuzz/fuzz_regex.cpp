// RegexMatcher with both the pattern and the subject fuzzed; a reported byte position must
// point at the returned text in the subject.
#include <cstdlib>

#include "fuzz_input.h"
#include "regex/regex_matcher.h"
#include "text/text_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = brisca::fuzz::SplitInput(data, size, 3);
  const std::string& pattern = parts[0];
  const std::string& subject = parts[1];
  // One byte of the third part drives three switches: bit 1 turns case sensitivity on, while bits
  // 2 and 4 turn the last two arguments of Execute off. An empty part gives 0.
  unsigned flags = parts[2].empty() ? 0u : static_cast<unsigned char>(parts[2][0]);
  bool caseSensitive = flags & 1u;

  brisca::RegexMatcher matcher;
  matcher.Execute(pattern, subject, caseSensitive, (flags & 2u) == 0, (flags & 4u) == 0);
  int count = matcher.MatchCount();
  if (count < 0) std::abort();
  int groups = matcher.SubMatchCount();
  // Matches are numbered from 1, so 0 and count + 1 ask on purpose for matches that do not exist;
  // the 64 bounds the work.
  for (int i = 0; i <= count + 1 && i < 64; ++i) {
    int position = -7;
    std::string text = matcher.MatchText(i, &position);
    if (position >= 0) {
      if (static_cast<size_t>(position) + text.size() > subject.size()) std::abort();
      // FindText counts from 1 and the matcher from 0, so a match at byte 0 must be found at 1.
      if (brisca::FindText(subject, text, position + 1, !caseSensitive) != position + 1)
        std::abort();
    }
    for (int g = 0; g <= groups + 1 && g < 8; ++g) (void)matcher.SubMatch(i, g, &position);
  }
  (void)matcher.PatternText();
  (void)matcher.ReplaceMatches(parts[2]);
  return 0;
}
