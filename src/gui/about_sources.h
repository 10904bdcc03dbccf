#pragma once
// The source definitions on the 关于软件 page: which are loaded (id, name, revision, host,
// origin) and which files were refused, with their messages, where a user sees them.
#include <QString>

class QWidget;

namespace brisca::gui {

class TabControl;

// The text the list shows, from the process-wide registry.
QString SourcesListText();

// A read-only list named "源定义列表" on `page` of `tabs`, below the about text.
QWidget* AddSourcesList(TabControl* tabs, QWidget* page);

}  // namespace brisca::gui
