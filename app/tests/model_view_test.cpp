// The Qt 3D view, offscreen: examples/building.e2k painted into an image
// whose pixels are checked where the camera puts the members and shells,
// picking by a click, the mouse and keys, the story list, the picture file,
// and the main window's button that opens the view.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "app/qt/main_window.h"
#include "app/qt/model_view.h"
#include "reader/import.h"
#include "text/lines.h"
#include "text/log.h"
#include "view/png.h"
#include "view/scene.h"

using corvane::Building;
using corvane::qtui::ModelViewWindow;
namespace view = corvane::view;

namespace {

Building Example() {
  corvane::MemoryLog log;
  return corvane::ImportModel(corvane::LoadLines(std::string(CORVANE_SOURCE_DIR) + "/examples/building.e2k"), log);
}

// The colours within one pixel of the model point, as the canvas shows it.
QList<QRgb> Around(ModelViewWindow& window, const QImage& image, view::Vertex v) {
  const view::ScreenPoint p = window.viewer().camera().Project(v);
  QList<QRgb> found;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
      if (image.valid(x, y)) found.append(image.pixel(x, y));
    }
  return found;
}

QRgb Blend(view::Colour colour) {
  auto channel = [&](int shift) {
    const int c = (colour >> shift) & 0xFF;
    return (c * view::kShellAlpha + 255 * (256 - view::kShellAlpha)) >> 8;
  };
  return qRgb(channel(16), channel(8), channel(0));
}

constexpr QRgb kRed = 0xFFE00000;

}  // namespace

class ModelViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void membersAndShellsArePaintedWhereTheyProject_data();
  void membersAndShellsArePaintedWhereTheyProject();
  void aClickShowsThePickedItemInTheStatusBar();
  void mouseAndKeysMoveTheView();
  void storyListShowsOneStoryOrAll();
  void pictureFileHoldsWhatTheCanvasShows();
  void mainWindowButtonOpensTheViewAfterAnImportOnly();
  void corePngEncoderGivesThePixelsBack();
  void englishViewShowsNoChineseCharacter();

 private:
  QTemporaryDir settingsFolder_;  // in place of the user's own settings
};

void ModelViewTest::initTestCase() {
  // A Chinese system, and settings of the test's own.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  QVERIFY(settingsFolder_.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
}

void ModelViewTest::membersAndShellsArePaintedWhereTheyProject_data() {
  QTest::addColumn<char>("view");
  QTest::addColumn<int>("story");  // -1: all
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<double>("z");
  QTest::addColumn<QRgb>("colour");
  const QRgb column = view::ColourOf(view::Category::kColumn), beam = view::ColourOf(view::Category::kBeam);
  const QRgb brace = view::ColourOf(view::Category::kBrace);
  const QRgb white = 0xFFFFFFFF;
  // Levels: BASE -1.5, L1 3, L2 6.5, ROOF 10.
  QTest::newRow("column C1 of L1, front") << 'f' << -1 << 0.0 << 0.0 << 0.75 << column;
  QTest::newRow("column C2 of L2, front") << 'f' << -1 << 8.0 << 0.0 << 4.75 << column;
  QTest::newRow("beam B1 of L1, front") << 'f' << -1 << 4.0 << 0.0 << 3.0 << beam;
  QTest::newRow("beam B4 of ROOF, angle section, front") << 'f' << -1 << 12.0 << 7.5 << 10.0 << kRed;
  QTest::newRow("beam B4 of ROOF, angle section, plan of ROOF") << 't' << 3 << 12.0 << 7.5 << 10.0 << kRed;
  QTest::newRow("brace D1 of L1 over wall W2, side") << 's' << -1 << 16.0 << 3.75 << 0.75 << brace;
  QTest::newRow("between columns, front") << 'f' << -1 << 4.0 << 0.0 << 1.5 << white;
  QTest::newRow("wall W1 of L2, front") << 'f' << -1 << 12.0 << 2.5 << 4.75
                                        << Blend(view::ColourOf(view::Category::kWall));
  QTest::newRow("floor F1 of L1, plan of L1") << 't' << 1 << 4.0 << 3.75 << 3.0
                                              << Blend(view::ColourOf(view::Category::kFloor));
  QTest::newRow("ramp R1 of ROOF, plan of ROOF") << 't' << 3 << 4.0 << 3.75 << 10.0
                                                 << Blend(view::ColourOf(view::Category::kFloor));
  QTest::newRow("plan of BASE: no floor") << 't' << 0 << 4.0 << 3.75 << -1.5 << white;
}

