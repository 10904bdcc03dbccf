#pragma once
// The 关于软件 page's part that sets the program up: the program's version and the user's
// sources folder, a table of the loaded sources (来源, 网站, 状态, 定义文件) where a user
// enters a source's host, "检测" (the probe of each source, on a thread of its own, its
// verdict and sentence into 状态), the proxy setting, and below them the messages (a host
// refused, a settings line left out, a definition file refused).
//
// A host or proxy entered is saved at once into the settings file (user_settings.h); the
// runs take it with the settings snapshot, which the window replaces after a save only while
// no search runs, and always just before a search starts.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "providers/source_definition.h"
#include "providers/user_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace brisca::gui {

class GuiInbox;
class TabControl;

// Whether entering a host in the table would let `definition` run: its host is a
// placeholder and no BRISCA_*_HOST variable decides it.
bool TableCanSetUp(const SourceDefinition& definition);

class AboutSources : public QObject {
 public:
  enum Column { kSourceColumn, kHostColumn, kStateColumn, kFileColumn };

  AboutSources(TabControl* tabs, QWidget* page, std::shared_ptr<GuiInbox> inbox);
  ~AboutSources() override;

  // Shows the page with the table focused, on the host cell of `sourceId` when given.
  void ShowTable(const std::string& sourceId = {});
  // Runs the probe of every source that has a probe keyword, one after the other on a
  // thread of its own; each verdict goes into its row's 状态 cell as it arrives. Nothing while
  // one is still going on.
  void CheckClicked();
  // Takes the saved settings into the runs' snapshot (see above) and shows their problems.
  void TakeSettings();

  QTableWidget* Table() const { return table_; }
  QPushButton* CheckButton() const { return check_; }
  QComboBox* ProxyChoiceBox() const { return proxyMode_; }
  QLineEdit* ProxyHostEdit() const { return proxyHost_; }
  QPlainTextEdit* Messages() const { return messages_; }
  QLabel* Info() const { return info_; }
  // A probe is going on.
  bool Checking() const { return checking_; }

 private:
  void FillTable();
  void HostEdited(QTableWidgetItem* item);
  void ProxyEdited();
  void ShowProbe(const std::string& sourceId, int rows, const std::string& code,
                 const std::string& gbkSentence);
  void ProbesEnded();
  // Saves `settings`; false (with the reason shown) when the file could not be written.
  bool Save(const UserSettings& settings);
  void ShowMessages();
  int RowOf(const std::string& sourceId) const;

  TabControl* tabs_;
  QWidget* page_;
  std::shared_ptr<GuiInbox> inbox_;
  QLabel* info_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* check_ = nullptr;
  QComboBox* proxyMode_ = nullptr;
  QLineEdit* proxyHost_ = nullptr;
  QPlainTextEdit* messages_ = nullptr;
  bool filling_ = false;   // the table is being filled: no edit to save
  bool checking_ = false;  // a probe thread runs
  std::vector<std::string> settingsProblems_;
  QString lastRefusal_;  // why the last host or proxy entered was refused; empty for none
};

}  // namespace brisca::gui
