#include "providers/listed_entries.h"

namespace brisca {

bool ListedEntries::AddPage(const std::vector<PageEntry>& entries) {
  bool anyNew = false;
  for (const PageEntry& entry : entries) {
    std::string key;
    key.reserve(entry.title.size() + entry.link.size() + entry.code.size() + 2);
    key.append(entry.title).append(1, '\0').append(entry.link).append(1, '\0').append(entry.code);
    anyNew |= keys_.insert(std::move(key)).second;
  }
  return anyNew;
}

}  // namespace brisca
