#pragma once
// The title of a result row made fit to be an exported file's name and a record's title line.
#include <string>
#include <string_view>

namespace brisca {

// Seventeen replacements in a fixed order, each one left-to-right pass of ReplaceText over the
// output of the one before: drops the sites' advertising words and separators, and turns the
// characters a Windows file name forbids (apart from "*" and "?") into full-width look-alikes.
// The words are the built-in web definition's title words (providers/title_words.h) with the
// export's own two differences. GBK in, GBK out.
std::string CleanExportTitle(std::string_view title);

}  // namespace brisca
