#pragma once
// A search engine's own redirect around a result's address, undone: the engine writes
// "https://ENGINE/ck/a?...&u=a1<the address in base64url>&..." in place of the address.
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

// base64url ("-" and "_" in place of "+" and "/", padding optional) decoded; nothing for a
// text that is not base64url.
std::optional<std::string> DecodeBase64Url(std::string_view text);

// When `link` is an absolute address whose query field `field` is `prefix` followed by an
// http(s) address in base64url, that address (GBK); otherwise `link` as it is.
std::string UnwrapRedirect(std::string_view link, std::string_view field, std::string_view prefix);

}  // namespace brisca
