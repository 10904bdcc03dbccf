#pragma once
// The text steps the sources apply to pages and titles. Every search and replacement follows
// the program's text search rule: a two-byte GBK character is stepped over as one unit, so
// the second byte of a Chinese character is never taken for "_", "\" or "|".
#include <string>
#include <string_view>

#include "text/text_search.h"

namespace brisca {

// Deletes every "</strong>", then every "<strong>" (exact case).
std::string StripStrongTags(std::string_view text);

// Everything after the last occurrence of `marker` (exact case); empty when there is none.
// TextRightOfLast("a>b>c", ">") is "c".
std::string TextRightOfLast(std::string_view text, std::string_view marker,
                            TextEncoding encoding = TextEncoding::kGbk);

// A web-search title without the cloud-drive sites' boilerplate and with the characters a
// file name may not hold replaced by full-width ones (":" -> "：", "/" -> "／", "<" -> "《",
// ">" -> "》", "\" -> "＼", '"' -> "_"; "|" deleted).
std::string CleanWebTitle(std::string_view title);

// Deletes, in this order, every "</span>", "<span class='highlight'>",
// "<spanclass='highlight'>", "<em>" and "</em>" (exact case): the highlighting a site puts
// around the keyword, also on a page whose blanks were deleted first.
std::string StripHighlightTags(std::string_view text);

// Deletes every ASCII space.
std::string DeleteSpaces(std::string_view text);
// Deletes every space, then every tab, every CR LF and every LF, in this order: the page
// becomes one line; a CR not followed by LF stays.
std::string DeleteBlanksAndLineBreaks(std::string_view text);

}  // namespace brisca
