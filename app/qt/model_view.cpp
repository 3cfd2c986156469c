#include "app/qt/model_view.h"

#include "app/window_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/qt/widgets.h"

namespace corvane::qtui {
namespace {

constexpr const char* kHint = "左键拖动: 旋转   右键/中键拖动: 平移   滚轮: 缩放   双击: 全图   T/F/S/I: 俯视/正视/侧视/轴测   单击: 查看构件";
// A drag shorter than this (pixels, each way) is a click.
constexpr int kClickSlop = 2;

// With thousands separators, as the Windows window writes them.
QString Count(std::int64_t n) {
  QLocale c = QLocale::c();
  c.setNumberOptions({});
  return c.toString(static_cast<qlonglong>(n));
}

}  // namespace

ModelCanvas::ModelCanvas(view::Viewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
  setObjectName(QStringLiteral("ModelCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
}

QImage ModelCanvas::Picture() {
  QImage image(size(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  viewer_.Resize(image.width(), image.height());
  viewer_.Paint({reinterpret_cast<view::Colour*>(image.bits()), image.width(), image.height(),
                 static_cast<int>(image.bytesPerLine() / 4)});
  DrawLegend(image);
  return image;
}

void ModelCanvas::DrawLegend(QImage& image) const {
  const std::vector<view::LegendEntry> entries = viewer_.Legend();
  QPainter painter(&image);
  QFont small = font();
  small.setPixelSize(12);
  painter.setFont(small);
  const QFontMetrics metrics(small);
  const int line = metrics.height() + 3, swatch = metrics.height() - 2;
  int width = 0;
  for (const view::LegendEntry& e : entries)
    width = std::max(width, metrics.horizontalAdvance(Text(Translate(e.label, language)) + QStringLiteral("  ") +
                                                      Count(e.count)));
  const QRect box(8, 8, width + swatch + 22, line * static_cast<int>(entries.size()) + 10);
  painter.setPen(QColor(160, 160, 160));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  int y = box.top() + 5;
  for (const view::LegendEntry& e : entries) {
    painter.fillRect(box.left() + 6, y + 2, swatch, swatch - 2, QColor::fromRgb(e.colour));
    painter.setPen(Qt::black);
    painter.drawText(box.left() + swatch + 12, y + metrics.ascent() + 1,
                     Text(Translate(e.label, language)) + QStringLiteral("  ") + Count(e.count));
    y += line;
  }
}

void ModelCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

void ModelCanvas::resizeEvent(QResizeEvent*) { viewer_.Resize(width(), height()); }

void ModelCanvas::mousePressEvent(QMouseEvent* event) {
  button_ = event->button();
  last_ = pressedAt_ = event->position().toPoint();
  moved_ = false;
}

void ModelCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (button_ == Qt::NoButton) return;
  const QPoint at = event->position().toPoint();
  if ((at - pressedAt_).manhattanLength() > kClickSlop) moved_ = true;
  if (!moved_) return;
  const QPoint step = at - last_;
  last_ = at;
  viewer_.DragBy(button_ == Qt::LeftButton ? view::Drag::kOrbit : view::Drag::kPan, step.x(), step.y());
  update();
}

void ModelCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != button_) return;
  if (!moved_ && button_ == Qt::LeftButton && picked) {
    const QPointF at = event->position();
    picked(Text(viewer_.DescribeAt(at.x(), at.y(), language)));
  }
  button_ = Qt::NoButton;
}

void ModelCanvas::mouseDoubleClickEvent(QMouseEvent*) {
  viewer_.Fit();
  update();
}

void ModelCanvas::wheelEvent(QWheelEvent* event) {
  const QPointF at = event->position();
  viewer_.Wheel(event->angleDelta().y() / 120.0, at.x(), at.y());
  update();
}

void ModelCanvas::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() < 128 && viewer_.Key(static_cast<char>(text[0].unicode()))) {
    update();
    return;
  }
  QWidget::keyPressEvent(event);
}

ModelViewWindow::ModelViewWindow(const Building& building, Language language, QWidget* parent,
                                 bool currentElements)
    : QWidget(parent, Qt::Window), building_(building), language_(language) {
  setObjectName(QStringLiteral("ModelView"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Say(QStringLiteral("查看模型 (3D) — %1 杆件, %2 壳")
                         .arg(Count(static_cast<std::int64_t>(building_.members.size())),
                              Count(static_cast<std::int64_t>(building_.shells.size())))
                         .toStdString()));
  viewer_ = std::make_unique<view::Viewer>(building_, 900, 600, ItemsWritten(building_, currentElements));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QWidget(this);
  AddControls(row);
  layout->addWidget(row);
  canvas_ = new ModelCanvas(*viewer_, this);
  canvas_->language = language_;
  layout->addWidget(canvas_, 1);
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("ModelViewStatus"));
  status_->showMessage(Say(kHint));
  layout->addWidget(status_);
  canvas_->picked = [this](const QString& text) { status_->showMessage(text.isEmpty() ? Say(kHint) : text); };
  resize(960, 700);
  canvas_->setFocus();
}

ModelViewWindow::~ModelViewWindow() = default;

void ModelViewWindow::ShowElements(bool currentElements) {
  viewer_->ShowWritten(ItemsWritten(building_, currentElements));
  canvas_->update();
}

QString ModelViewWindow::Say(std::string_view text) const { return Text(Translate(text, language_)); }

void ModelViewWindow::AddControls(QWidget* row) {
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(6, 4, 6, 4);
  box->addWidget(new QLabel(Say("楼层"), row));
  stories_ = new QComboBox(row);
  stories_->setObjectName(QStringLiteral("Stories"));
  stories_->addItem(Say("全部楼层"), kNone);
  // From the top down, as ETABS lists them.
  for (auto s = static_cast<std::int32_t>(building_.stories.size()) - 1; s >= 0; --s)
    stories_->addItem(Text(building_.stories[static_cast<size_t>(s)].name), s);
  connect(stories_, &QComboBox::currentIndexChanged, this, [this](int index) {
    viewer_->ShowStory(stories_->itemData(index).toInt());
    viewer_->Fit();
    canvas_->update();
  });
  box->addWidget(stories_);
  struct Button {
    const char* name;
    const char* caption;
    char key;
  };
  for (const Button& b : {Button{"Top", "俯视 T", 't'}, Button{"Front", "正视 F", 'f'},
                          Button{"Side", "侧视 S", 's'}, Button{"Isometric", "轴测 I", 'i'},
                          Button{"Fit", "全图 A", 'a'}}) {
    auto* button = new QPushButton(Say(b.caption), row);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setFocusPolicy(Qt::NoFocus);
    const char key = b.key;
    connect(button, &QPushButton::clicked, this, [this, key] {
      viewer_->Key(key);
      canvas_->update();
    });
    box->addWidget(button);
  }
  box->addStretch(1);
  auto* save = new QPushButton(Say("保存图片 (PNG)…"), row);
  save->setObjectName(QStringLiteral("SavePicture"));
  save->setFocusPolicy(Qt::NoFocus);
  connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
  box->addWidget(save);
}

bool ModelViewWindow::SavePicture(const QString& file) { return canvas_->Picture().save(file, "PNG"); }

void ModelViewWindow::SaveAs() {
  const QString file = QFileDialog::getSaveFileName(this, Say("保存图片"), QStringLiteral("model.png"),
                                                    Say("PNG 图片 (*.png)"));
  if (file.isEmpty()) return;
  if (!SavePicture(file))
    QMessageBox::critical(this, QStringLiteral("Corvane"),
                          Say("无法保存图片: " + file.toStdString()));
}

}  // namespace corvane::qtui
