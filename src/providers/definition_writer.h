#pragma once
// A definition written back as TOML (UTF-8), ready to be copied into the user's folder and
// edited: reading the text again gives the same definition.
#include <string>
#include <vector>

#include "providers/source_definition.h"

namespace brisca {

std::string SourceDefinitionToml(const SourceDefinition& definition);
std::string SitesToml(const std::vector<SiteDefinition>& sites, int revision);

// `text` (UTF-8) as a TOML string: a literal '…' when it holds a quote or a backslash and
// can be one, so that it reads as the page has it; otherwise a basic "…" with escapes.
std::string TomlString(const std::string& text);

}  // namespace brisca
