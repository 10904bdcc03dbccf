#include "providers/listed_entries.h"

#include <string>
#include <string_view>

namespace brisca {

namespace {

// FNV-1a over the entry's fields, each followed by a NUL, so that "ab"+"c" and "a"+"bc" differ.
std::uint64_t KeyOf(const PageEntry& entry) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::string_view field : {std::string_view(entry.title), std::string_view(entry.link),
                                       std::string_view(entry.code)}) {
    for (const char c : field) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    hash *= 1099511628211ULL;  // the NUL after the field
  }
  return hash;
}

}  // namespace

bool ListedEntries::AddPage(const std::vector<PageEntry>& entries) {
  bool anyNew = false;
  for (const PageEntry& entry : entries) {
    anyNew |= keys_.insert(KeyOf(entry)).second;
  }
  return anyNew;
}

}  // namespace brisca
