#include "gui/result_table_model.h"

#include "gui/gui_inbox.h"
#include "gui/qt_text.h"
#include "gui/window_texts.h"

namespace brisca::gui {

ResultTableModel::ResultTableModel(std::shared_ptr<ResultList> results, QObject* parent)
    : QAbstractTableModel(parent),
      results_(std::move(results)),
      changes_(std::make_shared<Changes>()) {
  changes_->inbox = GuiInbox::Create(this);
  changes_->model = this;
  shownRows_ = results_->RowCount();
  results_->SetListener(
      [changes = changes_](const ResultListChange& change) { OnChange(*changes, change); });
}

ResultTableModel::~ResultTableModel() {
  results_->SetListener({});
}

void ResultTableModel::OnChange(Changes& changes, const ResultListChange& change) {
  if (change.kind == ResultListChange::Kind::Cleared) {
    changes.cleared.store(true);
  } else if (change.kind == ResultListChange::Kind::CellChanged ||
             change.kind == ResultListChange::Kind::MarksChanged) {
    int first = changes.firstChangedRow.load();
    while (change.row < first &&
           !changes.firstChangedRow.compare_exchange_weak(first, change.row)) {
    }
  }
  if (changes.syncPosted.exchange(true)) return;
  // The inbox's receiver is a child of the model: the sync is dropped once the model is gone.
  changes.inbox->Post([model = changes.model] { model->Sync(); });
}

void ResultTableModel::Sync() {
  // Lower the flag before reading the list: a change made after this point posts again, and
  // one made before it is seen below (the exchange reads the writer's raising of the flag).
  changes_->syncPosted.exchange(false);
  const bool cleared = changes_->cleared.exchange(false);
  const int firstChanged = changes_->firstChangedRow.exchange(kNoRow);
  const int rows = results_->RowCount();
  if (cleared || rows < shownRows_) {
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
    return;
  }
  const int oldRows = shownRows_;
  if (rows > oldRows) {
    beginInsertRows({}, oldRows, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  }
  // Cells filled in rows the view already showed (new rows are drawn from the list anyway).
  if (firstChanged < oldRows) emit dataChanged(index(firstChanged, 0), index(oldRows - 1, 2));
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  // A row the list no longer has (cleared, not yet synced) reads as empty.
  return FromGbk(results_->Cell(index.row(), index.column()));
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0:
      return QString::fromUtf8(texts::kNumberHeader);
    case 1:
      return QString::fromUtf8(texts::kTitleHeader);
    case 2:
      return QString::fromUtf8(texts::kAddressHeader);
    default:
      return {};
  }
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace brisca::gui
