#include "gui/about_sources.h"

#include <QPlainTextEdit>

#include "gui/qt_text.h"
#include "gui/tab_control.h"
#include "providers/source_registry.h"

namespace brisca::gui {

QString SourcesListText() {
  const SourceRegistry& registry = Sources();
  QString text = QStringLiteral("已载入的搜索源定义：\n");
  for (const LoadedSource& source : registry.Loaded()) {
    const SourceDefinition& d = source.definition;
    text += QStringLiteral("　%1　%2　第%3版　%4　%5\n")
                .arg(QString::fromStdString(d.id), FromGbk(d.name), QString::number(d.revision),
                     QString::fromStdString(EffectiveHost(d)),
                     QString::fromUtf8(source.origin.c_str()));
  }
  if (!registry.Rejected().empty()) {
    text += QStringLiteral("未载入的定义文件：\n");
    for (const RejectedFile& file : registry.Rejected()) {
      text += QStringLiteral("　") + QString::fromUtf8(file.message.c_str()) + QStringLiteral("\n");
    }
  }
  return text;
}

QWidget* AddSourcesList(TabControl* tabs, QWidget* page) {
  auto* list = new QPlainTextEdit(SourcesListText(), page);
  list->setObjectName(QStringLiteral("源定义列表"));
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Below the about text, to the bottom of the page.
  tabs->PlaceOnPage(page, list, {16, 392, 648, 96});
  return list;
}

}  // namespace brisca::gui
