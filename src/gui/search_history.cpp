/*
 * Keeps the searched keywords in one string list model that the completer, the menu's clear item
 * and the settings all read from. The constructor loads the model and hooks it to the box; after
 * that Remember and Clear replace the whole list and write it out through Save. The model and
 * completer are children of this object, itself a child of the box, so they go when the box does.
 */
#include "gui/search_history.h"

#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <memory>

#include "gui/window_settings.h"

namespace brisca::gui {

namespace {
const QString kKey = QStringLiteral("history/keywords");
}

SearchHistory::SearchHistory(QLineEdit* box)
    : QObject(box),
      box_(box),
      model_(new QStringListModel(this)),
      completer_(new QCompleter(model_, this)) {
  QStringList kept = OpenWindowSettings()->value(kKey).toStringList();
  // The stored list is not taken as it stands: the rules Remember keeps (no duplicates, at most
  // kKept) are applied again on load.
  kept.removeDuplicates();
  while (kept.size() > kKept) kept.removeLast();
  model_->setStringList(kept);
  completer_->setObjectName(QStringLiteral("搜索历史"));
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  box_->setCompleter(completer_);
  // The box's own menu, with the history's item after its editing items.
  box_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(box_, &QLineEdit::customContextMenuRequested, this, &SearchHistory::ShowMenu);
}

void SearchHistory::Remember(const QString& keyword) {
  QStringList keywords = model_->stringList();
  // Taken out before it is put in front, so it stays single: with a, b, c kept, remembering c
  // gives c, a, b. The comparison is case-sensitive, so Foo and foo are two entries.
  keywords.removeAll(keyword);
  keywords.prepend(keyword);
  while (keywords.size() > kKept) keywords.removeLast();
  model_->setStringList(keywords);
  Save();
}

void SearchHistory::Clear() {
  model_->setStringList({});
  Save();
}

QStringList SearchHistory::Keywords() const {
  return model_->stringList();
}

void SearchHistory::Save() const {
  const std::unique_ptr<QSettings> settings = OpenWindowSettings();
  settings->setValue(kKey, model_->stringList());
  settings->sync();
}

void SearchHistory::ShowMenu(const QPoint& at) {
  // Not run in a loop of its own (exec): it goes when it closes.
  QMenu* menu = box_->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName(QStringLiteral("搜索框菜单"));
  menu->addSeparator();
  QAction* clear = menu->addAction(QString::fromUtf8("清除搜索历史"));
  clear->setEnabled(!model_->stringList().isEmpty());
  connect(clear, &QAction::triggered, this, &SearchHistory::Clear);
  menu->popup(box_->mapToGlobal(at));
}

}  // namespace brisca::gui
