/*
 * Keeps result rows compactly: a row's texts lie end to end in a shared character block, and the
 * row holds only their place, lengths, flags and a small number for its source id. Functions
 * ending in Locked expect the caller to hold mutex_, and the readers return copies made under it.
 * A change that takes effect raises version_ under the lock and calls the listener after releasing
 * it, so the listener can read the list without deadlock.
 */
#include "search/result_list.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace brisca {

namespace {
// Texts go into blocks of this size; a row longer than a block gets a block of its own.
constexpr std::size_t kBlockBytes = 256 * 1024;
}  // namespace

// Points `row` at a fresh copy of all its texts, written in array order without separators;
// TextLocked finds them again by adding up the lengths. Only the last block is ever written to.
void ResultList::StoreTextsLocked(PackedRow& row,
                                  const std::array<std::string_view, kTexts>& texts) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < kTexts; ++i) {
    row.lengths[i] = static_cast<std::uint32_t>(texts[i].size());
    total += texts[i].size();
  }
  // The free end of the old block is given up, as a row never spans two blocks. With 262,000 bytes
  // of 262,144 used, a 200-byte row opens a new block at offset 0. A row whose texts are all empty
  // adds nothing and fits even in a full block.
  if (blocks_.empty() || lastUsed_ + total > blockSizes_.back()) {
    const std::size_t size = std::max(kBlockBytes, total);
    blocks_.push_back(std::make_unique<char[]>(size));
    blockSizes_.push_back(size);
    lastUsed_ = 0;
  }
  row.block = static_cast<std::uint32_t>(blocks_.size() - 1);
  row.offset = static_cast<std::uint32_t>(lastUsed_);
  char* at = blocks_.back().get() + lastUsed_;
  for (const std::string_view text : texts) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
  }
  lastUsed_ += total;
}

// The view points into a block. Growing blocks_ moves only the owning pointers, not the
// characters, so views survive later appends, but Clear frees the blocks. Callers therefore copy
// the text before they release the lock.
std::string_view ResultList::TextLocked(const PackedRow& row, std::size_t text) const {
  // An empty text needs no block (an empty row may come before any block exists).
  if (row.lengths[text] == 0) return {};
  std::size_t start = row.offset;
  for (std::size_t i = 0; i < text; ++i) start += row.lengths[i];
  return {blocks_[row.block].get() + start, row.lengths[text]};
}

// Gives each distinct id a number, adding it at first sight. Number 0 means no source, so slot 0
// of sources_ is a placeholder that the search skips. The last number that fits 16 bits is 65,535;
// once it is taken, a new id gets 0.
std::uint16_t ResultList::SourceIndexLocked(std::string_view id) {
  if (id.empty()) return 0;
  if (sources_.empty()) sources_.emplace_back();
  const auto at = std::find(sources_.begin() + 1, sources_.end(), id);
  if (at != sources_.end()) return static_cast<std::uint16_t>(at - sources_.begin());
  if (sources_.size() > 0xFFFF) return 0;  // more ids than any registry holds
  sources_.emplace_back(id);
  return static_cast<std::uint16_t>(sources_.size() - 1);
}

void ResultList::Clear() {
  {
    std::lock_guard lock(mutex_);
    rows_.clear();
    blocks_.clear();
    blockSizes_.clear();
    lastUsed_ = 0;
    sources_.clear();
    addedSources_.clear();
    // Counted on rather than reset, so that a reader comparing versions notices the clearing.
    ++version_;
  }
  Notify({ResultListChange::Kind::Cleared});
}

// Returns the 0-based index, unlike AppendRow. The row has no stored number text, but it counts:
// an AppendRow after a single empty row is numbered 2.
int ResultList::AppendEmptyRow() {
  int row;
  {
    std::lock_guard lock(mutex_);
    rows_.emplace_back();
    row = static_cast<int>(rows_.size()) - 1;
    ++version_;
  }
  Notify({ResultListChange::Kind::RowAppended, row});
  return row;
}

// Returns the new row's 1-based number, which equals the row count after the append; the listener
// gets the 0-based index, one less.
int ResultList::AppendRow(const RunRow& row) {
  int rows;
  {
    std::lock_guard lock(mutex_);
    PackedRow& packed = rows_.emplace_back();
    rows = static_cast<int>(rows_.size());
    const std::string number = std::to_string(rows);
    const RowFields& fields = row.fields;
    // Temporaries made for these views live until the call ends, and by then the bytes have been
    // copied.
    StoreTextsLocked(packed, {number, row.title, row.address, fields.size.value_or(""),
                              fields.date.value_or(""), fields.code.value_or("")});
    // Absent and empty fields both have length 0, so these bits tell them apart for Whole. Size
    // and code without a date give 1 | 4 = 5.
    packed.present = static_cast<std::uint8_t>((fields.size ? 1 : 0) | (fields.date ? 2 : 0) |
                                               (fields.code ? 4 : 0));
    packed.titled = row.titled;
    packed.source = SourceIndexLocked(row.sourceId);
    ++version_;
  }
  Notify({ResultListChange::Kind::RowAppended, rows - 1});
  return rows;
}

