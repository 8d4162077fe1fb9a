// QtHost: pump, brake, surface pacing, dialogs, timers, cursor and beep.

#include "gui/qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

#include "engine/main_thread_queue.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "gui/control_panel.h"
#include "gui/processing_window.h"
#include "gui/audio_output.h"

namespace ord {

namespace {

// ProcessMessages picks out every kCallsPerClockRead-th call with a bit mask, which works only for
// a power of two: 32 - 1 is binary 11111, so the masked counter is zero at 32, 64, 96 and stays
// right when the unsigned counter wraps.
static_assert((QtHost::kCallsPerClockRead & (QtHost::kCallsPerClockRead - 1)) == 0,
              "kCallsPerClockRead must be a power of two");

// Only the thread that created the host processes window messages.
thread_local bool tOnMainThread = false;
// Brake time owed by this thread; negative after oversleeping (a credit).
thread_local std::chrono::nanoseconds tBrakeDebt{0};

constexpr const char* kDontShowAgain = "Nicht mehr anzeigen!";
// The help popup keeps its lines readable rather than spanning the screen.
constexpr int kHelpPopupMaxWidth = 360;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The primary screen without the space reserved for taskbars and docks, unlike ScreenWidth and
// ScreenHeight, which report its full size.
QRect AvailableScreen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Keeps a window of this size inside the screen, so it can always be reached.
QPoint KeepOnScreen(QPoint topLeft, QSize size) {
  const QRect screen = AvailableScreen();
  // QRect::right() is the last column inside, hence the + 1: on a screen with columns 0..1919 a
  // window 400 wide may start at 1520 at most. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp does not allow; a window wider than the screen is put at
  // its left edge.
  const int x = std::clamp(topLeft.x(), screen.left(), std::max(screen.left(), screen.right() - size.width() + 1));
  const int y = std::clamp(topLeft.y(), screen.top(), std::max(screen.top(), screen.bottom() - size.height() + 1));
  return {x, y};
}

}  // namespace

QtHost::QtHost() {
  tOnMainThread = true;
  flushTimer_ = new QTimer(this);
  flushTimer_->setInterval(int(kFrameInterval.count()));
  connect(flushTimer_, &QTimer::timeout, this, &QtHost::OnFlushTimer);
  SetHost(this);
  // A worker's call reaches the main thread also while it sits in the event loop.
  SetMainThreadWaker([] {
    // The queued connection runs the lambda in the thread of qApp, whichever thread calls the
    // waker, and the posted event wakes an event loop that is asleep.
    QMetaObject::invokeMethod(qApp, [] { DrainMainThreadQueue(); }, Qt::QueuedConnection);
  });
}

QtHost::~QtHost() {
  SetMainThreadWaker(nullptr);
  if (cursorOverridden_) QGuiApplication::restoreOverrideCursor();
  SetHost(nullptr);
}

// --- the pump and the surface ---

void QtHost::ProcessMessages() {
  if (!tOnMainThread) return;
  // Workers wait for their calls on every exchange: these run on every call, not only
  // at the pace of the pump.
  DrainMainThreadQueue();
  ++counters_.Calls;
  if ((++callCount_ & (kCallsPerClockRead - 1)) != 0) return;
  const Clock::time_point now = Clock::now();
  if (now < nextPump_) return;
  // Neither this branch nor the timer it starts calls processEvents, so code outside a run is not
  // re-entered by user input from here.
  if (!IsRunning()) {
    // Outside a run nothing waits for input here; the columns are shown by the timer.
    ArmFlushTimer();
    return;
  }
  Pump(now);
}

void QtHost::Pump(Clock::time_point now) {
  // Set before processEvents: an event handler that calls ProcessMessages itself then finds the
  // next pump not yet due and returns, instead of nesting another one.
  nextPump_ = now + kPumpInterval;
  ++counters_.Pumps;
  PresentIfDue(now, false);
  ArmFlushTimer();
  QCoreApplication::processEvents();
}

void QtHost::PresentIfDue(Clock::time_point now, bool beforeLongWait) {
  if (!beforeLongWait && now - lastPresent_ < kFrameInterval) return;
  Present(now);
}

void QtHost::Present(Clock::time_point now) {
  int lo = 0, hi = 0;
  // With nothing to show, lastPresent_ keeps its old value, so the first columns drawn after a
  // pause of a frame or more are shown without a further wait.
  if (!DrawSurface.TakeDirty(lo, hi)) return;
  lastPresent_ = now;
  ++counters_.Presents;
  if (window_) window_->ShowColumns(lo, hi);
}

void QtHost::ArmFlushTimer() {
  if (!flushTimer_->isActive()) flushTimer_->start();
}

void QtHost::OnFlushTimer() {
  Present(Clock::now());
  // During a run the timer keeps ticking, so the last columns appear even when the drawing stops
  // calling the pump. Outside a run one tick shows what is left and ends it; ProcessMessages
  // starts it again.
  if (!IsRunning()) flushTimer_->stop();
}

void QtHost::FlushSurface() {
  if (!tOnMainThread) return;
  Present(Clock::now());
  // Paint events are handled here, but keys and clicks stay queued for a later call, so none of
  // them takes effect in the middle of a flush.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::Brake(int units) {
  using std::chrono::nanoseconds;
  // Small brakes add up until a sleep is worthwhile: with 15 us per unit, 33 single-unit calls owe
  // 495 us and return at once, and the 34th makes it 510 us and waits. If that wait takes 600 us,
  // the debt becomes -90 us and the next wait begins only after 40 more units.
  tBrakeDebt += units * kBrakeUnit;
  if (tBrakeDebt < kShortestWait) return;
  Clock::time_point now = Clock::now();
  const Clock::time_point start = now;
  const Clock::time_point deadline = now + tBrakeDebt;
  if (tOnMainThread) {
    callCount_ = 0;  // the next ProcessMessages reads the clock
    // A wait of 16 ms or more, such as 1067 units from a debt of zero, shows the columns drawn so
    // far at once, even if the last frame was shown just before.
    PresentIfDue(now, tBrakeDebt >= kFrameInterval);
    Pump(now);
  }
  // An abort is noticed between slices, so even a long brake ends about a slice after it, plus the
  // time the messages take.
  while (!Aborted()) {
    now = Clock::now();
    if (now >= deadline) break;
    std::this_thread::sleep_until(std::min(deadline, now + kBrakeSlice));
    if (tOnMainThread) Pump(Clock::now());
  }
  now = Clock::now();
  if (Aborted()) {
    tBrakeDebt = nanoseconds(0);
  } else {
    // The time spent handling messages counts as waited too. Without the limit, a 1 ms brake that
    // took 50 ms would leave 49 ms of credit and the following brakes would have no effect for
    // long; with it, 2 ms remain.
    tBrakeDebt = std::max<nanoseconds>(tBrakeDebt - (now - start), -kMostCredit);
  }
}

std::uint32_t QtHost::TickCount() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; an unsigned 32-bit
  // difference of two readings stays right across one wrap.
  return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// --- the processing window ---

int QtHost::ScreenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }
int QtHost::ScreenHeight() { return QGuiApplication::primaryScreen()->geometry().height(); }

