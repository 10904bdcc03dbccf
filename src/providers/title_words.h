#pragma once
// The words a web-search title loses and the characters it has replaced, in one place: the
// title steps of the built-in web definition (sources/web.toml). The window's and brisca-cli's
// web source run them as its definition's steps, CleanWebTitle runs them, and the export's
// title cleaning is made from them (export/clean_export_title.cpp). They are read from the
// built-in file, never from a user's: a user's web definition changes no exported file name.
#include <vector>

#include "providers/source_definition.h"

namespace brisca {

// The built-in web definition's title steps after its "after_last" and "stop_if_empty"
// steps: the deletions and replacements, in order. Empty only in a build whose own web
// definition was refused (the tests rule that out).
const std::vector<TextStep>& BuiltInTitleWords();

}  // namespace brisca
