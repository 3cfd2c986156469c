#include "app/qt/main_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

#include "app/qt/widgets.h"

namespace corvane::qtui {
namespace {

// Places a control of the form on its parent and names it after the form.
template <class Widget>
Widget* Place(Widget* widget, const layout::Control& control) {
  widget->setObjectName(Text(control.name));
  widget->setGeometry(Bounds(control.bounds));
  return widget;
}

// A panel with a lowered bevel, one pixel wide.
QFrame* AddPanel(QWidget* parent, const layout::Control& control) {
  auto* panel = Place(new QFrame(parent), control);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  return panel;
}

}  // namespace

MainWindow::MainWindow() : form_(static_cast<WindowPlatform&>(*this)) {
  SetUpWindow();
  AddPictures();
  AddButtons();
  AddLabels();
  AddLog();
  AddStatusBar();
  openDialog1_ = MakeOpenDialog(this);
  openDialog1_->setObjectName(QStringLiteral("OpenDialog1"));
  saveDialog1_ = MakeSaveDialog(this);
  saveDialog1_->setObjectName(QStringLiteral("SaveDialog1"));
}

void MainWindow::SetUpWindow() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Text(layout::kCaption));
  setWindowIcon(QIcon(QStringLiteral(":/corvane/corvane.png")));
  QFont font(Text(layout::kFontFamily));
  font.setPixelSize(layout::kFontPixels);
  setFont(font);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  move(layout::kWindow.left, layout::kWindow.top);
  setFixedSize(layout::kWindow.width, layout::kWindow.height);
}

void MainWindow::AddPictures() {
  QFrame* panel1 = AddPanel(this, layout::kPanel1);
  QPalette white = panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel1->setPalette(white);
  panel1->setAutoFillBackground(true);
  auto* image1 = Place(new QLabel(panel1), layout::kImage1);
  image1->setPixmap(QPixmap(QStringLiteral(":/corvane/logo.jpg")));

  QFrame* panel2 = AddPanel(this, layout::kPanel2);
  auto* image2 = Place(new ClickablePicture(panel2), layout::kImage2);
  image2->setPixmap(QPixmap(QStringLiteral(":/corvane/banner.jpg")));
  image2->setCursor(Qt::PointingHandCursor);
  image2->clicked = [this] { openUserGuide(); };
}

void MainWindow::AddButtons() {
  auto* button1 = Place(new QPushButton(Text(layout::kButton1.caption), this), layout::kButton1);
  auto* button2 = Place(new QPushButton(Text(layout::kButton2.caption), this), layout::kButton2);
  connect(button1, &QPushButton::clicked, this, [this] { importModel(); });
  connect(button2, &QPushButton::clicked, this, [this] { exportStream(); });
  setTabOrder(button1, button2);
  button1->setFocus();
}

void MainWindow::AddLabels() {
  Place(new QLabel(Text(layout::kLabel1.caption), this), layout::kLabel1);
  Place(new QLabel(Text(layout::kLabel2.caption), this), layout::kLabel2);
}

void MainWindow::AddLog() {
  memo1_ = Place(new QPlainTextEdit(this), layout::kMemo1);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabOrder(findChild<QPushButton*>(Text(layout::kButton2.name)), memo1_);
}

void MainWindow::AddStatusBar() {
  auto* bar = Place(new QStatusBar(this), layout::kStatusBar1);
  bar->setSizeGripEnabled(false);
  const auto& panels = layout::kStatusPanels;
  for (size_t i = 0; i < std::size(panels); ++i) {
    auto* panel = new QLabel(Text(panels[i].text), bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panel->setMinimumWidth(panels[i].width);
    const bool last = i + 1 == std::size(panels);
    if (!last) panel->setFixedWidth(panels[i].width);
    bar->addWidget(panel, last ? 1 : 0);
  }
}

void MainWindow::importModel() { form_.Button1Click(); }

void MainWindow::exportStream() { form_.Button2Click(); }

void MainWindow::openUserGuide() { form_.Image2Click(); }

std::optional<std::string> MainWindow::ChooseFileToOpen(const FileFilter& filter) {
  return RunFileDialog(*openDialog1_, filter);
}

std::optional<std::string> MainWindow::ChooseFileToSave(const FileFilter& filter) {
  return RunFileDialog(*saveDialog1_, filter);
}

void MainWindow::ShowError(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Critical, Text(caption), Text(text), QMessageBox::Ok, this);
  box.exec();
}

void MainWindow::OpenAddress(std::string_view address) {
  QDesktopServices::openUrl(QUrl(Text(address)));
}

void MainWindow::AppendToLog(std::string_view line) { memo1_->appendPlainText(Text(line)); }

void MainWindow::ClearLog() { memo1_->clear(); }

void MainWindow::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the cursor change and the closed dialog's place repaint before
    // the work starts; no click or key is taken meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace corvane::qtui
