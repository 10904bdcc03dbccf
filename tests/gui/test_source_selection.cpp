// The site radio boxes and the source boxes: what a click sets, greys out or hides, and the
// order in which a source box writes the other controls.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "gui/main_window.h"
#include "gui/site_radios.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {
struct SourceBoxCase {
  const char* name;
  const char* box;
  bool startTicked;                   // the clicked box's state before the click
  std::optional<bool> radiosEnabled;  // empty: unchanged
  std::vector<const char*> unticked;  // other source boxes the click unticks
  std::optional<bool> badgesShown;    // empty: unchanged
};

const std::vector<SourceBoxCase> kSourceBoxCases = {
    {"tick web search", "选择框5", false, true, {"选择框3", "选择框1", "选择框4"}, true},
    {"untick web search", "选择框5", true, {}, {}, {}},
    {"tick share search", "选择框4", false, false, {"选择框3", "选择框5", "选择框1"}, false},
    {"untick share search", "选择框4", true, true, {"选择框3"}, true},
    {"tick torrent A", "选择框1", false, false, {"选择框3", "选择框5", "选择框4"}, false},
    {"untick torrent A", "选择框1", true, true, {"选择框3"}, true},
    {"tick torrent B", "选择框3", false, false, {"选择框1", "选择框4", "选择框5"}, false},
    {"untick torrent B", "选择框3", true, true, {"选择框1"}, true},
};

const char* const kSourceBoxes[] = {"选择框5", "选择框4", "选择框1", "选择框3"};

// Logs the observable writes of a handler: enabled changes of the radio boxes, checked
// changes of the source boxes, shows and hides of the badges.
class WriteLog : public QObject {
 public:
  explicit WriteLog(MainWindow& window) {
    for (QRadioButton* radio : window.单选框) radio->installEventFilter(this);
    for (QWidget* badge : window.图片框) badge->installEventFilter(this);
    for (const char* name : kSourceBoxes) {
      auto* box = Find<QCheckBox>(&window, name);
      connect(box, &QCheckBox::toggled, this, [this, box] { entries << box->objectName(); });
    }
  }
  QStringList entries;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::EnabledChange || type == QEvent::ShowToParent ||
        type == QEvent::HideToParent) {
      entries << watched->objectName();
    }
    return false;
  }
};
}  // namespace

class SourceSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
  }
  void cleanup() { window_.reset(); }

  void siteRadioSetsItsHost() {
    const auto& sites = brisca::gui::SiteTable();
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string(sites[0].host));
    for (size_t i = 0; i < sites.size(); ++i) {
      auto* radio = Find<QRadioButton>(window_.get(), sites[i].radioName);
      QVERIFY(radio);
      ClickIndicator(radio);
      QVERIFY(radio->isChecked());
      QCOMPARE(brisca::gui::SelectedSiteHost(), std::string(sites[i].host));
      for (QRadioButton* other : window_->单选框) QCOMPARE(other->isChecked(), other == radio);
    }
    // 360云盘, then 百度网盘: the 百度网盘 host again.
    ClickIndicator(Find<QRadioButton>(window_.get(), "单选框2"));
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("yunpan.cn"));
    ClickIndicator(Find<QRadioButton>(window_.get(), "单选框1"));
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("pan.baidu.com"));
  }

  void clickingTheCheckedRadioSetsItsHostAgain() {
    brisca::gui::SetSelectedSite("elsewhere.example");
    ClickIndicator(window_->单选框[0]);
    QVERIFY(window_->单选框[0]->isChecked());
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("pan.baidu.com"));
  }

  void hostsAreBareHostNames() {
    for (const brisca::gui::SiteEntry& site : brisca::gui::SiteTable()) {
      const std::string host = site.host;
      QVERIFY2(!host.empty(), site.radioName);
      QVERIFY2(host.find_first_of("/:? ") == std::string::npos, site.host);
    }
  }

  void sourceBoxTable_data() {
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < kSourceBoxCases.size(); ++i) {
      QTest::newRow(kSourceBoxCases[i].name) << static_cast<int>(i);
    }
  }
  void sourceBoxTable() {
    QFETCH(int, row);
    const SourceBoxCase& c = kSourceBoxCases[static_cast<size_t>(row)];
    // A start from which every column of the row can be seen: every other source box
    // ticked, and radios and badges in the state opposite to the one the row sets.
    for (const char* name : kSourceBoxes) Find<QCheckBox>(window_.get(), name)->setChecked(true);
    auto* box = Find<QCheckBox>(window_.get(), c.box);
    box->setChecked(!c.startTicked);
    const bool radiosBefore = c.radiosEnabled ? !*c.radiosEnabled : false;
    const bool badgesBefore = c.badgesShown ? !*c.badgesShown : false;
    for (QRadioButton* radio : window_->单选框) radio->setEnabled(radiosBefore);
    for (QWidget* badge : window_->图片框) badge->setVisible(badgesBefore);
    brisca::gui::SetSelectedSite("kept.example");
    const QRadioButton* checkedBefore = window_->单选框[0];

    box->setChecked(c.startTicked);
    if (box->isVisible()) {
      ClickIndicator(box);
    } else {
      box->click();  // 选择框3 is hidden: no user can reach it, but its handler is bound
    }
    QCOMPARE(box->isChecked(), !c.startTicked);

    for (QRadioButton* radio : window_->单选框) {
      QCOMPARE(radio->isEnabled(), c.radiosEnabled.value_or(radiosBefore));
    }
    for (QWidget* badge : window_->图片框) {
      QCOMPARE(!badge->isHidden(), c.badgesShown.value_or(badgesBefore));
    }
    for (const char* name : kSourceBoxes) {
      if (std::string(name) == c.box) continue;
      const bool unticked = std::find_if(c.unticked.begin(), c.unticked.end(), [&](const char* u) {
                              return std::string(u) == name;
                            }) != c.unticked.end();
      QVERIFY2(Find<QCheckBox>(window_.get(), name)->isChecked() == !unticked, name);
    }
    // Nothing else changes: the site and the checked radio box stay.
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("kept.example"));
    QVERIFY(checkedBefore->isChecked());
  }

  void writeOrder() {
    // From the start (web search ticked, radios enabled, badges shown), tick BT种子1 with
    // the share search ticked too, so every kind of write shows.
    window_->选择框4->setChecked(true);
    WriteLog log(*window_);
    ClickIndicator(window_->选择框1);
    QStringList expected;
    for (int n = 1; n <= 16; ++n) expected << U("单选框") + QString::number(n);
    QStringList boxes;
    for (const QString& entry : log.entries) {
      if (entry == U("选择框1")) continue;  // the clicked box itself, before the handler
      boxes << entry;
    }
    expected << U("选择框5") << U("选择框4");
    for (int n = 1; n <= 5; ++n) expected << U("图片框") + QString::number(n);
    QCOMPARE(boxes, expected);
  }

  void atMostOneSourceAfterAnyClick() {
    QCheckBox* visible[] = {window_->选择框5, window_->选择框4, window_->选择框1};
    // Every sequence of three clicks over the visible boxes.
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        for (int c = 0; c < 3; ++c) {
          for (QCheckBox* box : {visible[a], visible[b], visible[c]}) {
            ClickIndicator(box);
            int ticked = 0;
            for (const char* name : kSourceBoxes) {
              ticked += Find<QCheckBox>(window_.get(), name)->isChecked() ? 1 : 0;
            }
            QVERIFY(ticked <= 1);
            // The radio boxes are usable exactly when no source that ignores them is ticked.
            const bool siteless = window_->选择框4->isChecked() || window_->选择框1->isChecked();
            if (siteless) QVERIFY(!window_->单选框[0]->isEnabled());
            if (window_->选择框5->isChecked()) QVERIFY(window_->单选框[0]->isEnabled());
          }
        }
      }
    }
    QVERIFY(window_->选择框3->isHidden());
  }

  void siteKeptWhileRadiosAreGreyed() {
    ClickIndicator(Find<QRadioButton>(window_.get(), "单选框12"));
    ClickIndicator(window_->选择框1);
    QVERIFY(!window_->单选框[0]->isEnabled());
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("www.kuaipan.cn"));
    ClickIndicator(window_->选择框1);
    QVERIFY(window_->单选框[0]->isEnabled());
    QVERIFY(Find<QRadioButton>(window_.get(), "单选框12")->isChecked());
    QCOMPARE(brisca::gui::SelectedSiteHost(), std::string("www.kuaipan.cn"));
  }

 private:
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(SourceSelectionTest)
#include "test_source_selection.moc"
