// The result table's view: its columns (shown and hidden from the header's context menu),
// sorting by a header click, the tooltips of cut cells, and below the list the 隐藏失效 box,
// the filter box and its counter.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

#include "gui/main_window.h"
#include "gui/result_columns.h"
#include "gui/result_table_model.h"
#include "gui/tab_control.h"
#include "gui/window_texts.h"

namespace brisca::gui {

namespace {
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The strip below the list (in the tab control's coordinates at the start size); it moves
// down with the list's bottom as the window grows.
constexpr QRect kHideDeadBox{204, 440, 80, 20};
constexpr QRect kFilterLabel{288, 440, 32, 20};
constexpr QRect kFilterBox{320, 440, 200, 20};
constexpr QRect kFilterCounter{528, 440, 136, 20};

// A cell cut short by its column shows its whole text as a tooltip; one that fits shows none.
class CutCellTips : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // The room the style leaves for the text: the cell less its margins on both sides.
    const int room =
        option.rect.width() -
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, view) + 1);
    if (!text.isEmpty() && option.fontMetrics.horizontalAdvance(text) > room) {
      QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
};
}  // namespace

void MainWindow::BuildListView(QWidget* listPage) {
  超级列表框1->setAccessibleName(U(texts::kResultListName));
  超级列表框1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  超级列表框1->setItemDelegate(new CutCellTips(超级列表框1));
  QHeaderView* header = 超级列表框1->horizontalHeader();
  for (int column = 0; column < kColumnCount; ++column) {
    header->resizeSection(column, ColumnStartWidth(column));
    // The columns after the address appear once they have something to show (or when chosen
    // from the header's menu): a search of one source looks as it always did.
    header->setSectionHidden(column, column > kAddressColumn);
  }
  // A click on a header sorts by its column; the window keeps the order (HeaderClicked).
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  connect(header, &QHeaderView::sectionClicked, this, &MainWindow::HeaderClicked);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this, &MainWindow::ShowHeaderMenu);
  model_->SetCountsObserver([this] { ShowViewCounts(); });
  model_->SetColumnFilledObserver([this](int column) {
    if (columnChosen_[static_cast<std::size_t>(column)]) return;
    超级列表框1->horizontalHeader()->setSectionHidden(column, false);
    // The drive goes with the sources: a search of several sources shows both.
    if (column == kSourcesColumn && !columnChosen_[kDriveColumn]) {
      超级列表框1->horizontalHeader()->setSectionHidden(kDriveColumn, false);
    }
    FitListColumns();
  });

  选择框隐藏失效 = new QCheckBox(U(texts::kHideDeadCaption), listPage);
  选择框隐藏失效->setObjectName(QStringLiteral("选择框隐藏失效"));
  选择框隐藏失效->setAccessibleName(U(texts::kHideDeadCaption));
  connect(选择框隐藏失效, &QCheckBox::toggled, this,
          [this](bool hide) { model_->SetHideDead(hide); });
  标签筛选 = new QLabel(U(texts::kFilterLabel), listPage);
  标签筛选->setObjectName(QStringLiteral("标签筛选"));
  编辑框筛选 = new QLineEdit(listPage);
  编辑框筛选->setObjectName(QStringLiteral("编辑框筛选"));
  编辑框筛选->setAccessibleName(U(texts::kFilterLabel));
  标签筛选->setBuddy(编辑框筛选);
  connect(编辑框筛选, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_->SetFilter(text); });
  标签筛选计数 = new QLabel(listPage);
  标签筛选计数->setObjectName(QStringLiteral("标签筛选计数"));
  ShowViewCounts();
  PlaceListViewControls(0);
}

void MainWindow::PlaceListViewControls(int extraHeight) {
  QWidget* listPage = 超级列表框1->parentWidget();
  for (const auto& [control, rect] : {std::pair<QWidget*, QRect>{选择框隐藏失效, kHideDeadBox},
                                      {标签筛选, kFilterLabel},
                                      {编辑框筛选, kFilterBox},
                                      {标签筛选计数, kFilterCounter}}) {
    选择夹1->PlaceOnPage(listPage, control, rect.translated(0, extraHeight));
  }
}

void MainWindow::ShowViewCounts() {
  标签筛选计数->setText(U(texts::kFilterCounter).arg(model_->rowCount()).arg(model_->TotalRows()));
}

void MainWindow::HeaderClicked(int column) {
  // 序号 gives back the list's order; another column sorts up, and down on a second click.
  QHeaderView* header = 超级列表框1->horizontalHeader();
  Qt::SortOrder order = Qt::AscendingOrder;
  if (column == kNumberColumn) {
    column = -1;
  } else if (model_->SortColumn() == column && model_->SortOrder() == Qt::AscendingOrder) {
    order = Qt::DescendingOrder;
  }
  model_->sort(column, order);
  header->setSortIndicator(column, order);
  超级列表框1->scrollTo(超级列表框1->currentIndex());
}

void MainWindow::ShowHeaderMenu(QPoint pos) {
  QHeaderView* header = 超级列表框1->horizontalHeader();
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("列菜单"));
  for (int column = 0; column < kColumnCount; ++column) {
    QAction* item = menu.addAction(U(ColumnCaption(column)));
    item->setCheckable(true);
    item->setChecked(!header->isSectionHidden(column));
    // The title stays: a table without columns could not be brought back from this menu.
    item->setEnabled(column != kTitleColumn);
    connect(item, &QAction::toggled, this, [this, header, column](bool shown) {
      columnChosen_[static_cast<std::size_t>(column)] = true;
      header->setSectionHidden(column, !shown);
      if (shown && header->sectionSize(column) == 0) {
        header->resizeSection(column, ColumnStartWidth(column));
      }
      FitListColumns();
    });
  }
  menu.exec(header->mapToGlobal(pos));
}

std::vector<int> MainWindow::SelectedListRows() const {
  QModelIndexList selected = 超级列表框1->selectionModel()->selectedRows();
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(selected.size()));
  for (const QModelIndex& index : selected) {
    const int row = model_->ListRow(index.row());
    if (row >= 0) rows.push_back(row);
  }
  return rows;
}

std::vector<ResultRow> MainWindow::ShownRows() const {
  std::vector<ResultRow> rows;
  rows.reserve(model_->ShownRows().size());
  for (int row : model_->ShownRows()) rows.push_back(results_->Row(row));
  return rows;
}

}  // namespace brisca::gui
