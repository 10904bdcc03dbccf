#pragma once
// The hit count a site reports, as a number, and the number of result pages it makes.
#include <string_view>

namespace brisca {

// The count text as a number: thousands separators (",") removed, then the decimal digits at
// its start; 0 when it does not start with a digit. Saturates at the largest int, so a
// site's absurd count cannot overflow the page arithmetic.
int CountValue(std::string_view countText);

// `pageSize` hits a page (ten unless a source says otherwise): the ceiling of
// count / pageSize; 0 for a count of 0 or less.
int PageCountFor(int count, int pageSize = 10);

}  // namespace brisca
