#pragma once
// The Qt view's model over the thread-safe result list. Sources append and fill rows from
// their worker threads; the list's listener only raises a flag and, when the flag was down,
// posts one sync to the GUI thread, so a hundred thousand rows cost a handful of updates
// rather than one event each.
#include <QAbstractTableModel>
#include <atomic>
#include <limits>
#include <memory>

#include "search/result_list.h"

namespace brisca::gui {

class GuiInbox;

class ResultTableModel : public QAbstractTableModel {
 public:
  ResultTableModel(std::shared_ptr<ResultList> results, QObject* parent);
  ~ResultTableModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Brings the view up to the list at once (the posted sync does the same later).
  void Sync();

 private:
  static constexpr int kNoRow = std::numeric_limits<int>::max();
  // Shared with the listener, which runs on the writing thread and may outlive the model.
  struct Changes {
    std::atomic<bool> syncPosted{false};
    std::atomic<bool> cleared{false};
    std::atomic<int> firstChangedRow{kNoRow};
    std::shared_ptr<GuiInbox> inbox;
    ResultTableModel* model = nullptr;  // used only by work the inbox runs while it lives
  };
  static void OnChange(Changes& changes, const ResultListChange& change);

  std::shared_ptr<ResultList> results_;
  std::shared_ptr<Changes> changes_;
  int shownRows_ = 0;  // rows the view knows about; GUI thread only
};

}  // namespace brisca::gui
