#include "gui/window_settings.h"

namespace brisca::gui {

std::unique_ptr<QSettings> OpenWindowSettings() {
  // Named explicitly rather than by the application's names, which the tests' windows lack.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("brisca"), QStringLiteral("window"));
}

}  // namespace brisca::gui
