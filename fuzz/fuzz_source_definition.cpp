// The definition loader on arbitrary text: it never crashes or throws, refuses with a message,
// and a definition it takes prints as TOML that it takes again and prints the same. The text
// is also tried as a sites file.
#include <cstdlib>
#include <string>

#include "providers/definition_loader.h"
#include "providers/definition_writer.h"
#include "providers/search_run.h"
#include "providers/source_interpreter.h"

namespace {

// The file name the text's own id asks for, so that fuzzing gets past the name check.
std::string FileNameFor(std::string_view text) {
  const std::size_t key = text.find("id = \"");
  if (key == std::string_view::npos) return "fuzz.toml";
  const std::size_t start = key + 6;
  const std::size_t end = text.find('"', start);
  if (end == std::string_view::npos) return "fuzz.toml";
  return std::string(text.substr(start, end - start)) + ".toml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string fileName = FileNameFor(text);
  const brisca::SourceLoad load = brisca::LoadSourceDefinition(text, fileName);
  if (load.definition.has_value() == !load.error.empty()) std::abort();
  if (load.definition) {
    const std::string printed = brisca::SourceDefinitionToml(*load.definition);
    const brisca::SourceLoad again = brisca::LoadSourceDefinition(printed, fileName);
    if (!again.definition || brisca::SourceDefinitionToml(*again.definition) != printed) {
      std::abort();
    }
    // The definition's own texts as a page: every step and pattern runs without a fetch.
    brisca::PageMatchers matchers;
    (void)brisca::CountTextOf(*load.definition, text);
    for (const brisca::PageEntry& entry : brisca::PageEntriesOf(*load.definition, text, matchers)) {
      (void)brisca::RowTitleOf(*load.definition, entry);
    }
  }
  const brisca::SitesLoad sites = brisca::LoadSitesDefinition(text, "sites.toml");
  if (sites.sites.has_value() == !sites.error.empty()) std::abort();
  const brisca::DrivesLoad drives = brisca::LoadDrivesDefinition(text, "drives.toml");
  if (drives.drives.has_value() == !drives.error.empty()) std::abort();
  return 0;
}
