#pragma once
// The notice a source's definition shows before its search, with "不再提示": a user who ticks
// it does not see that source's notice again (kept in the window's settings under
// notice/<source id>, so across restarts).
class QWidget;

namespace brisca {
struct SourceDefinition;
}

namespace brisca::gui {

// Shows `source`'s notice unless the user silenced it. True: the search goes on (the notice
// only informs; closing it never cancels).
bool ShowSourceNotice(QWidget* parent, const SourceDefinition& source);

}  // namespace brisca::gui
