#pragma once
// The torrent index site of BT种子1 on loopback (UTF-8 pages).
//   /q/<kw>/page/1   the count page: "找到约 <b class="red">count</b>", then page 1's entries
//   /q/<kw>&page=i   result page i: "精确搜索" ... entries 10(i-1)+1 to 10i ...
//                    "本站不承担任何法律责任"; each entry
//                    <div class="item-title"><a href="<link>" title="<title>" target="_blank">
//   <link>           the entry's detail page: <textarea>magnet:?xt=urn:btih:<tail></textarea>
#include <string>
#include <vector>

#include "support/emulated_site.h"
#include "support/loopback_site.h"

namespace brisca::testkit {

struct TorrentAHit {
  std::string title;       // UTF-8
  std::string link;        // the detail page's path as the result page writes it ("/d/…")
  std::string magnetTail;  // what follows the magnet prefix in the text box; empty = none
};

class TorrentAEmulator : public EmulatedSite {
 public:
  // The site's own page for a search without hits (UTF-8): what ServeFault(NoResultsPage)
  // serves; it carries the text of the definition's `no_results` list.
  static std::string NoResultsHtml();
  TorrentAEmulator();

  void SetHits(std::vector<TorrentAHit> hits);
  // Hits 1 to n: "电影 第k部 高清", "/d/k.html", tail "HASHk".
  static std::vector<TorrentAHit> NumberedHits(int n);
  // The magnet prefix as detail pages write it ("magnet:?xt=urn:btih:" at first).
  void SetMagnetPrefix(std::string prefix);

  static std::string ResultPage(std::string_view countText, const std::vector<TorrentAHit>& hits,
                                std::size_t fillerCharacters = 8);
  static std::string DetailPage(const TorrentAHit& hit, std::string_view magnetPrefix);

  LoopbackSite& Site() { return site_; }
  const LoopbackSite& Site() const { return site_; }
  std::string HostPort() const { return site_.HostPort(); }
  void PointHostVariable() const;  // BRISCA_TORRENT_A_HOST

 private:
  SiteReply Answer(const SiteRequest& request) const;

  std::vector<TorrentAHit> hits_;
  std::string magnetPrefix_ = "magnet:?xt=urn:btih:";
  LoopbackSite site_;  // last: the server stops before the settings go
};

}  // namespace brisca::testkit
