#pragma once
// Code-page conversions (ICU) and percent-encoding. Texts are byte strings; a text ends at
// its first zero byte where the routine says so. Nothing here throws or reports errors:
// undecodable bytes and unmappable characters become the substitute "?".
#include <string>
#include <string_view>

namespace brisca {

constexpr int kCodePageAnsi = 0;  // the program's own code page, which is 936
constexpr int kCodePageGbk = 936;
constexpr int kCodePageBig5 = 950;
constexpr int kCodePageUtf8 = 65001;

// GBK text -> UTF-8, then every byte (or, with keepSafeCharacters, every byte outside
// ",-./0-9A-Za-z") as "%XX" with upper-case hex digits. Runs the message hook once per byte.
std::string UrlEncode(std::string_view text, bool keepSafeCharacters = false);

// Appends "%" and the byte's value as two upper-case hexadecimal digits.
void AppendPercentEscape(std::string& out, unsigned char byte);

std::string AnsiToUtf8(std::string_view text);  // GBK -> UTF-8
// UTF-8 -> GBK: the characters of the Basic Multilingual Plane by a table made from ICU's
// mapping, anything else by ICU itself; the output is ICU's in every case.
std::string Utf8ToAnsi(std::string_view text);
// The same, in the text's own storage (no second buffer): for a page already held.
void Utf8ToAnsiInPlace(std::string& text);
// The same through ICU alone (what the table is checked against).
std::string Utf8ToAnsiByIcu(std::string_view text);

// Text in `codePage` -> UTF-16LE bytes including the terminating zero unit.
std::string TextToUtf16(std::string_view text, int codePage = kCodePageUtf8);
// UTF-16LE bytes (up to the first zero unit) -> text in `codePage`.
std::string Utf16ToText(std::string_view utf16Bytes, int codePage = kCodePageAnsi);

std::string Big5ToGbk(std::string_view text);
// Traditional characters of a GBK text mapped to simplified ones, character for character.
std::string ToSimplifiedChinese(std::string_view text);

}  // namespace brisca
