#include "links/folded_rows.h"

#include "links/fold_key.h"

namespace brisca {

FoldedPlace FoldedRows::Add(const RunRow& row) {
  Waiting waiting{{row, {row.sourceId}}, {}};
  if (fold_) {
    if (std::optional<std::string> key = FoldKey(row.address)) {
      const auto [seen, isNew] = seen_.try_emplace(*key);
      if (!isNew) {
        if (seen->second.waiting != nullptr) {
          seen->second.waiting->folded.sources.push_back(row.sourceId);
        }
        return {false, seen->second.index};
      }
      waiting.key = std::move(*key);
    }
  }
  waiting_.push_back(std::move(waiting));
  if (!waiting_.back().key.empty()) seen_[waiting_.back().key] = {joined_, &waiting_.back()};
  return {true, joined_++};
}

FoldedRow FoldedRows::TakeFront() {
  Waiting front = std::move(waiting_.front());
  waiting_.pop_front();
  if (!front.key.empty()) seen_[front.key].waiting = nullptr;
  return std::move(front.folded);
}

}  // namespace brisca