bool QtHost::ProcessingWindowExists() { return window_ != nullptr; }

// The window is laid out anew at its default place when it stands there now.
bool QtHost::ProcessingWindowCentred() { return window_ && window_->AtDefaultPlace(); }

void QtHost::LayoutProcessingWindow(bool wasCentred) {
  if (window_) window_->Layout(wasCentred);
}

bool QtHost::DrawingAreaFitsInPanel() {
  if (!window_ || !panel_) return false;
  const QSize panel = panel_->frameGeometry().size();
  // The processing window counts without its frame, the control panel with its frame.
  return window_->width() <= panel.width() && window_->height() <= panel.height();
}

void QtHost::RepaintProcessingWindow() {
  if (window_) window_->RedrawFromArray();
}

void QtHost::FocusProcessingWindow() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
  window_->setFocus();
}

void QtHost::SetProcessingWindowCaption(const std::string& caption) {
  if (window_) window_->setWindowTitle(Text(caption));
}

void QtHost::ShowControlPanel(bool visible) {
  // Hiding is still allowed while the program closes; only showing is refused.
  if (!panel_ || (visible && closing_)) return;
  panel_->setVisible(visible);
  if (visible) {
    panel_->raise();
    panel_->activateWindow();
    panel_->update();  // painted afresh over the processing window
  }
}

// --- dialogs ---

QWidget* QtHost::DialogParent() const {
  if (panel_ && panel_->isVisible()) return panel_;
  if (window_ && window_->isVisible()) return window_;
  return nullptr;
}

void QtHost::ShowReport(const std::string& text, ScreenPoint topLeft) {
  if (closing_) return;
  FlushSurface();
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, Text(text), QMessageBox::Ok, DialogParent());
  box.setObjectName("ReportBox");
  // The box needs its size before it is shown, because KeepOnScreen works out the place from it.
  box.adjustSize();
  box.move(KeepOnScreen({topLeft.X, topLeft.Y}, box.frameGeometry().size()));
  const CursorShape shape = shape_;
  // ApplyCursor leaves shape_ alone, so CurrentCursorShape still reports the shape the engine set
  // while the dialog shows the normal pointer.
  ApplyCursor(CursorShape::Normal);  // the pointer must be seen to press OK
  box.exec();
  ApplyCursor(shape);
}

