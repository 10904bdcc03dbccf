#pragma once
// Every source definition the program knows: the built-in ones, then the files of the user's
// folder (a file whose id is a built-in one replaces it; other ids add sources). The
// process-wide registry is loaded once, on first use, and only read afterwards: any thread
// may read it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/source_definition.h"

namespace brisca {

inline constexpr char kBuiltInOrigin[] = "built-in";

struct LoadedSource {
  SourceDefinition definition;
  std::string origin;  // kBuiltInOrigin or the file's path
};

struct RejectedFile {
  std::string path;
  std::string message;  // UTF-8: "FILE:LINE:COLUMN: KEY: what is wrong"
};

class SourceRegistry {
 public:
  // The built-in definitions, then every "*.toml" of `userFolder` in name order (none when
  // it is empty or missing). "sites.toml" there corrects the cloud-drive sites by caption.
  static SourceRegistry Load(const std::string& userFolder);

  // nullptr for an unknown id.
  const SourceDefinition* Find(std::string_view id) const;
  // Built-ins first in their fixed order (web, share, bt1, bt2), then added ids.
  const std::vector<LoadedSource>& Loaded() const { return loaded_; }
  const std::vector<RejectedFile>& Rejected() const { return rejected_; }
  // The sixteen cloud-drive sites with the user's corrections.
  const std::vector<SiteDefinition>& Sites() const { return sites_; }
  const std::string& SitesOrigin() const { return sitesOrigin_; }
  int SitesRevision() const { return sitesRevision_; }
  // The drives the result list's 网盘 column names besides the sites (the built-in
  // drives.toml; the user's folder does not change them).
  const std::vector<DriveDefinition>& Drives() const { return drives_; }

 private:
  void AddBuiltIns();
  void AddUserFile(const std::string& path, const std::string& text);
  void CorrectSites(const std::string& path, const std::string& text);

  std::vector<LoadedSource> loaded_;
  std::vector<RejectedFile> rejected_;
  std::vector<SiteDefinition> sites_;
  std::vector<DriveDefinition> drives_;
  std::string sitesOrigin_ = kBuiltInOrigin;
  int sitesRevision_ = 0;
};

// The user's folder: $BRISCA_SOURCES_DIR, else $XDG_CONFIG_HOME/brisca/sources/, else
// ~/.config/brisca/sources/ (on Windows %APPDATA%\Brisca\sources\); empty when none applies.
std::string UserSourcesFolder();

// The process-wide registry, loaded from the built-ins and UserSourcesFolder() on first use.
const SourceRegistry& Sources();

// A BRISCA_*_HOST value as the host it names. "host[:port]" stands as it is (a name, an IPv4
// or a bracketed IPv6 address, an optional port); so does "http://host[:port]" or
// "https://host[:port]", with or without one trailing "/", once the scheme and the slash are
// taken off (the definition's addresses keep their own scheme). Anything else (a path, a
// query, user info, a blank) is no host: nullopt, and the source refuses to run.
std::optional<std::string> HostOfVariableValue(std::string_view value);

// The value of the variable `name` when it is set and not empty, but no host
// (HostOfVariableValue); nullopt otherwise.
std::optional<std::string> RefusedHostValue(const std::string& name);

// The host an address of `definition` uses: its variable's value when set and not empty (as
// HostOfVariableValue reads it; a refused value as it stands), else the host the user saved
// for its id (user_settings.h, the current snapshot), otherwise the definition's host. Read
// afresh each time.
std::string EffectiveHost(const SourceDefinition& definition);
// Which of the three EffectiveHost took.
enum class HostOrigin { kVariable, kSaved, kDefinition };
HostOrigin EffectiveHostOrigin(const SourceDefinition& definition);
std::string EffectiveHost(const NamedHost& host);

}  // namespace brisca
