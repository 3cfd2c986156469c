#pragma once
// Small pieces of the Qt window: text and geometry conversions, the
// clickable picture and the two file dialogs.
#include <QFileDialog>
#include <QLabel>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/layout.h"
#include "app/window_platform.h"

namespace corvane::qtui {

inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QRect Bounds(const layout::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The filter in Qt's form: "Etabs 文本文件 (*.e2k)".
QString QtFilter(const FileFilter& filter);

// A picture that calls `clicked` when the left button is released over it.
class ClickablePicture : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The dialogs of the form, made once and kept, so that each offers the last
// chosen name again. The open dialog takes only an existing file; the save
// dialog asks before replacing a file.
QFileDialog* MakeOpenDialog(QWidget* parent);
QFileDialog* MakeSaveDialog(QWidget* parent);

// Makes the dialog open in the folder of `file` (a full file name) and offer
// its name.
void SuggestFile(QFileDialog& dialog, const QString& file);

// Shows the dialog with the one filter, adding the filter's extension to a
// name typed without one; returns the chosen file name as UTF-8, or nothing
// on a cancel.
std::optional<std::string> RunFileDialog(QFileDialog& dialog, const FileFilter& filter);

}  // namespace corvane::qtui
