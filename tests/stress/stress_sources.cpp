#include "stress/stress_sources.h"

#include <algorithm>
#include <cstdlib>

#include "support/torrent_b_emulator.h"
#include "text/gbk.h"

namespace brisca::stress {

QString RowTitle(int k) {
  return QStringLiteral("音乐专辑%1").arg(k);  // "<em>音乐</em> 专辑 k" without tags and blanks
}

QString RowAddress(int k) {
  return QStringLiteral("magnet:?xt=urn:btih:B%1").arg(k);
}

std::string RowTitleGbk(int k) {
  return Gbk(RowTitle(k).toStdString());
}

std::string RowAddressGbk(int k) {
  return RowAddress(k).toStdString();
}

PageFetcher MemoryPages(int count) {
  const std::string countText = std::to_string(count);
  return [count, countText](const FetchRequest& request, const FetchControl&) {
    const std::string& url = request.url;
    const std::size_t at = url.rfind("&p=");
    const long page = at == std::string::npos ? 1 : std::max(1L, std::atol(url.c_str() + at + 3));
    // The hits of this page only, as the emulator's NumberedHits writes them: a run of a
    // million hits must not build them all first.
    std::vector<testkit::TorrentBHit> shown;
    for (long k = (page - 1) * 10 + 1; k <= std::min<long>(count, page * 10); ++k) {
      const std::string n = std::to_string(k);
      shown.push_back({"<em>音乐</em> 专辑 " + n, "magnet:?xt=urn:btih:B" + n});
    }
    return BodyOnly(Gbk(testkit::TorrentBEmulator::ResultPage(countText, shown)));
  };
}

bool RowsAreNumberedHits(const std::vector<ResultRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    if (rows[i].number() != std::to_string(k) || rows[i].title() != RowTitleGbk(k) ||
        rows[i].address() != RowAddressGbk(k))
      return false;
  }
  return true;
}

}  // namespace brisca::stress
