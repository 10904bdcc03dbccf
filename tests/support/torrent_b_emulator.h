#pragma once
// The torrent index site of BT种子2 on loopback (UTF-8 pages).
//   /search?keyword=<kw>&p=i   "共找到 count 条结果", then entries 10(i-1)+1 to 10i, each
//       <h5 class="h"><title></h5> ... </span></span><a href="<link>"><img src=…>
//   p=1 is also the count page.
#include <string>
#include <vector>

#include "support/emulated_site.h"
#include "support/loopback_site.h"

namespace brisca::testkit {

struct TorrentBHit {
  std::string title;  // UTF-8 as the heading holds it (may hold <em> tags and CR LF)
  std::string link;   // the href of the entry's image link
};

class TorrentBEmulator : public EmulatedSite {
 public:
  // The site's own page for a search without hits (UTF-8): what ServeFault(NoResultsPage)
  // serves; it carries the text of the definition's `no_results` list.
  static std::string NoResultsHtml();
  TorrentBEmulator();

  void SetHits(std::vector<TorrentBHit> hits);
  // Hits 1 to n: "<em>音乐</em> 专辑 k", "magnet:?xt=urn:btih:Bk".
  static std::vector<TorrentBHit> NumberedHits(int n);

  static std::string ResultPage(std::string_view countText, const std::vector<TorrentBHit>& hits,
                                std::size_t fillerCharacters = 8);

  LoopbackSite& Site() { return site_; }
  const LoopbackSite& Site() const { return site_; }
  std::string HostPort() const { return site_.HostPort(); }
  void PointHostVariable() const;  // BRISCA_TORRENT_B_HOST

 private:
  SiteReply Answer(const SiteRequest& request) const;

  std::vector<TorrentBHit> hits_;
  LoopbackSite site_;  // last: the server stops before the settings go
};

}  // namespace brisca::testkit
