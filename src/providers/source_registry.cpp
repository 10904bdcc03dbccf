/*
 * Builds the table of source definitions and works out which host a source's addresses use. Load
 * takes the built-ins first and the user's files second, so that a user file can replace a
 * definition or correct a site that is already there; a file that fails goes to the rejected list
 * with its message and loading carries on. Sources() keeps one such table for the process. The
 * host lookup stays outside that table: it reads the environment on every call, so a changed
 * variable counts without a reload.
 */
#include "providers/source_registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "providers/builtin_definitions.h"
#include "providers/definition_loader.h"
#include "providers/user_settings.h"

namespace brisca {

namespace {

constexpr std::string_view kSitesFile = "sites.toml";
constexpr std::string_view kDrivesFile = "drives.toml";
// A definition is a page of text; anything much larger is not one.
constexpr std::uintmax_t kLargestFile = 1 << 20;
// The built-ins in the order the sources are shown.
constexpr std::string_view kBuiltInOrder[] = {"web", "share", "bt1", "bt2"};

// Unset and set-but-empty variables both come back as an empty string, so callers treat them
// alike. The copy matters because getenv's pointer may not survive a later change to the
// environment.
std::string VariableValue(const std::string& name) {
  if (name.empty()) return {};
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

// The id's index in kBuiltInOrder: "web" gives 0 and "bt2" gives 3. An id outside the list gives 4
// and so sorts behind them.
std::size_t BuiltInRank(std::string_view id) {
  const auto* at = std::find(std::begin(kBuiltInOrder), std::end(kBuiltInOrder), id);
  return static_cast<std::size_t>(at - std::begin(kBuiltInOrder));
}

// The definition files of `folder` in name order; none when it cannot be read.
std::vector<std::filesystem::path> DefinitionFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  // The error-code overloads keep a missing or unreadable folder from throwing; the loop condition
  // sees the error and ends.
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // Kept apart from error, so an entry whose status cannot be read is skipped without ending the
    // walk.
    std::error_code ignored;
    if (path.extension() == ".toml" && it->is_regular_file(ignored)) files.push_back(path);
  }
  // Directory order is unspecified. Sorting makes it repeatable which file wins when two share an
  // id: b.toml, loaded after a.toml, replaces it.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

SourceRegistry SourceRegistry::Load(const std::string& userFolder) {
  SourceRegistry registry;
  registry.AddBuiltIns();
  if (userFolder.empty()) return registry;
  for (const std::filesystem::path& file : DefinitionFiles(userFolder)) {
    const std::string path = file.string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in || size > kLargestFile) {
      // On failure file_size returns the largest uintmax_t, which also exceeds the limit, so the
      // message has to test error before it blames the size. A file of exactly 1048576 bytes is
      // still accepted.
      registry.rejected_.push_back(
          {path,
           path + ": " + (size > kLargestFile && !error ? "larger than 1 MB" : "cannot be read")});
      continue;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.filename() == kSitesFile) {
      registry.CorrectSites(path, text);
    } else {
      registry.AddUserFile(path, text);
    }
  }
  return registry;
}

void SourceRegistry::AddBuiltIns() {
  for (const BuiltinFile& file : BuiltinDefinitionFiles()) {
    if (file.name == kSitesFile) {
      SitesLoad load = LoadSitesDefinition(file.text, file.name);
      if (load.sites) {
        sites_ = std::move(*load.sites);
        sitesRevision_ = load.revision;
      } else {
        rejected_.push_back({std::string(file.name), load.error});
      }
      continue;
    }
    if (file.name == kDrivesFile) {
      DrivesLoad load = LoadDrivesDefinition(file.text, file.name);
      if (load.drives) {
        drives_ = std::move(*load.drives);
      } else {
        rejected_.push_back({std::string(file.name), load.error});
      }
      continue;
    }
    SourceLoad load = LoadSourceDefinition(file.text, file.name);
    if (load.definition) {
      loaded_.push_back({std::move(*load.definition), kBuiltInOrigin});
    } else {
      rejected_.push_back({std::string(file.name), load.error});
    }
  }
  // No user file has been added yet, so this orders the built-ins alone; new ids are appended
  // behind them later.
  std::stable_sort(loaded_.begin(), loaded_.end(),
                   [](const LoadedSource& a, const LoadedSource& b) {
                     return BuiltInRank(a.definition.id) < BuiltInRank(b.definition.id);
                   });
}

void SourceRegistry::AddUserFile(const std::string& path, const std::string& text) {
  SourceLoad load = LoadSourceDefinition(text, path);
  if (!load.definition) {
    rejected_.push_back({path, load.error});
    return;
  }
  LoadedSource source{std::move(*load.definition), path};
  // Overwriting in place keeps the source's position in the list and leaves one entry per id. The
  // origin changes along with the definition.
  for (LoadedSource& existing : loaded_) {
    if (existing.definition.id == source.definition.id) {
      existing = std::move(source);
      return;
    }
  }
  loaded_.push_back(std::move(source));
}

// Needs the built-in sites in place, since their captions are what corrections are matched
// against. A file that fails to load leaves the table as it was.
void SourceRegistry::CorrectSites(const std::string& path, const std::string& text) {
  std::vector<std::string> captions;
  for (const SiteDefinition& site : sites_) captions.push_back(site.caption);
  SitesLoad load = LoadSitesDefinition(text, path, captions);
  if (!load.sites) {
    rejected_.push_back({path, load.error});
    return;
  }
  // A correction takes over the whole entry, not single fields, while the table keeps its length
  // and order.
  for (SiteDefinition& correction : *load.sites) {
    for (SiteDefinition& site : sites_) {
      if (site.caption == correction.caption) site = std::move(correction);
    }
  }
  sitesOrigin_ = path;
  sitesRevision_ = load.revision;
}

// The pointer leads into loaded_, so it holds as long as the registry lives and is not changed.
const SourceDefinition* SourceRegistry::Find(std::string_view id) const {
  for (const LoadedSource& source : loaded_) {
    if (source.definition.id == id) return &source.definition;
  }
  return nullptr;
}

std::string UserSourcesFolder() {
  if (std::string folder = VariableValue("BRISCA_SOURCES_DIR"); !folder.empty()) return folder;
#ifdef _WIN32
  if (std::string appData = VariableValue("APPDATA"); !appData.empty()) {
    return appData + "\\Brisca\\sources\\";
  }
#else
  if (std::string config = VariableValue("XDG_CONFIG_HOME"); !config.empty()) {
    return config + "/brisca/sources/";
  }
  if (std::string home = VariableValue("HOME"); !home.empty()) {
    return home + "/.config/brisca/sources/";
  }
#endif
  return {};
}

const SourceRegistry& Sources() {
  // Initialization of a local static runs once, and threads arriving meanwhile wait for it. A
  // folder variable changed after that has no effect.
  static const SourceRegistry registry = SourceRegistry::Load(UserSourcesFolder());
  return registry;
}

namespace {

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
}

// Folds the letters of text alone, so start must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
         });
}

