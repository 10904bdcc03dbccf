#include "http/redirects.h"

#include "http/curl_handles.h"
#include "http/header_block.h"
#include "text/text_search.h"

namespace brisca {

bool IsFollowedRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectTurnsIntoGet(long status) {
  return status == 301 || status == 302 || status == 303;
}

std::string LocationOf(std::string_view headerBlock) {
  constexpr std::string_view kName = "Location:";
  for (size_t start = 0; start < headerBlock.size();) {
    const std::string_view line = NextLine(headerBlock, start);
    if (FindText(line, kName, 1, true) == 1)
      return std::string(TrimBlanks(line.substr(kName.size())));
  }
  return {};
}

std::optional<std::string> ResolveRedirect(std::string_view base, std::string_view location) {
  if (location.empty()) return std::nullopt;
  EnsureCurlReady();
  CurlUrl url(curl_url());
  if (!url) return std::nullopt;
  std::string baseText(base);
  std::string locationText(TextPart(location));
  if (curl_url_set(url.get(), CURLUPART_URL, baseText.c_str(), 0) != CURLUE_OK) return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, locationText.c_str(),
                   CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
    return std::nullopt;
  curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);

  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
  CurlText schemeText(scheme);
  std::string_view schemeView(schemeText.get());
  if (schemeView != "http" && schemeView != "https") return std::nullopt;

  char* full = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) return std::nullopt;
  CurlText fullText(full);
  return std::string(fullText.get());
}

}  // namespace brisca
