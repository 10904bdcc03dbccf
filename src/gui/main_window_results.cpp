// The result list's actions: open on double click, the popup menu and its copy items.
#include <QCursor>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shell_actions.h"
#include "gui/window_texts.h"
#include "text/gbk.h"

namespace brisca::gui {

int MainWindow::CurrentRow() const {
  const QModelIndexList selected = 超级列表框1->selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

std::string MainWindow::CellOfCurrentRow(int column) const {
  return results_->Cell(CurrentRow(), column);  // empty for row -1
}

void MainWindow::ResultListDoubleClicked() {
  const std::string address = CellOfCurrentRow(2);
  if (!OpenAddress(address)) {
    static const std::string tip = Gbk(texts::kNoOpenableAddressTip);
    ShowTipAtMouse(tip);
  }
}

void MainWindow::ResultListRightClicked() {
  if (CellOfCurrentRow(1).empty()) {
    static const std::string tip = Gbk(texts::kEmptyTitleTip);
    ShowTipAtMouse(tip);
    return;
  }
  菜单->popup(QCursor::pos());
}

void MainWindow::CopyAndTip(const std::string& text) {
  static const std::string before = Gbk(texts::kCopyTipBefore);
  static const std::string after = Gbk(texts::kCopyTipAfter);
  PutTextOnClipboard(text);  // without a clipboard the tip is shown all the same
  ShowTipAtMouse(before + text + after);
}

void MainWindow::CopyTitleChosen() {
  CopyAndTip(CellOfCurrentRow(1));
}

void MainWindow::CopyAddressChosen() {
  CopyAndTip(CellOfCurrentRow(2));
}

void MainWindow::CopyTitleAndAddressChosen() {
  // One read of the row, so a new search clearing the list between the two cells cannot pair
  // one row's title with another row's address.
  const ResultRow row = results_->Row(CurrentRow());
  CopyAndTip(row.title() + "\r\n" + row.address());
}

void MainWindow::ShortAddressChosen() {
  static const std::string text = Gbk(texts::kShortAddressText);
  static const std::string caption = Gbk(texts::kShortAddressCaption);
  ShowMessageBox(this, text, caption, BoxIcon::None);
}

void MainWindow::ExportTxtChosen() {
  OpenExportWindow(*results_);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == 编辑框1 && event->type() == QEvent::FocusIn) {
    SearchBoxFocused();
  } else if (watched == 超级列表框1->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                                    event->type() == QEvent::MouseButtonDblClick)) {
    // As in the system's list view, a click selects the row under the pointer, and a click
    // below the rows leaves no row selected. Done here, before the view sees the event, so
    // the double-click handler reads the row that was clicked.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = 超级列表框1->indexAt(mouse->position().toPoint());
    if (!index.isValid()) {
      超级列表框1->clearSelection();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      超级列表框1->selectRow(index.row());
    }
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
      ResultListDoubleClicked();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brisca::gui
