#include "stress/stress_checks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "export/clean_export_title.h"
#include "export/export_file_name.h"
#include "export/export_layouts.h"
#include "gui/qt_text.h"
#include "gui/window_texts.h"
#include "stress/stress_sources.h"

namespace brisca::stress {

using gui::FromGbk;

const char* const kCopyItems[3] = {gui::texts::kMenuCopyTitle, gui::texts::kMenuCopyAddress,
                                   gui::texts::kMenuCopyTitleAndAddress};

QStringList AllowedCopies(int item, int k) {
  switch (item) {
    case 0:
      return {QString(), RowTitle(k)};
    case 1:
      return {QString(), RowAddress(k)};
    default:
      // The item reads the two cells one after the other, so the run may fill both in
      // between: an address without its title is possible too (the menu itself does not
      // open on a row without a title; the test triggers the item directly).
      return {QStringLiteral("\r\n"), RowTitle(k) + QStringLiteral("\r\n"),
              QStringLiteral("\r\n") + RowAddress(k),
              RowTitle(k) + QStringLiteral("\r\n") + RowAddress(k)};
  }
}

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString FileNameOf(const std::string& gbk) {
  return FromGbk(gbk);  // the export names its files in the native (UTF-8) encoding
}

}  // namespace

QString CheckExportedFiles(const Export& run) {
  const std::vector<ResultRow>& rows = *run.rows;
  const QDir folder(run.folder);
  const QStringList files = folder.entryList(QDir::Files);
  if (run.layout == ExportLayout::OneFile) {
    const QString name = FileNameOf(OneFileStem(static_cast<int>(rows.size())) + ".txt");
    if (files != QStringList{name}) return "one-file export left " + files.join(", ");
    const QByteArray content = ReadFile(folder.filePath(name));
    std::string expected;
    if (content.isEmpty() && (rows.empty() || run.mayBeCut)) return {};
    for (const ResultRow& row : rows) {
      AppendOneFileRecord(expected, CleanExportTitle(row.title()), row.address());
      if (content == QByteArray::fromStdString(expected) && run.mayBeCut) return {};
    }
    if (content != QByteArray::fromStdString(expected))
      return QStringLiteral("one-file export holds %1 bytes, not the %2 rows' records")
          .arg(content.size())
          .arg(rows.size());
    return {};
  }
  const int written = static_cast<int>(files.size());
  if (written > static_cast<int>(rows.size()) ||
      (!run.mayBeCut && written != static_cast<int>(rows.size())))
    return QStringLiteral("file-per-row export wrote %1 files for %2 rows")
        .arg(written)
        .arg(rows.size());
  for (int i = 0; i < written; ++i) {
    const ResultRow& row = rows[static_cast<std::size_t>(i)];
    const QString name = FileNameOf(SafeFileStem(CleanExportTitle(row.title())) + ".txt");
    if (ReadFile(folder.filePath(name)) !=
        QByteArray::fromStdString(PerRowFileContent(row.address())))
      return "file-per-row export: " + name + " missing or wrong";
  }
  return {};
}

}  // namespace brisca::stress
