/*
 * Reads a site's hit count and turns it into a number of pages, without int overflow.
 */
#include "providers/page_count.h"

#include <limits>

#include "text/text_search.h"

namespace brisca {

int CountValue(std::string_view countText) {
  const std::string digits = ReplaceText(countText, ",", "");
  constexpr int kLargest = std::numeric_limits<int>::max();
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Tested before multiplying: after 214748364 a 7 still fits, while an 8 returns the largest
    // int.
    if (value > (kLargest - digit) / 10) return kLargest;
    value = value * 10 + digit;
  }
  return value;
}

int PageCountFor(int count, int pageSize) {
  if (count <= 0 || pageSize <= 0) return 0;
  // Rounds up by the remainder, as adding pageSize - 1 first could overflow: 21 hits at 10 make 3
  // pages.
  return count / pageSize + (count % pageSize != 0 ? 1 : 0);
}

}  // namespace brisca
