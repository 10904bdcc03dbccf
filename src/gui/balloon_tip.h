#pragma once
// The balloon tip of the result list: a small borderless window at a point of the screen with
// a text, no icon and no title.
//
// Qt's own tool tip closes on the next button release, key or focus change, so a tip shown by
// a right click (the menu comes on the press) or by a menu item (the focus comes back from the
// menu) would vanish before it is read. This one stays kShowMilliseconds, or until a key or a
// button is pressed or the mouse moves kMoveAwayPixels from where it was when the tip came.
#include <QLabel>
#include <QPoint>
#include <QTimer>

namespace brisca::gui {

class BalloonTip : public QLabel {
 public:
  static constexpr int kShowMilliseconds = 3000;
  static constexpr int kMoveAwayPixels = 48;

  // Shows `text` (LF breaks the line) just below and right of `globalPos`, replacing the tip
  // that is up. Kept inside the screen that holds the point.
  static void ShowText(const QPoint& globalPos, const QString& text);
  static void HideText();
  // The text of the tip on screen, or an empty text when none is up.
  static QString ShownText();
  // The tip's window while it is up, else nullptr.
  static BalloonTip* Shown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BalloonTip();
  void Open(const QPoint& globalPos, const QString& text);
  void Close();

  QPoint pointerAtOpen_;
  QTimer timer_;
  QTimer pointerWatch_;
};

}  // namespace brisca::gui
