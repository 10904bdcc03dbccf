#pragma once
// Fonts and pictures of the windows, made in code: nothing is loaded from outside.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QWidget;

namespace brisca::gui {

// A font of `pixelSize` pixels (the character height of the layout's font table). The named
// face comes first; the CJK faces after it make Chinese render where that face is missing.
QFont UiFont(int pixelSize, const QString& face = {});

// The caption colour of the five featured cloud-drive services.
inline constexpr QColor kFeaturedCaptionColour{255, 0, 0};

// The 20 x 12 "NEW" badge: white letters on red.
QPixmap NewBadgePixmap();

// The windows' icon (also the notification-area icon while the window is hidden).
QIcon WindowIcon();

// Both windows: caption, icon, a fixed size with no maximise button, the default font.
void SetUpFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight);

}  // namespace brisca::gui
