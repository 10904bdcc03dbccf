#pragma once
// The window's settings, kept between runs: an INI file `brisca/window.ini` in the user's
// configuration folder (beside the folder of the user's source definitions). Everything the
// window remembers goes through here, so the tests can point the whole program at a folder of
// their own with XDG_CONFIG_HOME.
#include <QSettings>
#include <memory>

namespace brisca::gui {

std::unique_ptr<QSettings> OpenWindowSettings();

}  // namespace brisca::gui
