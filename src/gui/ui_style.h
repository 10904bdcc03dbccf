#pragma once
// Fonts and pictures of the windows, made in code: nothing is loaded from outside.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace brisca::gui {

// A font of `pixelSize` pixels (the character height of the layout's font table). The named
// face comes first; the CJK faces after it make Chinese render where that face is missing.
QFont UiFont(int pixelSize, const QString& face = {});

// The caption colour of the five featured cloud-drive services.
inline constexpr QColor kFeaturedCaptionColour{255, 0, 0};

// The 20 x 12 "NEW" badge: white letters on red, drawn for a device pixel ratio.
QPixmap NewBadgePixmap(qreal devicePixelRatio = 1);

// The windows' icon (also the notification-area icon while the window is hidden).
QIcon WindowIcon();

// Both windows: caption, icon, the default font; a maximise button only when resizable.
void SetUpWindow(QWidget* window, const QString& caption, bool resizable);
// The same with a fixed client size and no maximise button.
void SetUpFixedWindow(QWidget* window, const QString& caption, int clientWidth, int clientHeight);

// Centres `window` in the available area of its screen (the screen less panels and docks) and
// keeps its top left corner inside it. Returns the client size to give it: `wanted`, made
// smaller where the area has less room (a scaled small screen).
QSize PlaceInAvailableArea(QWidget* window, QSize wanted);

}  // namespace brisca::gui
