#pragma once
// Reading a definition file. A file is taken as a whole or refused as a whole: the first
// problem found is the message, "FILE:LINE:COLUMN: KEY: what is wrong". Nothing here throws.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "providers/source_definition.h"

namespace brisca {

struct SourceLoad {
  std::optional<SourceDefinition> definition;
  std::string error;  // UTF-8; empty when the file was taken
};

// `text` is the file's content (UTF-8 TOML); `fileName` names it in messages and must be
// "ID.toml" for the id the file declares (its folder, if any, is not looked at).
SourceLoad LoadSourceDefinition(std::string_view text, std::string_view fileName);

struct SitesLoad {
  std::optional<std::vector<SiteDefinition>> sites;  // in the file's order
  int revision = 0;
  std::string error;  // UTF-8; empty when the file was taken
};

// The cloud-drive sites file ("sites.toml"). `knownCaptions` (GBK), when not empty, lists the
// captions a site may have: a user file corrects sites, it cannot add radio boxes.
SitesLoad LoadSitesDefinition(std::string_view text, std::string_view fileName,
                              const std::vector<std::string>& knownCaptions = {});

struct DrivesLoad {
  std::optional<std::vector<DriveDefinition>> drives;  // in the file's order
  int revision = 0;
  std::string error;  // UTF-8; empty when the file was taken
};

// The drives file ("drives.toml"): the drives of the 网盘 column besides the sites.
DrivesLoad LoadDrivesDefinition(std::string_view text, std::string_view fileName);

}  // namespace brisca
