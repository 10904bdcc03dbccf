// The notice before a search, with its real box: "不再提示" silences that source's notice, also
// for a window started later (the settings file), and only that source's; an unticked box
// leaves the notice as it was. Qt's texts: the translation is found, and a missing one only
// leaves them English.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>

#include "gui/program_entry.h"
#include "gui/qt_text.h"
#include "gui/window_settings.h"
#include "gui_test_support.h"
#include "providers/source_registry.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

namespace {

// What the notices of one Search click showed, read from the real boxes and closed with OK;
// `tick` ticks each box's check box first.
struct NoticesSeen {
  QStringList texts;
  QStringList checkBoxes;
};

NoticesSeen ClickSearchAnsweringNotices(MainWindow& window, bool tick) {
  NoticesSeen seen;
  // The boxes are modal: each is read and closed from inside its own event loop.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen.texts << box->text();
    seen.checkBoxes << (box->checkBox() != nullptr ? box->checkBox()->text() : QString());
    if (tick && box->checkBox() != nullptr) {
      QTest::mouseClick(box->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    }
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  window.SearchClicked();
  return seen;
}

QString NoticeOf(const char* sourceId) {
  return brisca::gui::FromGbk(brisca::Sources().Find(sourceId)->notice);
}

}  // namespace

class SourceNoticeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    OpenWindowSettings()->remove(QStringLiteral("notice"));
    window_ = OpenFreshMainWindow();
    QVERIFY(window_);
    for (const char* id : {"web", "bt1"}) {
      window_->SetSourceRoutine(
          id, [this](const brisca::RunRequest&, const brisca::RunListener&) { ++starts_; });
    }
    window_->编辑框1->setText(U("film"));
    starts_ = 0;
  }
  void cleanup() {
    QTRY_COMPARE(window_->RunningSources(), 0L);
    window_.reset();
  }

  void dontShowAgainIsKeptAcrossARestartForThatSourceOnly() {
    // The first search: the notice with its check box, ticked.
    NoticesSeen first = ClickSearchAnsweringNotices(*window_, true);
    QCOMPARE(first.texts, QStringList{NoticeOf("web")});
    QCOMPARE(first.checkBoxes, QStringList{U("不再提示")});
    QTRY_COMPARE(starts_.load(), 1);
    QTRY_COMPARE(window_->RunningSources(), 0L);
    // The next search goes on without it.
    QCOMPARE(ClickSearchAnsweringNotices(*window_, false).texts, QStringList());
    QTRY_COMPARE(starts_.load(), 2);
    QTRY_COMPARE(window_->RunningSources(), 0L);

    // A window started later in the same configuration folder, as after a restart.
    window_.reset();
    window_ = OpenMainWindow();
    QVERIFY(window_);
    window_->SetSourceRoutine(
        "web", [this](const brisca::RunRequest&, const brisca::RunListener&) { ++starts_; });
    window_->SetSourceRoutine(
        "bt1", [this](const brisca::RunRequest&, const brisca::RunListener&) { ++starts_; });
    window_->编辑框1->setText(U("film"));
    QCOMPARE(ClickSearchAnsweringNotices(*window_, false).texts, QStringList());
    QTRY_COMPARE(starts_.load(), 3);
    QTRY_COMPARE(window_->RunningSources(), 0L);
    // Another source keeps its notice.
    ClickIndicator(window_->选择框1);
    QVERIFY(window_->选择框1->isChecked());
    QCOMPARE(ClickSearchAnsweringNotices(*window_, false).texts, QStringList{NoticeOf("bt1")});
    QTRY_COMPARE(starts_.load(), 4);
  }

  void anUntickedNoticeComesAgain() {
    QCOMPARE(ClickSearchAnsweringNotices(*window_, false).texts, QStringList{NoticeOf("web")});
    QTRY_COMPARE(window_->RunningSources(), 0L);
    QCOMPARE(ClickSearchAnsweringNotices(*window_, false).texts, QStringList{NoticeOf("web")});
    QTRY_COMPARE(starts_.load(), 2);
    QVERIFY(!OpenWindowSettings()->contains(QStringLiteral("notice/web")));
  }

  void qtTextsInChineseOnlyWhereTheTranslationIs() {
    const QString english = QStringLiteral("Show Details...");
    QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."), english);
    QVERIFY(!InstallChineseQtTexts(QStringLiteral("/nonexistent-translations")));
    QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."), english);
    QVERIFY(InstallChineseQtTexts());
    QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."), U("显示详情..."));
  }

 private:
  std::unique_ptr<MainWindow> window_;
  std::atomic<int> starts_{0};
};

QTEST_MAIN(SourceNoticeTest)
#include "test_source_notice.moc"
