// TForm2: layout, repaint from the array, and the input of the processing window.

#include "gui/processing_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "gui/control_panel.h"
#include "gui/qt_host.h"
#include "gui/window_manager.h"
#include "panel/panel_state.h"
#include "panel/settings_file.h"
#include "startset/start_set.h"

namespace ord {

namespace {

// How long the window, once shown, waits for the window system to show it, so that the
// frame put around it is known.
constexpr int kExposeWaitMilliseconds = 500;
constexpr int kExposePollMilliseconds = 10;
// While it waits, keys and clicks stay queued: they must not start a new layout inside
// this one.
constexpr QEventLoop::ProcessEventsFlags kWaitEvents = QEventLoop::ExcludeUserInputEvents;
// How long it waits after that for a window manager's frame.
constexpr int kFrameWaitMilliseconds = 300;
// How long a window shown anew waits for a window manager to place it.
constexpr int kPlacementWaitMilliseconds = 300;
// A character key outside ASCII is one of the "any other" keys.
constexpr char kOtherCharacter = '#';

const Qt::WindowFlags kBorderedFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
const Qt::WindowFlags kBorderlessFlags = Qt::Window | Qt::FramelessWindowHint;

QRect ScreenRect() { return QGuiApplication::primaryScreen()->geometry(); }

}  // namespace

TForm2::TForm2(PanelState& panel, QtHost& host)
    : QWidget(nullptr, kBorderedFlags), panel_(panel), host_(host) {
  setWindowTitle(QString::fromUtf8(Ctl.Button2.DefaultCaption));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  host_.SetProcessingWindow(this);
}

TForm2::~TForm2() {
  if (DrawSurface.Bits == pixels_.data() && !pixels_.empty()) DrawSurface.Detach();
  host_.SetProcessingWindow(nullptr);
}

void TForm2::FormCreate() {
  const QRect screen = ScreenRect();
  setFixedSize(screen.size());
  ResizeImage(screen.width(), screen.height());
  move(screen.topLeft());
  show();
  WaitUntilShown(/*forFrame=*/true);
  LearnFrame(FrameMargins());

  zoom_ = std::clamp(panel_.Positions().Form2Zoom, kMinProcessingWindowZoom,
                     kMaxProcessingWindowZoom);
  BuildStartSet();
  firstSetBuilt_ = true;
  // With settings the stored place (unless the panel covers the window there and it
  // fits beside it), otherwise the default place.
  if (panel_.UseStoredProcessingWindowPosition()) {
    const WindowPositions& stored = panel_.Positions();
    const QRect frame = FrameRect();
    MoveFrameTo(stored.Form2Left == kPositionUnset ? frame.left() : stored.Form2Left,
                stored.Form2Top == kPositionUnset ? frame.top() : stored.Form2Top);
    MoveClearOfPanel();
  } else if (!panel_.SettingsLoaded()) {
    MoveToDefaultPlace();
  }
  setWindowTitle(QString::fromStdString(Ctl.Button2.CaptionValue));
}

void TForm2::WaitUntilShown(bool forFrame) {
  QElapsedTimer waited;
  waited.start();
  while (!(windowHandle() && windowHandle()->isExposed()) &&
         waited.elapsed() < kExposeWaitMilliseconds)
    QCoreApplication::processEvents(kWaitEvents, kExposePollMilliseconds);
  // A window manager frames the window a moment after it is shown; without one no frame
  // comes, and the window is not held back waiting for it.
  if (!forFrame || !WindowManagerRuns()) return;
  waited.restart();
  while (FrameMargins().isNull() && waited.elapsed() < kFrameWaitMilliseconds)
    QCoreApplication::processEvents(kWaitEvents, kExposePollMilliseconds);
}

QMargins TForm2::FrameMargins() const {
  if (borderless_ || !windowHandle()) return {};
  return windowHandle()->frameMargins();
}

QRect TForm2::FrameRect() const {
  const QMargins m = borderless_ ? QMargins() : borderMargins_;
  return geometry().marginsAdded(m);
}

bool TForm2::Centred() const {
  const QRect screen = ScreenRect();
  const QRect frame = FrameRect();
  return (screen.width() - frame.width()) / 2 == frame.left() - screen.left() &&
         (screen.height() - frame.height()) / 2 == frame.top() - screen.top();
}

void TForm2::MoveFrameTo(int left, int top) {
  const QMargins m = borderless_ ? QMargins() : borderMargins_;
  // The geometry of a widget is its client area; the frame stands around it.
  setGeometry(left + m.left(), top + m.top(), width(), height());
}

QPoint TForm2::CentredPlace() const {
  const QRect screen = ScreenRect();
  const QRect frame = FrameRect();
  return {screen.left() + (screen.width() - frame.width()) / 2,
          screen.top() + (screen.height() - frame.height()) / 2};
}

bool TForm2::AtDefaultPlace() const {
  // Sized to the screen for the first set, the window has no place of its own yet.
  if (!firstSetBuilt_) return true;
  return Centred() || (besidePlace_ && FrameRect().topLeft() == *besidePlace_);
}

QRect TForm2::PanelFrame() const {
  const TForm1* panel = host_.ControlPanel();
  return panel ? panel->frameGeometry() : QRect();
}

QSize TForm2::FrameSizeAt(int factor) const {
  const QMargins m = borderMargins_;
  const int width = std::max(ColumnCount() * factor, kMinProcessingWindowWidth - m.left() - m.right());
  return {width + m.left() + m.right(), RowCount() * factor + m.top() + m.bottom()};
}

std::optional<QPoint> TForm2::PlaceBesidePanel() const {
  const QRect screen = ScreenRect();
  const QRect panel = PanelFrame().intersected(screen);
  if (panel.isEmpty()) return std::nullopt;
  const QSize frame = FrameRect().size();
  // Left, right, above, below: each part spans the screen's other direction.
  const QRect parts[] = {
      QRect(screen.topLeft(), QPoint(panel.left() - 1, screen.bottom())),
      QRect(QPoint(panel.right() + 1, screen.top()), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(screen.right(), panel.top() - 1)),
      QRect(QPoint(screen.left(), panel.bottom() + 1), screen.bottomRight()),
  };
  const auto holds = [](const QRect& part, QSize size) {
    return part.width() >= size.width() && part.height() >= size.height();
  };
  // The largest part is the one with room for the largest zoom of the set, and of those
  // the one of the largest area: so the window keeps its part (and its centre) while
  // the wheel zooms it, and stays under the pointer.
  const QRect* best = nullptr;
  int bestZoom = 0;
  for (const QRect& part : parts) {
    if (!holds(part, frame)) continue;
    int zoom = kMinProcessingWindowZoom;
    while (zoom < kMaxProcessingWindowZoom && holds(part, FrameSizeAt(zoom + 1))) ++zoom;
    const qint64 area = qint64(part.width()) * part.height();
    if (!best || zoom > bestZoom ||
        (zoom == bestZoom && area > qint64(best->width()) * best->height())) {
      best = &part;
      bestZoom = zoom;
    }
  }
  if (!best) return std::nullopt;
  return QPoint(best->left() + (best->width() - frame.width()) / 2,
                best->top() + (best->height() - frame.height()) / 2);
}

QPoint TForm2::ChooseDefaultPlace() {
  besidePlace_ = borderless_ ? std::nullopt : PlaceBesidePanel();
  return besidePlace_.value_or(CentredPlace());
}

void TForm2::MoveToDefaultPlace() {
  const QPoint place = ChooseDefaultPlace();
  MoveFrameTo(place.x(), place.y());
}

void TForm2::MoveClearOfPanel() {
  if (borderless_ || !FrameRect().intersects(PanelFrame())) return;
  const std::optional<QPoint> beside = PlaceBesidePanel();
  if (!beside) return;
  besidePlace_ = beside;
  MoveFrameTo(beside->x(), beside->y());
}

void TForm2::PanelMoved() {
  if (inLayout_ || host_.Closing() || !firstSetBuilt_ || !isVisible()) return;
  MoveClearOfPanel();
}

void TForm2::WaitForPlacement(QPoint target) {
  QElapsedTimer waited;
  waited.start();
  while (FrameRect().topLeft() == target && waited.elapsed() < kPlacementWaitMilliseconds)
    QCoreApplication::processEvents(kWaitEvents, kExposePollMilliseconds);
}

void TForm2::LearnFrame(QMargins margins) {
  borderMargins_ = margins;
  const QRect screen = ScreenRect();
  windowedMaxWidth_ = screen.width() - margins.left() - margins.right();
  windowedMaxHeight_ = screen.height() - margins.top() - margins.bottom();
  panel_.SetWindowedMaxSize(Word(std::clamp(windowedMaxWidth_, 0, kMaxElements)),
                            Word(std::clamp(windowedMaxHeight_, 0, kMaxElements)));
}

void TForm2::SetBorderless(bool borderless) {
  if (borderless == borderless_) return;
  const QPoint place = pos();
  borderless_ = borderless;
  setWindowFlags(borderless ? kBorderlessFlags : kBorderedFlags);  // hides the window
  move(place);
}

int TForm2::FittingZoom(int columns, int rows) const {
  const QRect screen = ScreenRect();
  const QMargins m = borderMargins_;
  int factor = zoom_;
  while (factor > kMinProcessingWindowZoom &&
         (columns * factor + m.left() + m.right() > screen.width() ||
          rows * factor + m.top() + m.bottom() > screen.height()))
    --factor;
  return factor;
}

bool TForm2::SizeForSet() {
  const int columns = ColumnCount();
  const int rows = RowCount();
  const QRect screen = ScreenRect();
  // The window manager may tell its frame only after the window was first shown.
  if (const QMargins known = FrameMargins();
      !borderless_ && isVisible() && !known.isNull() && known != borderMargins_)
    LearnFrame(known);
  const QMargins m = borderMargins_;
  const bool tooBig = columns + m.left() + m.right() > screen.width() ||
                      rows + m.top() + m.bottom() > screen.height();
  shownZoom_ = tooBig ? kMinProcessingWindowZoom : FittingZoom(columns, rows);
  int width = columns * shownZoom_;
  if (!tooBig) width = std::max(width, kMinProcessingWindowWidth - m.left() - m.right());
  SetBorderless(tooBig);
  setFixedSize(width, rows * shownZoom_);
  // The image holds whole columns; the last may be cut at the window's edge.
  const int imageWidth = (width + shownZoom_ - 1) / shownZoom_;
  ResizeImage(imageWidth, rows);
  RedrawColumns(0, imageWidth - 1);
  return tooBig;
}

void TForm2::Layout(bool wasAtDefaultPlace) {
  const QScopedValueRollback<bool> laying(inLayout_, true);
  const bool wasShown = isVisible();
  const bool wasBorderless = borderless_;
  bool tooBig = SizeForSet();
  const QRect screen = ScreenRect();
  const QRect frame = FrameRect();
  const bool beyondScreen = frame.right() > screen.right() || frame.bottom() > screen.bottom();
  const bool toDefault = tooBig || wasAtDefaultPlace || beyondScreen;
  defaultByLayout_ = toDefault;
  if (toDefault) {
    MoveToDefaultPlace();
  } else {
    MoveClearOfPanel();
  }
  const QPoint place = FrameRect().topLeft();
  if (host_.Closing()) return;
  ownUpdate_ = rect();
  show();
  if (!wasShown || borderless_ != wasBorderless) {
    // Shown anew: a window manager places the window as it likes and may frame it
    // differently from what was known. Once it has, the window goes where it belongs.
    WaitUntilShown(/*forFrame=*/!borderless_);
    const QMargins known = FrameMargins();
    if (!borderless_ && !known.isNull() && known != borderMargins_) {
      LearnFrame(known);
      tooBig = SizeForSet();  // the real frame may no longer fit the screen
      if (tooBig) {
        show();
        WaitUntilShown(/*forFrame=*/false);
      }
    }
    const QPoint target = toDefault || tooBig ? ChooseDefaultPlace() : place;
    // With a window manager (it framed the window before), it puts a window that is
    // shown anew where its placement rules say, a moment after the window appeared.
    if (!borderMargins_.isNull() && WindowManagerRuns()) WaitForPlacement(target);
    MoveFrameTo(target.x(), target.y());
    // The panel may have been framed or placed meanwhile.
    MoveClearOfPanel();
  }
  update();
  if (TForm1* panel = host_.ControlPanel(); panel && panel->isVisible()) {
    panel->raise();
    panel->activateWindow();
    // Painted afresh over the new window rather than trusting an expose to bring back
    // what its backing store held.
    panel->update();
  }
}

void TForm2::SetZoom(int factor) {
  factor = std::clamp(factor, kMinProcessingWindowZoom, kMaxProcessingWindowZoom);
  zoom_ = factor;
  zoom_ = FittingZoom(ColumnCount(), RowCount());  // the choice never exceeds the screen
  if (zoom_ == shownZoom_) return;
  const bool wasAtDefaultPlace = AtDefaultPlace();
  // Twice the centre, so that it stays exact for odd sizes.
  const QRect before = FrameRect();
  const int centreX2 = 2 * before.left() + before.width();
  const int centreY2 = 2 * before.top() + before.height();
  SizeForSet();
  if (wasAtDefaultPlace) {
    MoveToDefaultPlace();
  } else {
    // Placed by the user: the window keeps its centre, as far as the screen and the
    // panel let it.
    const QRect screen = ScreenRect();
    const QRect frame = FrameRect();
    const int left = std::clamp((centreX2 - frame.width()) / 2, screen.left(),
                                std::max(screen.left(), screen.right() + 1 - frame.width()));
    const int top = std::clamp((centreY2 - frame.height()) / 2, screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    MoveFrameTo(left, top);
    MoveClearOfPanel();
  }
  ownUpdate_ = rect();
  update();
}

void TForm2::ResizeImage(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (image_.width() == width && image_.height() == height) return;
  stride_ = SurfaceStride(width);
  pixels_.assign(std::size_t(stride_) * std::size_t(height), BgrToRgb(BackgroundColor()));
  image_ = QImage(reinterpret_cast<uchar*>(pixels_.data()), width, height,
                  stride_ * int(sizeof(std::uint32_t)), QImage::Format_RGB32);
  AttachSurface();
  int lo = 0, hi = 0;
  DrawSurface.TakeDirty(lo, hi);
}

void TForm2::AttachSurface() {
  DrawSurface.Attach(pixels_.data(), stride_, image_.width(), image_.height());
}

void TForm2::RedrawColumns(int lo, int hi) {
  if (pixels_.empty()) return;
  const int width = image_.width();
  const int rows = image_.height();
  lo = std::max(lo, 0);
  hi = std::min(hi, width - 1);
  const std::uint32_t background = BgrToRgb(BackgroundColor());
  const int columns = std::min<int>({ColumnCount(), int(Elements.size()), width});
  // While the engine draws into this image, its column pictures learn the new state.
  std::vector<ColumnPicture>* pictures =
      DrawSurface.Bits == pixels_.data() ? &DrawSurface.Pictures : nullptr;
  for (int x = lo; x <= hi; ++x) {
    int top = rows;  // first row of the line; rows: no line
    std::uint32_t colour = background;
    if (x < columns) {
      top = rows - std::min(std::abs(Elements[x].Key), rows);
      colour = BgrToRgb(ColumnColor(Word(x)));
    }
    std::uint32_t* p = pixels_.data() + x;
    for (int y = 0; y < rows; ++y, p += stride_) *p = y < top ? background : colour;
    if (pictures && std::size_t(x) < pictures->size()) (*pictures)[x] = ColumnPicture{top, colour, background};
  }
}

void TForm2::RedrawFromArray() {
  RedrawColumns(0, image_.width() - 1);
  ownUpdate_ = rect();
  update();
}

void TForm2::ShowColumns(int lo, int hi) {
  const QRect columns(lo * shownZoom_, 0, (hi - lo + 1) * shownZoom_, height());
  ownUpdate_ = ownUpdate_.united(columns);
  update(columns);
}

void TForm2::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  const int f = shownZoom_;
  // The image pixels under the area, and where they stand in the window.
  const QRect source(QPoint(area.left() / f, area.top() / f),
                     QPoint(area.right() / f, area.bottom() / f));
  if (!ownUpdate_.contains(area)) {
    // Asked for by the window system: the picture comes from the array.
    RedrawColumns(source.left(), source.right());
    if (TForm1* panel = host_.ControlPanel(); panel && panel->isVisible()) panel->raise();
  }
  ownUpdate_ = QRect();
  QPainter painter(this);
  if (f == 1) {
    painter.drawImage(area.topLeft(), image_, area);
    return;
  }
  // Nearest neighbour: every image pixel becomes an f x f square, so lines stay crisp.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(source.topLeft() * f, source.size() * f), image_, source);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) {  // not a character key
    QWidget::keyPressEvent(event);
    return;
  }
  const char16_t c = text.front().unicode();
  panel_.KeyPressed(c < 128 ? char(c) : kOtherCharacter);
}

