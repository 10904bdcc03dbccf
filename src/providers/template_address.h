#pragma once
// Addresses made from a definition's templates, held to what the template says: the scheme,
// host and port an address template writes (literally or as a host placeholder) are where
// the address goes, whatever a link or a capture filled into it; and a link taken as it
// stands is a reference from the page it came from.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brisca {

// The values of a template's placeholders by name.
using TemplateValues = std::map<std::string, std::string, std::less<>>;

// Why `address`, filled from the template `text`, goes somewhere the template does not: a
// scheme, host or port other than the template's own (its literal host or the values
// `hosts` gives its host placeholders), or no address a request can go to (AddressOf: the
// one parser). Nothing when it stays, and for a template that fixes no origin (one that does
// not start with http:// or https://). Only the authority up to the first "/", "?", "#" or
// other placeholder is the template's: "http://{host}{link}" fixes {host}'s host and port.
std::optional<std::string> LeavesTemplate(std::string_view text, const std::string& address,
                                          const TemplateValues& hosts);

// A link taken as it stands (a result page's href in the parsed form, a definition's
// "{link}"), resolved against the address of the page it came from (ResolveReference, RFC
// 3986). One that starts with a scheme ("https:", "magnet:", "ed2k:" ...) stays exactly as the
// page wrote it, and so does one that cannot be resolved or a link without a page.
std::string LinkAsItStands(const std::string& link, std::string_view page);

}  // namespace brisca
