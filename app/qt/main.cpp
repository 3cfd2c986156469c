// The desktop program: names the application and shows the main window.
#include <QApplication>

#include "app/qt/main_window.h"
#include "app/qt/widgets.h"
#include "app/settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(corvane::qtui::Text(corvane::settings::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("corvane"));
  corvane::qtui::MainWindow window;
  window.show();
  return QApplication::exec();
}