void TForm2::mousePressEvent(QMouseEvent*) { panel_.ProcessingWindowClick(); }

void TForm2::mouseMoveEvent(QMouseEvent*) { panel_.ProcessingWindowMouseMove(); }

void TForm2::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (inLayout_ || borderless_ || host_.Closing() || !firstSetBuilt_) return;
  // A window manager may frame the window only a while after it appeared (or frame it
  // anew): the layout is then made again with the real frame, which may have to go, and
  // the window goes back where the layout put it.
  const QMargins known = FrameMargins();
  if (known.isNull() || known == borderMargins_) return;
  QTimer::singleShot(0, this, [this] {
    const QMargins margins = FrameMargins();
    if (inLayout_ || borderless_ || host_.Closing() || !firstSetBuilt_ || margins.isNull() ||
        margins == borderMargins_)
      return;
    LearnFrame(margins);
    Layout(defaultByLayout_);
  });
}

void TForm2::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (IsRunning()) {
    wheelAngle_ = 0;
    return;
  }
  // One notch of a wheel is 120; a touchpad sends smaller parts of it.
  constexpr int kNotch = 120;
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / kNotch;
  wheelAngle_ -= steps * kNotch;
  if (steps != 0) SetZoom(shownZoom_ + steps);
}

void TForm2::closeEvent(QCloseEvent* event) {
  event->accept();
  if (host_.Closing()) return;
  AbortRequested = true;
  if (TForm1* panel = host_.ControlPanel()) panel->close();
}

bool TForm2::focusNextPrevChild(bool) { return false; }

}  // namespace ord
