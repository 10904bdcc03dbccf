/*
 * Builds the settings controls on a page and keeps them in step with the settings file. An edit of
 * a host or the proxy loads the saved settings, changes its own part, saves the whole and then
 * takes the settings again, which refills the table and rewrites the messages. Source ids kept as
 * item data tie table rows to registry entries. A check runs on a detached thread that posts its
 * results through the inbox, and the checking flag holds off a second check until the end is
 * posted.
 */
#include "gui/about_sources.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <system_error>
#include <thread>

#include "gui/gui_inbox.h"
#include "gui/qt_text.h"
#include "gui/tab_control.h"
#include "gui/ui_style.h"
#include "gui/window_state.h"
#include "providers/source_probe.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"

#ifndef BRISCA_VERSION
// Stands in when the build defines no version, so that the info line still compiles and shows
// something.
#define BRISCA_VERSION "unknown"
#endif

namespace brisca::gui {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QString Local(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The proxy box's entries, in the order of ProxyMode.
constexpr const char* kProxyModes[] = {"不使用代理（直接连接）", "指定代理服务器：",
                                       "系统代理（http_proxy、https_proxy、no_proxy）"};

// Gives the position in kProxyModes for a saved mode; ProxyEdited relies on the same numbers when
// it turns an index back into a mode. For example, kHostPort gives 1, the entry that enables the
// host field.
int IndexOfMode(ProxyMode mode) {
  switch (mode) {
    case ProxyMode::kNone:
      return 0;
    case ProxyMode::kHostPort:
      return 1;
    case ProxyMode::kSystem:
      return 2;
  }
  return 0;
}

// The cell at `row`, `column`, made when missing: a refill changes the cells in place, so an
// item whose change is being handled stays alive.
QTableWidgetItem* CellAt(QTableWidget* table, int row, int column) {
  // A cell has no item until one is set, so rows just added by setRowCount come back null here.
  // The table owns the item once it is set.
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem();
    table->setItem(row, column, item);
  }
  return item;
}

// The settings as saved now (a line the file's reader left out stays out).
UserSettings SavedSettings() {
  // Reads the file afresh, so an edit of one host or of the proxy starts from what is stored now
  // and writes the other settings back as they were loaded.
  return LoadUserSettings().settings;
}

}  // namespace

bool TableCanSetUp(const SourceDefinition& definition) {
  // A host set by a variable overrides the table, so typing one there would change nothing for
  // such a source.
  return EffectiveHostOrigin(definition) != HostOrigin::kVariable &&
         IsPlaceholderHost(EffectiveHost(definition));
}

