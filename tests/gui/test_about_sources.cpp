// The 关于软件 page lists the loaded source definitions (and would list refused files) where a
// user sees them, inside the page and below the about text.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "gui/about_sources.h"
#include "gui/main_window.h"
#include "gui/tab_control.h"
#include "gui_test_support.h"

using namespace brisca::gui;
using namespace brisca::gui::testing;

class AboutSourcesTest : public QObject {
  Q_OBJECT

 private slots:
  void listsEveryLoadedDefinitionOnTheAboutPage() {
    ResetSharedState();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = Find<QPlainTextEdit>(&window, "源定义列表");
    QVERIFY(list);
    QVERIFY(list->isReadOnly());
    QVERIFY(!list->isVisible());  // the result list's page is shown first

    auto* tab = window.选择夹1;
    tab->setCurrentIndex(1);
    QVERIFY(list->isVisible());
    const QRect rect(list->mapTo(tab, QPoint(0, 0)), list->size());
    QVERIFY(tab->rect().contains(rect));
    const QRect about(window.透明标签1->mapTo(tab, QPoint(0, 0)), window.透明标签1->size());
    QVERIFY(!rect.intersects(about));

    const QString text = list->toPlainText();
    QVERIFY(text.startsWith(U("已载入的搜索源定义：\n")));
    QCOMPARE(text.trimmed(), SourcesListText().trimmed());
    for (const char* line : {"　web　搜索引擎1　第1版　", "　share　搜索引擎2　第1版　",
                             "　bt1　BT种子1　第1版　", "　bt2　BT种子2　第1版　"}) {
      QVERIFY2(text.contains(U(line)), line);
    }
  }
};

QTEST_MAIN(AboutSourcesTest)
#include "test_about_sources.moc"
