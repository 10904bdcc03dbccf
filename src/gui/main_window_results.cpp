// The result list's actions: open on double click, the popup menu and its copy items.
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>

#include "gui/export_window.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/result_columns.h"
#include "gui/result_table_model.h"
#include "gui/shell_actions.h"
#include "gui/window_texts.h"
#include "text/gbk.h"

namespace brisca::gui {

namespace {
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

const std::string& EmptyTitleTip() {
  static const std::string tip = Gbk(texts::kEmptyTitleTip);
  return tip;
}
}  // namespace

int MainWindow::CurrentRow() const {
  const QItemSelectionModel* selection = 超级列表框1->selectionModel();
  const QModelIndex current = selection->currentIndex();
  if (current.isValid() && selection->isRowSelected(current.row())) return current.row();
  QModelIndexList selected = selection->selectedRows();
  if (selected.isEmpty()) return -1;
  return std::min_element(
             selected.begin(), selected.end(),
             [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
      ->row();
}

std::string MainWindow::CellOfCurrentRow(int column) const {
  return results_->Cell(model_->ListRow(CurrentRow()), column);  // empty for row -1
}

QPoint MainWindow::CurrentRowPoint() const {
  QWidget* viewport = 超级列表框1->viewport();
  const int row = CurrentRow();
  if (row < 0) return viewport->mapToGlobal(QPoint(8, 8));
  const QModelIndex title = 超级列表框1->model()->index(row, 1);
  超级列表框1->scrollTo(title);
  const QRect cell = 超级列表框1->visualRect(title);
  return viewport->mapToGlobal(QPoint(cell.left() + 8, cell.center().y()));
}

void MainWindow::ShowTip(const std::string& gbkText) {
  if (tipPlace_ == TipPlace::Row) {
    ShowTipAt(CurrentRowPoint(), gbkText);
  } else {
    ShowTipAtMouse(gbkText);
  }
}

void MainWindow::ResultListDoubleClicked() {
  const std::string address = CellOfCurrentRow(2);
  if (!OpenAddress(address)) {
    static const std::string tip = Gbk(texts::kNoOpenableAddressTip);
    ShowTip(tip);
  }
}

void MainWindow::ResultListRightClicked() {
  OpenRowMenu(TipPlace::Mouse);
}

void MainWindow::ResultListMenuKeyPressed() {
  OpenRowMenu(TipPlace::Row);
}

void MainWindow::OpenRowMenu(TipPlace place) {
  // The items chosen from this menu show their tips at the same place.
  tipPlace_ = place;
  if (CellOfCurrentRow(1).empty()) {
    ShowTip(EmptyTitleTip());
    return;
  }
  菜单->popup(place == TipPlace::Row ? CurrentRowPoint() : QCursor::pos());
}

void MainWindow::CopyAndTip(const std::string& text) {
  static const std::string before = Gbk(texts::kCopyTipBefore);
  static const std::string after = Gbk(texts::kCopyTipAfter);
  PutTextOnClipboard(text);  // without a clipboard the tip is shown all the same
  ShowTip(before + text + after);
}

void MainWindow::CopySelected(const std::function<std::string(int listRow)>& rowText) {
  const std::vector<int> rows = SelectedListRows();
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += rowText(rows[i]);
  }
  if (rows.size() <= 1) {
    CopyAndTip(text);  // one row: the text and the tip as they always were
    return;
  }
  PutTextOnClipboard(text);
  ShowTip(ToGbk(U(texts::kCopyRowsTip).arg(rows.size())));
}

void MainWindow::CopyTitleChosen() {
  CopySelected([this](int row) { return results_->Cell(row, 1); });
}

void MainWindow::CopyAddressChosen() {
  CopySelected([this](int row) { return results_->Cell(row, 2); });
}

void MainWindow::CopyTitleAndAddressChosen() {
  // One read of each row, so a new search clearing the list between the two cells cannot
  // pair one row's title with another row's address.
  CopySelected([this](int listRow) {
    const ResultRow row = results_->Row(listRow);
    return row.title() + "\r\n" + row.address();
  });
}

void MainWindow::CopyAddressAndCodeChosen() {
  static const std::string before = Gbk(texts::kCodeBefore);
  CopySelected([this](int listRow) {
    const RunRow row = results_->Whole(listRow);
    const std::string code = ExtractionCode(row.address, row.fields);
    return code.empty() ? row.address : row.address + before + code;
  });
}

void MainWindow::ShortAddressChosen() {
  static const std::string text = Gbk(texts::kShortAddressText);
  static const std::string caption = Gbk(texts::kShortAddressCaption);
  ShowMessageBox(this, text, caption, BoxIcon::None);
}

void MainWindow::ExportTxtChosen() {
  // The rows as the table shows them when the export starts.
  OpenExportWindow([window = QPointer<MainWindow>(this)] {
    if (!window) return std::vector<ResultRow>();
    window->model_->Sync();
    return window->ShownRows();
  });
}

bool MainWindow::ResultListKeyPressed(QKeyEvent* key) {
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain) {
    tipPlace_ = TipPlace::Row;
    ResultListDoubleClicked();  // Enter opens the row as a double click does
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    // The view's own copy would take the one cell under the cursor. Without a titled row
    // selected the key follows the right click's rule: the tip, and the clipboard is kept.
    tipPlace_ = TipPlace::Row;
    if (CellOfCurrentRow(1).empty()) {
      ShowTip(EmptyTitleTip());
    } else {
      CopyTitleAndAddressChosen();
    }
    return true;
  }
  if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
    ResultListMenuKeyPressed();
    return true;
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_ && event->type() == QEvent::Resize) {
    LayOutForSize(static_cast<QResizeEvent*>(event)->size());
  } else if (watched == 编辑框1 && event->type() == QEvent::FocusIn) {
    SearchBoxFocused();
  } else if ((watched == 超级列表框1 || watched == 超级列表框1->viewport()) &&
             event->type() == QEvent::ContextMenu) {
    // A right click (sent on the press) or the Menu key (sent to the focused list).
    if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
      ResultListMenuKeyPressed();
    } else {
      ResultListRightClicked();
    }
    return true;
  } else if (watched == 超级列表框1 && event->type() == QEvent::KeyPress) {
    if (ResultListKeyPressed(static_cast<QKeyEvent*>(event))) return true;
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
      tipPlace_ = TipPlace::Mouse;
      ResultListDoubleClicked();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brisca::gui
