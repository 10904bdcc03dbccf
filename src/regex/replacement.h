#pragma once
// Replacement texts with the ECMAScript substitutions: $$, $&, $`, $', $1..$99.
#include <string>
#include <string_view>

#include "regex/match_list.h"

namespace brisca::regex {

// `subject` with every match of `matches` replaced by `replacement`, its substitutions
// expanded for that match. All texts are UTF-8; the offsets of `matches` point into `subject`.
std::string ReplaceMatches(std::string_view subject, const MatchList& matches,
                           std::string_view replacement);

}  // namespace brisca::regex
