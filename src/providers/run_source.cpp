#include "providers/run_source.h"

#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"

namespace brisca {

SourceDescription DescriptionOfSource(std::string_view id, PageFetcher fetch) {
  const SourceDefinition* definition = Sources().Find(id);
  return definition != nullptr ? DescribeSource(*definition, std::move(fetch))
                               : SourceDescription{};
}

bool RunSource(const RunRequest& request, const RunListener& listener) {
  const SourceDefinition* definition = Sources().Find(request.sourceId);
  if (definition == nullptr) return false;
  SourceDescription source = DescribeSource(*definition);
  // Only a run on the network asks whether the source has a site: a test's or a fuzzer's
  // pages come from wherever the host points.
  source.notConfigured = [d = *definition](const RunRequest& r) {
    return NotConfiguredReason(d, r.Site());
  };
  RunSearch(request, source, listener);
  return true;
}

}  // namespace brisca
