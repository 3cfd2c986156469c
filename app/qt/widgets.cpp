#include "app/qt/widgets.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringList>

namespace corvane::qtui {

QString QtFilter(const FileFilter& filter) {
  return Text(filter.description) + QStringLiteral(" (") + Text(filter.pattern) +
         QStringLiteral(")");
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      clicked)
    clicked();
}

QFileDialog* MakeOpenDialog(QWidget* parent) {
  auto* dialog = new QFileDialog(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

QFileDialog* MakeSaveDialog(QWidget* parent) {
  auto* dialog = new QFileDialog(parent);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  return dialog;
}

void SuggestFile(QFileDialog& dialog, const QString& file) {
  dialog.setDirectory(QFileInfo(file).absolutePath());
  dialog.selectFile(file);
}

std::optional<std::string> RunFileDialog(QFileDialog& dialog, const FileFilter& filter) {
  dialog.setNameFilter(QtFilter(filter));
  dialog.setDefaultSuffix(Text(filter.extension));
  const int result = dialog.exec();
  // The name box's completion list can outlive the dialog when Enter was
  // pressed while it showed; left open, it would swallow the next click.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) completer->popup()->hide();
  if (result != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  dialog.selectFile(files.front());
  return files.front().toStdString();
}

}  // namespace corvane::qtui
