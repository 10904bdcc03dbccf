#pragma once
// UTF-8 to GBK without ICU on the way for the characters pages are made of: a table of the
// GBK bytes ICU's own converter writes for each character of the Basic Multilingual Plane,
// made from ICU a block of 256 characters at a time, the first time one of them comes. Every
// other stretch (a character beyond that plane, or bytes that are no UTF-8) goes to ICU as it
// stands, so the output is ICU's.
#include <functional>
#include <string>
#include <string_view>

namespace brisca {

// Converts a stretch of non-ASCII bytes the table does not cover, appending ICU's output.
using Utf8StretchConverter = std::function<void(std::string_view stretch, std::string& out)>;

// Converts `text` (UTF-8, no zero byte) to GBK in its own storage. False, with `text` left
// as it was, when ICU's converter cannot be opened (no ICU data): the caller then asks ICU.
bool Utf8ToGbkInPlace(std::string& text, const Utf8StretchConverter& icu);

// Whether `utf8` may be read in place of its GBK form, character for character: well-formed
// UTF-8 without a zero byte, each character ASCII or one that converts to one two-byte GBK
// character which converts back to it (not the euro sign's one byte 0x80, which the text
// search pairs with the byte after it). Then the two forms hold the same characters in the
// same order (the ASCII ones the same bytes), so a search, a deletion or a pattern finds in
// one what it finds in the other, and the GBK form of any piece is that piece converted.
// `gbkBytes` is then the size of the GBK form (of Utf8ToAnsi); untouched otherwise.
bool Utf8ReadsAsGbk(std::string_view utf8, std::size_t& gbkBytes);

}  // namespace brisca
