#pragma once
// ExportWindow: two picture buttons, one per export layout, a progress bar, a stop button and
// the files' encoding (GBK or UTF-8). Escape closes it.
//
// Size: the client area is 416 x 452, the room the controls take (the stop button ends at 416
// wide, the encoding's row at 444 with a margin of 8 below). With the usual 4-pixel border
// and a 29-pixel title bar that is the window's outer 424 x 489; under Xvfb there is no frame
// at all.
#include <QWidget>

#include "export/export_runs.h"
#include "gui/export_window.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace brisca {
class ResultList;
}

namespace brisca::gui {

class TemplatePictureButton;

class ExportWindow : public QWidget {
 public:
  static constexpr int kClientWidth = 416;
  static constexpr int kClientHeight = 452;

  explicit ExportWindow(ExportRows rows);

  // Handlers (GUI thread).
  void ExportWindowCreated();
  void ExportTemplate1Clicked();
  void ExportTemplate2Clicked();
  void ExportStopClicked();

  // Called by the export run, on the GUI thread.
  void ShowProgress(int rowsHandled);
  void ShowRunEnded(const ExportReport& report);
  // Picture buttons usable unless an export runs.
  void RefreshPictureButtons();

  // The controls, under their form names.
  TemplatePictureButton* 图形按钮1 = nullptr;
  TemplatePictureButton* 图形按钮2 = nullptr;
  QLabel* 标签1 = nullptr;
  QProgressBar* 进度条1 = nullptr;
  QPushButton* 按钮1 = nullptr;
  QPlainTextEdit* 编辑框1 = nullptr;
  // The files' encoding, below the stop button.
  QLabel* 标签编码 = nullptr;
  QRadioButton* 单选框GBK = nullptr;
  QRadioButton* 单选框UTF8 = nullptr;

  ExportEncoding ChosenEncoding() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StartExport(ExportLayout layout);

  ExportRows rows_;
};

}  // namespace brisca::gui
