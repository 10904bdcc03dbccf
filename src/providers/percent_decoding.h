#pragma once
// Percent-encoding as the sources meet it in addresses: decoding a link taken from a page,
// and encoding a keyword for a site that expects GBK in its query.
#include <string>
#include <string_view>

namespace brisca {

// Undoes percent-encoding byte by byte, without any code-page conversion: "%" and two
// hexadecimal digits (either case) become that byte. A "%" not followed by two hexadecimal
// digits, also one at the very end, is kept as it stands and decoding goes on right after
// it. "+" stays "+"; HTML entities are not decoded.
std::string PercentDecode(std::string_view text);

// PercentDecode, then the bytes read as UTF-8 and converted to GBK.
std::string UrlDecode(std::string_view text);

// Every byte of the GBK text (letters and digits included) as "%" and two upper-case
// hexadecimal digits, without conversion to UTF-8. The text ends at its first zero byte.
std::string UrlEncodeGbk(std::string_view text);

}  // namespace brisca