int ResultList::AppendRow(std::string title, std::string address) {
  RunRow row;
  row.title = std::move(title);
  row.address = std::move(address);
  return AppendRow(row);
}

int ResultList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

void ResultList::SetCell(int row, int column, std::string text) {
  {
    std::lock_guard lock(mutex_);
    // Columns 0 to 2 are number, title and address; size, date and code cannot be reached through
    // a cell. A position out of range returns before the version or the listener is touched.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 2) return;
    PackedRow& packed = rows_[static_cast<size_t>(row)];
    // The row's texts are stored anew with the cell changed; the old bytes stay unused (a
    // cell is changed only by tests and direct callers, never by a run).
    std::array<std::string, kTexts> texts;
    for (std::size_t i = 0; i < kTexts; ++i) texts[i] = std::string(TextLocked(packed, i));
    texts[static_cast<size_t>(column)] = std::move(text);
    std::array<std::string_view, kTexts> views;
    for (std::size_t i = 0; i < kTexts; ++i) views[i] = texts[i];
    StoreTextsLocked(packed, views);
    ++version_;
  }
  Notify({ResultListChange::Kind::CellChanged, row, column});
}

std::string ResultList::Cell(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 2) return {};
  return std::string(TextLocked(rows_[static_cast<size_t>(row)], static_cast<size_t>(column)));
}

ResultRow ResultList::Row(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const PackedRow& packed = rows_[static_cast<size_t>(row)];
  return ResultRow{{std::string(TextLocked(packed, kNumber)),
                    std::string(TextLocked(packed, kTitle)),
                    std::string(TextLocked(packed, kAddress))}};
}

// The number comes from the row's position, not from its stored text, so it is also right for an
// empty row and after SetCell on column 0. A row out of range gives a default RunRow.
RunRow ResultList::Whole(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const PackedRow& packed = rows_[static_cast<size_t>(row)];
  RunRow whole;
  whole.number = row + 1;
  whole.titled = packed.titled;
  whole.title = TextLocked(packed, kTitle);
  whole.address = TextLocked(packed, kAddress);
  if (packed.source != 0) whole.sourceId = sources_[packed.source];
  if (packed.present & 1) whole.fields.size = std::string(TextLocked(packed, kSize));
  if (packed.present & 2) whole.fields.date = std::string(TextLocked(packed, kDate));
  if (packed.present & 4) whole.fields.code = std::string(TextLocked(packed, kCode));
  return whole;
}

std::vector<ResultRow> ResultList::Snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<ResultRow> rows;
  rows.reserve(rows_.size());
  for (const PackedRow& packed : rows_) {
    rows.push_back(ResultRow{{std::string(TextLocked(packed, kNumber)),
                              std::string(TextLocked(packed, kTitle)),
                              std::string(TextLocked(packed, kAddress))}});
  }
  return rows;
}

// Records a further source for a row that already exists. The row's own source and ids added
// before are skipped without a new version or a notification, so each id appears once in
// SourcesOf.
void ResultList::AddSource(int row, std::string_view sourceId) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size()) || sourceId.empty()) return;
    const std::uint16_t source = SourceIndexLocked(sourceId);
    if (source == 0 || source == rows_[static_cast<size_t>(row)].source) return;
    std::vector<std::uint16_t>& added = addedSources_[row];
    if (std::find(added.begin(), added.end(), source) != added.end()) return;
    added.push_back(source);
    ++version_;
  }
  Notify({ResultListChange::Kind::MarksChanged, row});
}

std::vector<std::string> ResultList::SourcesOf(int row) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return ids;
  // The row's own source comes first, then the added ones in the order they arrived.
  if (const std::uint16_t own = rows_[static_cast<size_t>(row)].source; own != 0) {
    ids.push_back(sources_[own]);
  }
  if (const auto added = addedSources_.find(row); added != addedSources_.end()) {
    for (const std::uint16_t source : added->second) ids.push_back(sources_[source]);
  }
  return ids;
}

void ResultList::SetLinkMark(int row, RowLinkMark mark) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    RowLinkMark& current = rows_[static_cast<size_t>(row)].mark;
    // Setting the same mark again is no change, which spares the listener a needless call.
    if (current == mark) return;
    current = mark;
    ++version_;
  }
  Notify({ResultListChange::Kind::MarksChanged, row});
}

RowLinkMark ResultList::LinkMarkOf(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return RowLinkMark::None;
  return rows_[static_cast<size_t>(row)].mark;
}

std::uint64_t ResultList::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void ResultList::SetListener(Listener listener) {
  // An empty function is stored as a null pointer, which Notify takes as no listener.
  auto next = listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr;
  std::lock_guard lock(listenerMutex_);
  listener_ = std::move(next);
}

// Must be called without mutex_ held. The shared pointer is copied under its own lock and called
// outside it, so a listener may replace itself: the copy keeps the running function alive. Other
// threads may have changed the list again by the time the listener reads it.
void ResultList::Notify(const ResultListChange& change) {
  std::shared_ptr<const Listener> listener;
  {
    std::lock_guard lock(listenerMutex_);
    listener = listener_;
  }
  if (listener) (*listener)(change);
}

}  // namespace brisca
