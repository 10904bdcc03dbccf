#pragma once
// The number of hits a search engine's count text gives, by one rule for every form seen on
// real pages: "208,000 条结果", "约 1,230,000 个结果", "About 8,230 results",
// "7-16 of 104,000,000 results", "65.500.000 results", "1’100’000 results",
// "3 600 000 results".
#include <cstdint>
#include <string_view>

namespace brisca {

// The largest number in the GBK text `text`: a number is a run of digits followed by groups
// of exactly three digits, each after one separator ("," "." "'" "’" "，", a space, or the "?"
// that stands for a space GBK cannot hold).
// 0 when there is none; saturates at the largest int.
std::int64_t CountNumber(std::string_view text);

}  // namespace brisca