std::string HostOfVariable(const std::string& name, const std::string& fallback) {
  const std::string value = VariableValue(name);
  if (value.empty()) return fallback;
  // A refused value is passed on instead of the fallback, so that a mistyped variable does not
  // quietly select another host; NotConfiguredReason finds it through RefusedHostValue.
  return HostOfVariableValue(value).value_or(value);
}

}  // namespace

std::optional<std::string> HostOfVariableValue(std::string_view value) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithIgnoringCase(value, scheme)) {
      value.remove_prefix(scheme.size());
      if (value.ends_with('/')) value.remove_suffix(1);
      break;
    }
  }
  if (value.empty() || !std::all_of(value.begin(), value.end(), IsHostCharacter)) {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::string> RefusedHostValue(const std::string& name) {
  std::string value = VariableValue(name);
  if (value.empty() || HostOfVariableValue(value)) return std::nullopt;
  return value;
}

std::string EffectiveHost(const SourceDefinition& definition) {
  return HostOfVariable(definition.hostVariable,
                        SavedHost(definition.id).value_or(definition.host));
}

// Has to test in the same order as EffectiveHost, or the origin reported would not match the host
// used. A refused value counts as kVariable too.
HostOrigin EffectiveHostOrigin(const SourceDefinition& definition) {
  if (!VariableValue(definition.hostVariable).empty()) return HostOrigin::kVariable;
  if (SavedHost(definition.id)) return HostOrigin::kSaved;
  return HostOrigin::kDefinition;
}

// A named host has no saved value to consult: its variable decides, then the definition.
std::string EffectiveHost(const NamedHost& host) {
  return HostOfVariable(host.variable, host.host);
}

}  // namespace brisca