void ModelViewTest::membersAndShellsArePaintedWhereTheyProject() {
  QFETCH(char, view);
  QFETCH(int, story);
  QFETCH(double, x);
  QFETCH(double, y);
  QFETCH(double, z);
  QFETCH(QRgb, colour);
  const Building building = Example();
  ModelViewWindow window(building);
  window.canvas()->resize(640, 480);
  window.viewer().ShowStory(story);
  window.viewer().Key(view);
  const QImage image = window.canvas()->Picture();
  QCOMPARE(image.size(), QSize(640, 480));
  const QList<QRgb> found = Around(window, image, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  QVERIFY2(found.contains(colour), qPrintable(QString::number(found.value(4), 16)));
}

void ModelViewTest::aClickShowsThePickedItemInTheStatusBar() {
  const Building building = Example();
  ModelViewWindow window(building);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.viewer().Key('f');
  const view::ScreenPoint c1 = window.viewer().camera().Project({0, 0, 0.75});
  QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, QPoint(static_cast<int>(c1.x), static_cast<int>(c1.y)));
  const QString message = window.findChild<QStatusBar*>(QStringLiteral("ModelViewStatus"))->currentMessage();
  QCOMPARE(message, QString::fromUtf8("柱 C1  楼层 L1  截面 C600X600  e2k 第 86 行"));
}

void ModelViewTest::mouseAndKeysMoveTheView() {
  const Building building = Example();
  ModelViewWindow window(building);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* canvas = window.canvas();
  const double yaw = window.viewer().camera().yaw();
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(canvas, QPoint(150, 100));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(150, 100));
  QVERIFY(std::abs(window.viewer().camera().yaw() - (yaw - 0.5)) < 1e-9);
  const double scale = window.viewer().camera().scale();
  QWheelEvent wheel(QPointF(200, 200), canvas->mapToGlobal(QPointF(200, 200)), {}, QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  QVERIFY(std::abs(window.viewer().camera().scale() / scale - 1.2) < 1e-9);
  QTest::keyClick(canvas, Qt::Key_T);
  QVERIFY(std::abs(window.viewer().camera().pitch() - 3.14159265358979 / 2) < 1e-9);
}

void ModelViewTest::storyListShowsOneStoryOrAll() {
  const Building building = Example();
  ModelViewWindow window(building);
  auto* stories = window.findChild<QComboBox*>(QStringLiteral("Stories"));
  QStringList names;
  for (int i = 0; i < stories->count(); ++i) names << stories->itemText(i);
  QCOMPARE(names, (QStringList{QString::fromUtf8("全部楼层"), "ROOF", "L2", "L1", "BASE"}));
  stories->setCurrentIndex(2);
  QCOMPARE(window.viewer().shownStory(), 2);
  stories->setCurrentIndex(0);
  QCOMPARE(window.viewer().shownStory(), corvane::kNone);
}

void ModelViewTest::pictureFileHoldsWhatTheCanvasShows() {
  const Building building = Example();
  ModelViewWindow window(building);
  window.canvas()->resize(320, 240);
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("model.png"));
  QVERIFY(window.SavePicture(file));
  const QImage saved(file);
  QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), window.canvas()->Picture());
  QVERIFY(!window.SavePicture(folder.filePath(QStringLiteral("no/such/folder/model.png"))));
}

void ModelViewTest::mainWindowButtonOpensTheViewAfterAnImportOnly() {
  corvane::qtui::MainWindow main;
  auto* button = main.findChild<QPushButton*>(QStringLiteral("Button3"));
  QVERIFY(button);
  QCOMPARE(button->geometry(), QRect(320, 72, 145, 25));
  QCOMPARE(button->text(), QString::fromUtf8("查看模型 (3D)"));
  QVERIFY(!button->isEnabled());
}

// The Windows window's picture file, read back by Qt's decoder.
void ModelViewTest::corePngEncoderGivesThePixelsBack() {
  const Building building = Example();
  for (QSize size : {QSize(1, 1), QSize(333, 71), QSize(400, 300)}) {
    ModelViewWindow window(building);
    window.canvas()->resize(size);
    QImage picture = window.canvas()->Picture();
    const view::Canvas canvas{reinterpret_cast<view::Colour*>(picture.bits()), picture.width(), picture.height(),
                              static_cast<int>(picture.bytesPerLine() / 4)};
    const std::string bytes = view::EncodePng(canvas);
    QImage decoded;
    QVERIFY(decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), picture);
  }
}

// In English, the window's title, controls and status line, a picked
// item's description and the legend hold no Chinese character.
void ModelViewTest::englishViewShowsNoChineseCharacter() {
  const corvane::Building building = Example();
  ModelViewWindow window(building, corvane::Language::kEnglish);
  window.show();
  QStringList texts{window.windowTitle()};
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* bar = qobject_cast<QStatusBar*>(w)) texts << bar->currentMessage();
    if (auto* list = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  }
  for (const corvane::view::LegendEntry& e : window.viewer().Legend())
    texts << QString::fromStdString(corvane::Translate(e.label, corvane::Language::kEnglish));
  const QSize size = window.canvas()->size();
  for (int x = 0; x < size.width(); x += 4)
    for (int y = 0; y < size.height(); y += 4)
      texts << QString::fromStdString(window.viewer().DescribeAt(x, y, corvane::Language::kEnglish));
  QVERIFY(texts.join(QString()).contains(QStringLiteral("Column ")));
  QVERIFY(texts.contains(QStringLiteral("All stories")));
  for (const QString& text : texts) QVERIFY2(!corvane::HasCjkCharacter(text.toStdString()), qPrintable(text));
}

QTEST_MAIN(ModelViewTest)
#include "model_view_test.moc"