// The page is the QObject parent and so deletes this object along with itself; the pointers to the
// page's widgets need no deleting here.
AboutSources::AboutSources(TabControl* tabs, QWidget* page, std::shared_ptr<GuiInbox> inbox)
    : QObject(page), tabs_(tabs), page_(page), inbox_(std::move(inbox)) {
  const std::string folder = UserSourcesFolder();
  info_ = new QLabel(page);
  info_->setObjectName(QStringLiteral("版本与文件夹"));
  info_->setTextFormat(Qt::PlainText);
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  info_->setText(U("版本 ") + U(BRISCA_VERSION) + U("　　用户的搜索源文件夹：") +
                 (folder.empty() ? U("（无）") : Local(folder)));
  info_->setToolTip(U("设置文件：") + Local(UserSettingsFile()));
  tabs->PlaceOnPage(page, info_, {16, 206, 648, 20});

  table_ = new QTableWidget(0, 4, page);
  table_->setObjectName(QStringLiteral("搜索源表格"));
  table_->setHorizontalHeaderLabels({U("来源"), U("网站"), U("状态"), U("定义文件")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // These triggers open an editor just on cells with the editable flag, which FillTable gives to
  // host cells that no variable decides.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // Tab then moves the focus on to the next control instead of walking through the cells.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(true);
  constexpr int kWidths[] = {116, 166, 250};  // 定义文件 takes the rest
  for (int column = 0; column < 3; ++column) header->resizeSection(column, kWidths[column]);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  tabs->PlaceOnPage(page, table_, {16, 228, 648, 150});
  // Connected before the first fill, which is why FillTable has to raise filling_ while it sets
  // texts.
  connect(table_, &QTableWidget::itemChanged, this, &AboutSources::HostEdited);

  auto* proxyLabel = new QLabel(U("代理："), page);
  proxyLabel->setObjectName(QStringLiteral("代理标签"));
  tabs->PlaceOnPage(page, proxyLabel, {16, 386, 40, 24});
  proxyMode_ = new QComboBox(page);
  proxyMode_->setObjectName(QStringLiteral("代理方式"));
  for (const char* mode : kProxyModes) proxyMode_->addItem(U(mode));
  tabs->PlaceOnPage(page, proxyMode_, {56, 386, 300, 24});
  proxyHost_ = new QLineEdit(page);
  proxyHost_->setObjectName(QStringLiteral("代理服务器"));
  proxyHost_->setPlaceholderText(U("主机名:端口"));
  tabs->PlaceOnPage(page, proxyHost_, {362, 386, 200, 24});
  proxyLabel->setBuddy(proxyMode_);
  check_ = new QPushButton(U("检测"), page);
  check_->setObjectName(QStringLiteral("检测"));
  check_->setToolTip(U("用每个搜索源的检测关键字搜索一次，结论写入“状态”一栏"));
  tabs->PlaceOnPage(page, check_, {584, 385, 80, 26});
  connect(check_, &QPushButton::clicked, this, &AboutSources::CheckClicked);

  messages_ = new QPlainTextEdit(page);
  messages_->setObjectName(QStringLiteral("源定义列表"));
  messages_->setReadOnly(true);
  messages_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  tabs->PlaceOnPage(page, messages_, {16, 416, 648, 76});

  // Needs the table and the message box to exist already, since it fills both. It also comes
  // before the proxy controls are set, because they show the snapshot it takes.
  TakeSettings();
  const UserSettings& settings = *CurrentSettings();
  proxyMode_->setCurrentIndex(IndexOfMode(settings.proxy.mode));
  proxyHost_->setText(Local(settings.proxy.hostPort));
  proxyHost_->setEnabled(settings.proxy.mode == ProxyMode::kHostPort);
  // Connected after the initial values are set, so that showing the saved proxy does not count as
  // an edit and cause a save.
  connect(proxyMode_, &QComboBox::currentIndexChanged, this, &AboutSources::ProxyEdited);
  connect(proxyHost_, &QLineEdit::editingFinished, this, &AboutSources::ProxyEdited);
}

AboutSources::~AboutSources() = default;

void AboutSources::TakeSettings() {
  // A run reads the snapshot for every address it makes: a search going on keeps the hosts
  // it started with, and the next one takes the new ones.
  if (!SearchRunning.load()) settingsProblems_ = TakeUserSettings();
  FillTable();
  ShowMessages();
}

void AboutSources::FillTable() {
  // Setting an item's text or flags emits itemChanged at once. Without this flag HostEdited would
  // take the filling for typing, save it and start another fill from inside this one.
  filling_ = true;
  const SourceRegistry& registry = Sources();
  const std::vector<LoadedSource>& loaded = registry.Loaded();
  // Rows follow the order of the registry's loaded sources: entry i is row i. Rows that exist
  // already keep their items.
  table_->setRowCount(static_cast<int>(loaded.size()));
  const UserSettings saved = SavedSettings();
  for (size_t i = 0; i < loaded.size(); ++i) {
    const int row = static_cast<int>(i);
    const SourceDefinition& d = loaded[i].definition;
    QTableWidgetItem* source = CellAt(table_, row, kSourceColumn);
    source->setText(FromGbk(d.name) + U("（") + Local(d.id) + U("）"));
    source->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The id is stored apart from the visible text, which mixes it with the name; RowOf and
    // HostEdited read it from here.
    source->setData(Qt::UserRole, Local(d.id));
    source->setToolTip(U("第") + QString::number(d.revision) + U("版"));

    const auto it = saved.hosts.find(d.id);
    const bool variableWins = EffectiveHostOrigin(d) == HostOrigin::kVariable;
    // The cell shows what the user saved (what the next search takes), or the definition's.
    const std::string shown = variableWins              ? EffectiveHost(d)
                              : it != saved.hosts.end() ? it->second
                                                        : d.host;
    QTableWidgetItem* host = CellAt(table_, row, kHostColumn);
    host->setText(Local(shown));
    if (variableWins) {
      host->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      host->setToolTip(U("由环境变量 ") + Local(d.hostVariable) +
                       U(" 指定，表格中的设置不起作用；要在这里设置，请先取消该变量。"));
      host->setForeground(Qt::darkBlue);
    } else {
      host->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      host->setToolTip(IsPlaceholderHost(shown)
                           ? U("还没有设置网站：双击填写“主机名[:端口]”")
                           : U("双击修改“主机名[:端口]”；清空则恢复定义文件中的网站"));
      // Sets the normal colour explicitly, because the reused item may still be dark blue from a
      // fill in which a variable decided the host.
      host->setForeground(table_->palette().text());
    }

    // The 状态 cell keeps the last check's verdict across a refill.
    QTableWidgetItem* state = CellAt(table_, row, kStateColumn);
    // A new item has no stored id, so it differs and gets the starting text. On a refill with the
    // same source in this row the ids match and the verdict stays.
    if (state->data(Qt::UserRole).toString() != Local(d.id)) {
      state->setText(d.probe.empty() ? U("无检测关键字") : U("未检测"));
      state->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      state->setData(Qt::UserRole, Local(d.id));
    }

    const bool builtIn = loaded[i].origin == kBuiltInOrigin;
    QTableWidgetItem* file = CellAt(table_, row, kFileColumn);
    file->setText(builtIn ? U("内置") : Local(loaded[i].origin));
    file->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    file->setToolTip(builtIn ? U("程序自带的定义") : Local(loaded[i].origin));
  }
  filling_ = false;
}

void AboutSources::HostEdited(QTableWidgetItem* item) {
  // Texts set in other columns, such as a verdict in the state column, arrive here too and must
  // not be saved as hosts.
  if (filling_ || item->column() != kHostColumn) return;
  const std::string id =
      table_->item(item->row(), kSourceColumn)->data(Qt::UserRole).toString().toStdString();
  const SourceDefinition* definition = Sources().Find(id);
  if (definition == nullptr) return;
  const std::string typed = item->text().trimmed().toStdString();
  UserSettings settings = SavedSettings();
  // An empty cell or the definition's own host means no override, so the entry is removed instead
  // of stored. A later change of the host in the definition then takes effect.
  if (typed.empty() || typed == definition->host) {
    settings.hosts.erase(id);
    lastRefusal_.clear();
  } else if (std::optional<std::string> host = HostOfVariableValue(typed)) {
    // Stores the host that HostOfVariableValue returned, not the raw text; the refill after the
    // save puts that form into the cell.
    settings.hosts[id] = *host;
    lastRefusal_.clear();
  } else {
    // The message is put together before the refill, which overwrites the refused text in this
    // same item.
    lastRefusal_ = U("“") + item->text() +
                   U("”不是网站的主机名：请只写“主机名[:端口]”（例如 127.0.0.1:8080），不带路径、"
                     "查询或用户名。没有保存。");
    FillTable();  // the cell shows what is saved again
    ShowMessages();
    table_->setCurrentCell(item->row(), kHostColumn);
    return;
  }
  Save(settings);
  // Runs after a failed save as well: the cell goes back to what the file holds, and the reason
  // that Save put into lastRefusal_ is shown again.
  TakeSettings();
}

void AboutSources::ProxyEdited() {
  const int index = proxyMode_->currentIndex();
  proxyHost_->setEnabled(index == 1);
  UserSettings settings = SavedSettings();
  // Entries 0 and 2 save no host and port, though the text typed stays in the disabled field and
  // can be chosen again.
  if (index == 0) settings.proxy = {};
  if (index == 2) settings.proxy = {ProxyMode::kSystem, {}};
  if (index == 1) {
    if (proxyHost_->text().trimmed().isEmpty()) return;  // not yet typed: nothing to save
    const std::optional<ProxyChoice> choice = ParseProxyChoice(proxyHost_->text().toStdString());
    if (!choice || choice->mode != ProxyMode::kHostPort) {
      lastRefusal_ = U("代理“") + proxyHost_->text() +
                     U("”不是“主机名:端口”（例如 127.0.0.1:3128）。没有保存。");
      ShowMessages();
      return;
    }
    settings.proxy = *choice;
  }
  lastRefusal_.clear();
  // editingFinished also comes when the field merely loses the focus, so an unchanged proxy ends
  // here without writing the file. The messages are still redrawn, since an earlier refusal has
  // just been cleared.
  if (settings.proxy == SavedSettings().proxy) {
    ShowMessages();
    return;
  }
  Save(settings);
  TakeSettings();
}

bool AboutSources::Save(const UserSettings& settings) {
  // An empty string means success; any other text is the reason and is shown to the user.
  const std::string error = SaveUserSettings(settings);
  if (error.empty()) return true;
  lastRefusal_ = U("设置没有保存：") + Local(error);
  ShowMessages();
  return false;
}

// Rebuilds the whole text each time: the last refusal, then problems in the settings file, then
// definition files that were not loaded. The usage hint appears just when none of these has
// anything to say.
void AboutSources::ShowMessages() {
  QString text;
  if (!lastRefusal_.isEmpty()) text += lastRefusal_ + U("\n");
  for (const std::string& problem : settingsProblems_)
    text += U("设置文件：") + Local(problem) + U("\n");
  const SourceRegistry& registry = Sources();
  if (!registry.Rejected().empty()) {
    text += U("未载入的定义文件：\n");
    for (const RejectedFile& file : registry.Rejected()) {
      text += U("　") + Local(file.message) + U("\n");
    }
  }
  if (text.isEmpty()) {
    text = U("在“网站”一栏双击可填写或修改搜索源的网站（主机名[:端口]），保存在 ") +
           Local(UserSettingsFile()) + U("；环境变量 BRISCA_*_HOST 优先于表格。");
  }
  messages_->setPlainText(text);
}

int AboutSources::RowOf(const std::string& sourceId) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    if (table_->item(row, kSourceColumn)->data(Qt::UserRole).toString() == Local(sourceId))
      return row;
  }
  return -1;
}

