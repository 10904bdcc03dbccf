#include "support/torrent_b_emulator.h"

#include <algorithm>
#include <cstdlib>

namespace brisca::testkit {

TorrentBEmulator::TorrentBEmulator()
    : site_([this](const SiteRequest& request) { return Answer(request); }) {}

void TorrentBEmulator::SetHits(std::vector<TorrentBHit> hits) {
  std::lock_guard lock(mutex_);
  hits_ = std::move(hits);
}

std::vector<TorrentBHit> TorrentBEmulator::NumberedHits(int n) {
  std::vector<TorrentBHit> hits;
  for (int k = 1; k <= n; ++k) {
    const std::string number = std::to_string(k);
    hits.push_back({"<em>音乐</em> 专辑 " + number, "magnet:?xt=urn:btih:B" + number});
  }
  return hits;
}

std::string TorrentBEmulator::ResultPage(std::string_view countText,
                                         const std::vector<TorrentBHit>& hits,
                                         std::size_t fillerCharacters) {
  std::string page =
      "<!DOCTYPE html>\r\n<html>\r\n<head><meta "
      "charset=\"utf-8\"><title>种子搜索</title></head>\r\n"
      "<body>\r\n<div class=\"search-statu\">\r\n\t<span>共找到 ";
  page.append(countText);
  page += " 条结果</span>\r\n</div>\r\n";
  for (const TorrentBHit& hit : hits) {
    page += "<div class=\"search-item\">\r\n\t<div class=\"item-title\">\r\n\t\t<h5 class=\"h\">" +
            hit.title +
            "</h5>\r\n\t</div>\r\n\t<div class=\"item-bar\">\r\n\t\t<span class=\"size\"><span>" +
            ChineseFiller(fillerCharacters) + "</span></span><a href=\"" + hit.link +
            "\"><img src=\"/img/magnet.png\" alt=\"磁力\"></a>\r\n\t</div>\r\n</div>\r\n";
  }
  page += "</body>\r\n</html>\r\n";
  return page;
}

void TorrentBEmulator::PointHostVariable() const {
  SetEnvironment("BRISCA_TORRENT_B_HOST", HostPort());
}

SiteReply TorrentBEmulator::Answer(const SiteRequest& request) const {
  if (request.path != "/search") return SiteReply::NotFound();
  if (auto fault = FaultReply(NoResultsHtml())) return *fault;
  const int page = std::max(1, std::atoi(QueryValue(request.query, "p").c_str()));
  std::vector<TorrentBHit> shown;
  {
    std::lock_guard lock(mutex_);
    const std::size_t begin = std::min(hits_.size(), static_cast<std::size_t>(page - 1) * 10);
    const std::size_t end = std::min(hits_.size(), begin + 10);
    shown.assign(hits_.begin() + static_cast<std::ptrdiff_t>(begin),
                 hits_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return SiteReply::Html(WithOmissions(ResultPage(CountText(), shown)));
}

std::string TorrentBEmulator::NoResultsHtml() {
  return "<html><body><div class=\"empty\">没有找到相关结果，请更换关键词。</div></body></html>";
}

}  // namespace brisca::testkit
