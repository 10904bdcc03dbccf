#pragma once
// The program's one text search rule and the marker helpers built on it.
// All texts are GBK bytes; positions are 1-based byte positions. These routines take the
// bytes as given: a zero byte inside a view is just another byte, nothing is cut there.
#include <string>
#include <string_view>

namespace brisca {

// A text of the program ends at its first zero byte: the part of `bytes` before it.
std::string_view TextPart(std::string_view bytes);

// The characters of a text searched: GBK, or UTF-8 for a page read in place of its GBK form
// (Utf8ReadsAsGbk, gbk_table.h), where a match of well-formed UTF-8 can begin on no byte
// but a character's first. The finds are then the same characters, and the results the
// same texts in the other encoding; the markers are given in the text's own encoding.
enum class TextEncoding { kGbk, kUtf8 };

// First occurrence of `pattern` at or after `startPosition` (below 1 counts as 1), or -1.
// A byte of 0x80 or more starts a two-byte character: a match may begin on its first byte,
// never on its second. Characters are stepped from the start of the text, so a start position
// on a second byte is passed over, not taken for a first byte. `ignoreCase` folds
// only A-Z, second bytes included. An empty pattern is found at the first position of a
// non-empty range (the start position) and nowhere in an empty one.
int FindText(std::string_view text, std::string_view pattern, int startPosition = 1,
             bool ignoreCase = false, TextEncoding encoding = TextEncoding::kGbk);

// Every occurrence of `from` replaced by `to` in one left-to-right pass of FindText (exact case).
// An empty `from` leaves the text as it is.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        TextEncoding encoding = TextEncoding::kGbk);
// The same in `text`'s own storage when `to` is no longer than `from` (a page's deletions
// need no copy of the page); otherwise as ReplaceText.
void ReplaceTextInPlace(std::string& text, std::string_view from, std::string_view to,
                        TextEncoding encoding = TextEncoding::kGbk);

// Text between the first `leftMarker` at or after `startPosition` and the first `rightMarker`
// after it; "#引号" in either marker stands for a double quote. Ignores case by default.
std::string TextBetween(std::string_view text, std::string_view leftMarker,
                        std::string_view rightMarker, int startPosition = 1,
                        bool caseSensitive = false, TextEncoding encoding = TextEncoding::kGbk);

// Text before the first `marker` at or after `startPosition`, counted from the start of
// `text`. Exact by default.
std::string TextLeftOf(std::string_view text, std::string_view marker, int startPosition = 1,
                       bool ignoreCase = false);

}  // namespace brisca
