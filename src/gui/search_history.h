#pragma once
// The keywords searched last, offered by the search box: a completer over them (every keyword
// that holds the typed text, newest first), and "清除搜索历史" in the box's context menu.
// Kept in the window's settings (history/keywords), written at once when they change.
#include <QObject>
#include <QStringList>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace brisca::gui {

class SearchHistory : public QObject {
 public:
  static constexpr int kKept = 20;

  // Reads the kept keywords and attaches itself to `box`.
  explicit SearchHistory(QLineEdit* box);

  // `keyword` becomes the newest, once; the oldest beyond kKept goes.
  void Remember(const QString& keyword);
  void Clear();
  QStringList Keywords() const;
  QCompleter* Completer() const { return completer_; }

 private:
  void Save() const;
  void ShowMenu(const QPoint& at);

  QLineEdit* box_;
  QStringListModel* model_;
  QCompleter* completer_;
};

}  // namespace brisca::gui
