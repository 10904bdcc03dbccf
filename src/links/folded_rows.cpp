#include "links/folded_rows.h"

#include "links/fold_key.h"

namespace brisca {

bool FoldedRows::Add(const RunRow& row) {
  Waiting waiting{{row, {row.sourceId}}, {}};
  if (fold_) {
    if (std::optional<std::string> key = FoldKey(row.address)) {
      const auto [seen, isNew] = seen_.try_emplace(*key, nullptr);
      if (!isNew) {
        if (seen->second != nullptr) seen->second->folded.sources.push_back(row.sourceId);
        return false;
      }
      waiting.key = std::move(*key);
    }
  }
  waiting_.push_back(std::move(waiting));
  if (!waiting_.back().key.empty()) seen_[waiting_.back().key] = &waiting_.back();
  return true;
}

FoldedRow FoldedRows::TakeFront() {
  Waiting front = std::move(waiting_.front());
  waiting_.pop_front();
  if (!front.key.empty()) seen_[front.key] = nullptr;
  return std::move(front.folded);
}

}  // namespace brisca
