// The real message box (no recorder): a box with details carries them as Qt's detailed text,
// behind its details button; a box without keeps no details button.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/message_box.h"
#include "support/private_config_home.h"
#include "text/gbk.h"

using namespace brisca;
using namespace brisca::gui;

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void detailsGoBehindTheDetailsButton_data() {
    QTest::addColumn<QString>("details");
    QTest::newRow("with details") << QString::fromUtf8(
        "request (count): GET 403, 12 bytes\n第二行");
    QTest::newRow("without") << QString();
  }

  void detailsGoBehindTheDetailsButton() {
    QFETCH(QString, details);
    QString shownText;
    QString shownDetails;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    int buttons = -1;
    // The box is modal: it is read and closed from inside its own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      shownText = box->text();
      shownDetails = box->detailedText();
      shownIcon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    ShowMessageBox(nullptr, Gbk("搜索失败"), Gbk("Tovik温馨提醒："), BoxIcon::Error,
                   Gbk(details.toStdString()));
    QCOMPARE(shownText, QString::fromUtf8("搜索失败"));
    QCOMPARE(shownDetails, details);
    QCOMPARE(shownIcon, QMessageBox::Critical);
    // OK, plus the details button when there are details.
    QCOMPARE(buttons, details.isEmpty() ? 1 : 2);
  }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