void AboutSources::ShowTable(const std::string& sourceId) {
  tabs_->setCurrentWidget(page_);
  // An empty or unknown id makes RowOf return -1, which becomes row 0, so the first source is
  // selected.
  const int row = std::max(0, RowOf(sourceId));
  table_->setCurrentCell(row, kHostColumn);
  table_->setFocus(Qt::OtherFocusReason);
}

void AboutSources::CheckClicked() {
  // The disabled button stops clicks, but this method is public and can be called directly while a
  // check is going on.
  if (checking_) return;
  // Comes before the options are made, so that the proxy read below is the one saved last, unless
  // a running search holds the snapshot back.
  TakeSettings();
  std::vector<std::string> ids;
  for (const LoadedSource& loaded : Sources().Loaded()) {
    // Sources without a probe keyword are left out, and their state text stays as it is.
    if (loaded.definition.probe.empty()) continue;
    ids.push_back(loaded.definition.id);
    if (const int row = RowOf(loaded.definition.id); row >= 0) {
      table_->item(row, kStateColumn)->setText(U("检测中…"));
    }
  }
  RunOptions options;
  options.proxy = RouteOf(CurrentSettings()->proxy);
  checking_ = true;
  check_->setEnabled(false);
  // The page may be gone before the probes end. The posted functions test this pointer when they
  // run and then do nothing, while the thread's own share of the inbox keeps that alive.
  QPointer<AboutSources> self(this);
  try {
    // Nobody waits for the probes; the thread touches no widget, it posts each verdict.
    std::thread([inbox = inbox_, self, ids = std::move(ids), options] {
      for (const std::string& id : ids) {
        const ProbeResult probe = ProbeSource(id, options, {});
        const std::string code(VerdictCode(probe.verdict));
        inbox->Post([self, id, probe, code] {
          if (self) self->ShowProbe(id, probe.rows, code, probe.sentence);
        });
      }
      // Posted after the last verdict, and also when no source had a keyword, so the button is
      // released in that case too.
      inbox->Post([self] {
        if (self) self->ProbesEnded();
      });
    }).detach();
  } catch (const std::system_error&) {
    // Starting a thread throws when the system has none to give. Nothing would then post the end,
    // so the flag and the button are reset here.
    ProbesEnded();
  }
}

void AboutSources::ShowProbe(const std::string& sourceId, int rows, const std::string& code,
                             const std::string& gbkSentence) {
  const int row = RowOf(sourceId);
  // The source may have no row in the table when its verdict arrives; the result is then dropped.
  if (row < 0) return;
  QTableWidgetItem* state = table_->item(row, kStateColumn);
  const QString sentence = FromGbk(gbkSentence);
  state->setText(Local(code) + U("　") + sentence);
  state->setToolTip(Local(code) + U("：") + sentence + U("（") + QString::number(rows) +
                    U(" 个结果）"));
  // Green is for the code "OK" alone; any other code is shown in red.
  state->setForeground(code == "OK" ? Qt::darkGreen : Qt::darkRed);
}

void AboutSources::ProbesEnded() {
  checking_ = false;
  check_->setEnabled(true);
}

}  // namespace brisca::gui