std::string QtHost::InputBox(const std::string& caption, const std::string& prompt,
                             const std::string& preset) {
  if (closing_) return preset;
  FlushSurface();
  QInputDialog dialog(DialogParent());
  dialog.setObjectName("InputBox");
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(Text(caption));
  dialog.setLabelText(Text(prompt));
  dialog.setTextValue(Text(preset));
  const CursorShape shape = shape_;
  ApplyCursor(CursorShape::Normal);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ApplyCursor(shape);
  // Cancelling gives the preset back, so the caller cannot tell it from an unchanged text that was
  // accepted.
  return accepted ? dialog.textValue().toStdString() : preset;
}

bool QtHost::ShowNotice(const std::string& text) {
  if (closing_) return false;
  FlushSurface();
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, Text(text), QMessageBox::Ok, DialogParent());
  box.setObjectName("Notice");
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* dontShowAgain = new QCheckBox(QString::fromUtf8(kDontShowAgain), &box);
  box.setCheckBox(dontShowAgain);
  const CursorShape shape = shape_;
  ApplyCursor(CursorShape::Normal);
  const bool ok = box.exec() == QMessageBox::Ok;
  ApplyCursor(shape);
  return ok && dontShowAgain->isChecked();
}

void QtHost::ShowMessage(const std::string& text) {
  if (closing_) return;
  FlushSurface();
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, Text(text), QMessageBox::Ok, DialogParent());
  box.setObjectName("Message");
  const CursorShape shape = shape_;
  ApplyCursor(CursorShape::Normal);
  box.exec();
  ApplyCursor(shape);
}

void QtHost::ShowHelpPopup(ScreenPoint at, const std::string& text) {
  // WA_DeleteOnClose deletes a popup however it is closed, and the QPointer then becomes null by
  // itself, so this never reaches a deleted popup.
  if (helpPopup_) helpPopup_->close();
  auto* popup = new QFrame(nullptr, Qt::Popup);
  popup->setObjectName("HelpPopup");
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::Box);
  popup->setPalette(QToolTip::palette());
  popup->setAutoFillBackground(true);
  auto* label = new QLabel(Text(text), popup);
  label->setWordWrap(true);
  label->setMaximumWidth(kHelpPopupMaxWidth);
  auto* layout = new QVBoxLayout(popup);
  layout->addWidget(label);
  popup->adjustSize();
  popup->move(KeepOnScreen({at.X, at.Y}, popup->size()));
  popup->show();
  helpPopup_ = popup;
}

// --- the rest ---

ScreenPoint QtHost::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void QtHost::SetCursorPos(ScreenPoint p) { QCursor::setPos(p.X, p.Y); }

void QtHost::SetCursorShape(CursorShape shape) {
  shape_ = shape;
  ApplyCursor(shape);
}

void QtHost::ApplyCursor(CursorShape shape) {
  if (shape == CursorShape::Normal) {
    // Qt keeps override cursors on a stack. At most one entry is pushed here, and later shapes
    // replace it, so a single restore brings the normal pointer back.
    if (cursorOverridden_) QGuiApplication::restoreOverrideCursor();
    cursorOverridden_ = false;
    return;
  }
  const QCursor cursor(shape == CursorShape::Hidden ? Qt::BlankCursor : Qt::BusyCursor);
  if (cursorOverridden_) {
    QGuiApplication::changeOverrideCursor(cursor);
  } else {
    QGuiApplication::setOverrideCursor(cursor);
    cursorOverridden_ = true;
  }
}

void QtHost::Beep(int frequencyHz, int milliseconds) {
  AudioOutput::Instance().PlayTone(frequencyHz, milliseconds);
}

NumberFormat QtHost::UserNumberFormat() {
  const QLocale locale;
  NumberFormat f;
  const QString point = locale.decimalPoint();
  // DecimalSeparator is a single char, so a longer or non-ASCII separator leaves the default of
  // NumberFormat in place.
  if (point.size() == 1 && point.front().unicode() < 128) f.DecimalSeparator = char(point.front().unicode());
  f.ThousandsSeparator = locale.groupSeparator().toStdString();
  // A locale without a group separator gets the one that cannot be confused with the decimal
  // separator: a point beside a decimal comma, otherwise a comma.
  if (f.ThousandsSeparator.empty()) f.ThousandsSeparator.assign(1, f.DecimalSeparator == ',' ? '.' : ',');
  return f;
}

QTimer* QtHost::TimerFor(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end()) return it->second;
  // Each id gets one timer, created at its first start and reused afterwards; starting it while it
  // runs begins its time anew. The host owns it as its parent.
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [id] { FireTimer(id); });
  timers_.emplace(id, timer);
  return timer;
}

void QtHost::StartTimer(int id, int milliseconds) { TimerFor(id)->start(milliseconds); }

void QtHost::StopTimer(int id) {
  if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool QtHost::ControlHasFocus(const void* control) {
  return panel_ && panel_->ControlHasFocus(control);
}

void QtHost::SetControlPanelHelpFrame(bool withHelpButton) {
  if (panel_) panel_->SetHelpFrame(withHelpButton);
}

}  // namespace ord
