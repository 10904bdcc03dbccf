#include "providers/builtin_sources.h"

#include "providers/providers.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"

namespace brisca {

namespace {

// The four ids are built in, so the registry always has them; an empty description would
// only come from a build whose own definitions were refused, which the tests rule out.
SourceDescription DescriptionOf(std::string_view id, PageFetcher fetch) {
  const SourceDefinition* definition = Sources().Find(id);
  return definition != nullptr ? DescribeSource(*definition, std::move(fetch))
                               : SourceDescription{};
}

void RunBuiltIn(SearchSurface& surface, std::string_view id) {
  RunSourceById(surface, id);
}

}  // namespace

SourceDescription WebSearchSource(PageFetcher fetch) {
  return DescriptionOf("web", std::move(fetch));
}
SourceDescription ShareSearchSource(PageFetcher fetch) {
  return DescriptionOf("share", std::move(fetch));
}
SourceDescription TorrentASource(PageFetcher fetch) {
  return DescriptionOf("bt1", std::move(fetch));
}
SourceDescription TorrentBSource(PageFetcher fetch) {
  return DescriptionOf("bt2", std::move(fetch));
}

bool RunSourceById(SearchSurface& surface, std::string_view id, const RunOptions& options) {
  const SourceDefinition* definition = Sources().Find(id);
  if (definition == nullptr) return false;
  SourceDescription source = DescribeSource(*definition);
  // Only a run on the network asks whether the source has a site: a test's or a fuzzer's
  // pages come from wherever the host points.
  source.notConfigured = [d = *definition](SearchSurface& s) {
    return NotConfiguredReason(d, s.SelectedSite());
  };
  RunSearch(surface, source, options);
  return true;
}

void WebSearchProvider(SearchSurface& surface) {
  RunBuiltIn(surface, "web");
}
void ShareSearchProvider(SearchSurface& surface) {
  RunBuiltIn(surface, "share");
}
void TorrentProviderA(SearchSurface& surface) {
  RunBuiltIn(surface, "bt1");
}
void TorrentProviderB(SearchSurface& surface) {
  RunBuiltIn(surface, "bt2");
}

}  // namespace brisca
