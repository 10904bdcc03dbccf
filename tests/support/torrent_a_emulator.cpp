#include "support/torrent_a_emulator.h"

#include <algorithm>
#include <cstdlib>

namespace brisca::testkit {

TorrentAEmulator::TorrentAEmulator()
    : site_([this](const SiteRequest& request) { return Answer(request); }) {}

void TorrentAEmulator::SetHits(std::vector<TorrentAHit> hits) {
  std::lock_guard lock(mutex_);
  hits_ = std::move(hits);
}

std::vector<TorrentAHit> TorrentAEmulator::NumberedHits(int n) {
  std::vector<TorrentAHit> hits;
  for (int k = 1; k <= n; ++k) {
    const std::string number = std::to_string(k);
    hits.push_back({"电影 第" + number + "部 高清", "/d/" + number + ".html", "HASH" + number});
  }
  return hits;
}

void TorrentAEmulator::SetMagnetPrefix(std::string prefix) {
  std::lock_guard lock(mutex_);
  magnetPrefix_ = std::move(prefix);
}

std::string TorrentAEmulator::ResultPage(std::string_view countText,
                                         const std::vector<TorrentAHit>& hits,
                                         std::size_t fillerCharacters) {
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>磁力搜索</title></head><body>\n"
      "<div class=\"search-stat\">找到约 <b class=\"red\">";
  page.append(countText);
  page += "</b> 条相关磁力链接</div>\n<div class=\"mode\">精确搜索</div>\n<div class=\"list\">\n";
  for (const TorrentAHit& hit : hits) {
    page += "<div class=\"item\"><div class=\"item-title\"><a href=\"" + hit.link + "\" title=\"" +
            hit.title + "\" target=\"_blank\">" + hit.title +
            "</a></div><div class=\"item-meta\">" + ChineseFiller(fillerCharacters) +
            "</div></div>\n";
  }
  page += "</div>\n<div class=\"footer\">本站不承担任何法律责任</div></body></html>\n";
  return page;
}

std::string TorrentAEmulator::DetailPage(const TorrentAHit& hit, std::string_view magnetPrefix) {
  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + hit.title +
                     "</title></head><body><h1>" + hit.title + "</h1>\n";
  if (hit.magnetTail.empty()) {
    page += "<p>该资源已被删除</p>\n";
  } else {
    page += "<textarea id=\"magnet\">";
    page.append(magnetPrefix);
    page += hit.magnetTail + "</textarea>\n";
  }
  page += "</body></html>\n";
  return page;
}

void TorrentAEmulator::PointHostVariable() const {
  SetEnvironment("BRISCA_TORRENT_A_HOST", HostPort());
}

SiteReply TorrentAEmulator::Answer(const SiteRequest& request) const {
  const std::string& path = request.path;
  std::vector<TorrentAHit> hits;
  std::string prefix;
  {
    std::lock_guard lock(mutex_);
    hits = hits_;
    prefix = magnetPrefix_;
  }
  if (path.rfind("/q/", 0) == 0) {
    if (auto fault = FaultReply(NoResultsHtml())) return *fault;
    int page = 1;  // "/q/<kw>/page/1"
    const std::size_t at = path.find("&page=");
    if (at != std::string::npos) page = std::max(1, std::atoi(path.c_str() + at + 6));
    const std::size_t begin = std::min(hits.size(), static_cast<std::size_t>(page - 1) * 10);
    const std::size_t end = std::min(hits.size(), begin + 10);
    const std::vector<TorrentAHit> shown(hits.begin() + static_cast<std::ptrdiff_t>(begin),
                                         hits.begin() + static_cast<std::ptrdiff_t>(end));
    return SiteReply::Html(WithOmissions(ResultPage(CountText(), shown)));
  }
  const auto found = std::find_if(hits.begin(), hits.end(),
                                  [&](const TorrentAHit& hit) { return hit.link == path; });
  if (found == hits.end()) return SiteReply::NotFound();
  return SiteReply::Html(WithOmissions(DetailPage(*found, prefix)));
}

std::string TorrentAEmulator::NoResultsHtml() {
  return "<html><body><div "
         "class=\"empty\">抱歉，没有找到与您的关键词相关的种子。</div></body></html>";
}

}  // namespace brisca::testkit
