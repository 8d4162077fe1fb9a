// The Qt side bound to the engine: widgets reach PanelState and follow Ctl, the
// processing window's keys work during a run, the host's dialogs, brake and layout.
// Runs with QT_QPA_PLATFORM=offscreen (an 800 x 600 screen).

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <tuple>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "gui/control_panel.h"
#include "gui/desktop_program.h"
#include "gui/processing_window.h"
#include "gui/qt_host.h"
#include "parallel/runtime/simple_thread.h"
#include "panel/help_texts.h"
#include "panel/panel_state.h"
#include "run/dispatch.h"
#include "run/run_driver.h"
#include "startset/start_set.h"

using namespace ord;

namespace {

constexpr int kBubbleSortWithSwaps = 37;
constexpr int kQuicksort = 178;
constexpr int kParallelPartitsort = 171;  // workers and a start thread
// A run that is stopped by its keys long before it could end: every drawn step waits
// 2000 brake units.
constexpr int kSlowBrake = 2000;
// Should a key never arrive, the run is aborted after this long and the test fails.
constexpr int kSafetyMilliseconds = 20000;
// A radio button keeps this far from the right border of its group.
constexpr int kGroupBorderRoom = 2;

// Does something with the next modal dialog once it is open.
void WithNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      WithNextModal(act);  // not open yet
      return;
    }
    act(modal);
  });
}

}  // namespace

class GuiTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    program_ = std::make_unique<DesktopProgram>();
    // No settings file: the program starts as on its first day.
    program_->Start((dir_->path() + "/ordnarium.ini").toStdString());
  }
  void cleanup() {
    program_.reset();
    dir_.reset();
  }

  void clickOnCheckBoxReachesThePanelRules() {
    auto* box = qobject_cast<QCheckBox*>(Form1().WidgetFor(&Ctl.CheckBox16));
    QVERIFY(box && !Ctl.CheckBox16.Checked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(Ctl.CheckBox16.Checked());
    // "maximaler Wertebereich" lets n go one beyond the row count.
    QCOMPARE(Ctl.SpinEdit7.Max(), int(RowCount()) + 1);
    QCOMPARE(qobject_cast<QSpinBox*>(Form1().WidgetFor(&Ctl.SpinEdit7))->maximum(), int(RowCount()) + 1);
  }

  void typedNumberIsClampedIntoTheRange() {
    Panel().SpinEdit2Change(300, /*focused=*/true);
    Panel().ComboBox2Change(2);  // a structure with subsets: SpinEdit5 is enabled
    auto* spin = qobject_cast<QSpinBox*>(Form1().WidgetFor(&Ctl.SpinEdit5));
    QVERIFY(spin && spin->isEnabled());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, "5000");
    QTRY_COMPARE(Ctl.SpinEdit5.Value(), 100);
  }

  void typedDigitsStayWhileTheNumberIsTyped() {
    auto* spin = qobject_cast<QSpinBox*>(Form1().WidgetFor(&Ctl.SpinEdit2));
    QVERIFY(spin);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, "100");  // "1" alone lies below the minimum of 2
    QTRY_COMPARE(Ctl.SpinEdit2.Value(), 100);
    QCOMPARE(spin->text(), QString("100"));
  }

  // Each field applies a typed number once, when the typing pauses or the field is
  // left, so the rules never see the first digits alone ("5" on the way to "500").
  void typingANumberKeepsTheOtherFields() {
    struct Row {
      const char* Case;
      SpinEditControl* Edit;
      const char* Typed;
      std::function<void(PanelState&)> Prepare;
      std::vector<std::pair<SpinEditControl*, int>> Derived;  // values the rules derive
      bool LeaveField;  // apply by leaving the field instead of pausing
    };
    const auto prepareRows = [](PanelState& p) {
      p.SpinEdit3Change(580, true);
      p.SpinEdit7Change(500, true);
    };
    const Row rows[] = {
        {"columns", &Ctl.SpinEdit2, "500", [](PanelState&) {}, {{&Ctl.SpinEdit6, 250}}, false},
        {"rows with n = 500", &Ctl.SpinEdit3, "500", prepareRows, {}, false},
        {"rows, field left", &Ctl.SpinEdit3, "500", prepareRows, {}, true},
        {"distinct n", &Ctl.SpinEdit7, "300", [](PanelState&) {}, {}, false},
        {"brake", &Ctl.SpinEdit1, "250", [](PanelState&) {}, {}, false},
        {"presort loops", &Ctl.SpinEdit4, "12", [](PanelState& p) { p.ComboBox4Change(3); }, {}, false},
        {"subsets", &Ctl.SpinEdit5, "40",
         [](PanelState& p) {
           p.SpinEdit2Change(300, true);
           p.ComboBox2Change(2);
         },
         {}, false},
        {"sorted part", &Ctl.SpinEdit6, "120", [](PanelState& p) { p.ComboBox4Change(1); }, {}, false},
    };
    SpinEditControl* const all[] = {&Ctl.SpinEdit1, &Ctl.SpinEdit2, &Ctl.SpinEdit3, &Ctl.SpinEdit4,
                                    &Ctl.SpinEdit5, &Ctl.SpinEdit6, &Ctl.SpinEdit7};
    for (const Row& row : rows) {
      cleanup();
      init();
      row.Prepare(Panel());
      QTest::qWait(2 * kDebounceMilliseconds);  // the rebuilds of the preparation
      std::map<SpinEditControl*, int> expected;
      for (SpinEditControl* e : all) expected[e] = e->Value();
      expected[row.Edit] = QString(row.Typed).toInt();
      for (const auto& [edit, value] : row.Derived) expected[edit] = value;

      auto* spin = qobject_cast<QSpinBox*>(Form1().WidgetFor(row.Edit));
      QVERIFY2(spin && spin->isEnabled(), row.Case);
      Form1().activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&Form1()));
      spin->setFocus();
      spin->selectAll();
      for (const char* d = row.Typed; *d; ++d) QTest::keyClick(spin, *d);
      if (row.LeaveField) {
        Form1().WidgetFor(&Ctl.CheckBox19)->setFocus();
      } else {
        QTest::qWait(3 * kDebounceMilliseconds);
      }
      for (SpinEditControl* e : all)
        QVERIFY2(e->Value() == expected[e],
                 qPrintable(QString("%1: %2 is %3, not %4")
                                .arg(row.Case, e->Caption)
                                .arg(e->Value())
                                .arg(expected[e])));
      QCOMPARE(spin->text(), QString(row.Typed));
    }
  }

  // A settings file that cannot be written is named with its reason at the close, and
  // the program closes all the same.
  void failedSaveAtCloseIsShownAndTheProgramCloses() {
    cleanup();
    dir_ = std::make_unique<QTemporaryDir>();
    const QString notAFolder = dir_->path() + "/file";
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QString settings = notAFolder + "/ordnarium.ini";
    program_ = std::make_unique<DesktopProgram>();
    program_->Start(settings.toStdString());
    Ctl.CheckBox9.SetChecked(true);
    QString shown;
    WithNextModal([&shown](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      shown = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(Form1().close());
    QVERIFY2(shown.contains(settings), qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8("nicht gespeichert")), qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromUtf8("Grund: Der Ordner")), qPrintable(shown));
    QVERIFY(!Form1().isVisible());
    QVERIFY(!Form2().isVisible());
  }

  void stateChangesShowInTheWidgets() {
    auto* combo = qobject_cast<QComboBox*>(Form1().WidgetFor(&Ctl.ComboBox1));
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->placeholderText(), QString::fromUtf8(kCataloguePromptText));

    Ctl.CheckBox15.SetChecked(true);
    Ctl.SpinEdit1.SetValue(77);
    Ctl.RadioGroup1.SetItemIndex(1);
    Panel().ComboBox1Change(kQuicksort);
    QVERIFY(qobject_cast<QCheckBox*>(Form1().WidgetFor(&Ctl.CheckBox15))->isChecked());
    QCOMPARE(qobject_cast<QSpinBox*>(Form1().WidgetFor(&Ctl.SpinEdit1))->value(), 77);
    const auto radios = Form1().WidgetFor(&Ctl.RadioGroup1)->findChildren<QRadioButton*>();
    QVERIFY(radios.size() == 2 && radios[1]->isChecked() && !radios[0]->isChecked());
    QCOMPARE(combo->currentIndex(), kQuicksort);
    auto* start = qobject_cast<QPushButton*>(Form1().WidgetFor(&Ctl.Button2));
    QCOMPARE(start->text(), QString("Sortieren"));
    QVERIFY(start->isEnabled());
    QCOMPARE(Form2().windowTitle(), QString("Sortieren"));
  }

  void keysChangeTheBrakeAndTheDisplay() {
    Ctl.SpinEdit1.SetValue(0);
    QTest::keyClick(&Form2(), '-');
    QCOMPARE(Ctl.SpinEdit1.Value(), 1);
    QTest::keyClick(&Form2(), '-');
    QCOMPARE(Ctl.SpinEdit1.Value(), 2);
    QTest::keyClick(&Form2(), '+');
    QCOMPARE(Ctl.SpinEdit1.Value(), 1);
    QCOMPARE(qobject_cast<QSpinBox*>(Form1().WidgetFor(&Ctl.SpinEdit1))->value(), 1);
    const bool colouring = Ctl.CheckBox15.Checked();
    QTest::keyClick(&Form2(), 'v');
    QCOMPARE(Ctl.CheckBox15.Checked(), !colouring);
  }

  void keysDuringARunChangeTheBrakeAndAbortIt() {
    Panel().ComboBox1Change(kBubbleSortWithSwaps);
    for (CheckBoxControl* c : {&Ctl.CheckBox11, &Ctl.CheckBox14, &Ctl.CheckBox2, &Ctl.CheckBox5, &Ctl.CheckBox18})
      c->SetChecked(false);
    Ctl.CheckBox7.SetChecked(true);  // after an abort straight back, without a box
    Ctl.SpinEdit1.SetValue(kSlowBrake);
    int brakeSeen = -1;
    bool safetyFired = false;
    QTimer halve, abort, safety;
    for (QTimer* t : {&halve, &abort, &safety}) t->setSingleShot(true);
    connect(&halve, &QTimer::timeout, [this] { QTest::keyClick(&Form2(), '+'); });
    connect(&abort, &QTimer::timeout, [this, &brakeSeen] {
      brakeSeen = Ctl.SpinEdit1.Value();
      QTest::keyClick(&Form2(), 'x');
    });
    connect(&safety, &QTimer::timeout, [&safetyFired] {
      safetyFired = true;
      AbortRequested = true;
    });
    halve.start(100);
    abort.start(300);
    safety.start(kSafetyMilliseconds);
    QVERIFY(Panel().Button2Click());
    QVERIFY(!safetyFired);
    QCOMPARE(brakeSeen, kSlowBrake / 2);
    QVERIFY(LastRunOutcome.Aborted);
    QVERIFY(!IsRunning());
    QVERIFY(Form1().isVisible());
  }

  // Closing the panel while workers run ends the run first: every worker is joined,
  // every element is back, and the program is left to end (nothing joinable remains).
  void closingDuringAParallelRunEndsEveryWorker() {
    Panel().ComboBox1Change(kParallelPartitsort);
    Ctl.CheckBox10.SetChecked(false);  // no thread-limit prompt
    Ctl.SpinEdit1.SetValue(50);
    // The set is taken as the run starts and as it ends (before the next set is built).
    static std::vector<std::tuple<Word, std::int32_t, std::uint32_t>> atRunStart, atRunEnd;
    static auto wholeSet = [] {
      std::vector<std::tuple<Word, std::int32_t, std::uint32_t>> set;
      for (int i = 0; i < ColumnCount(); ++i)
        set.emplace_back(Elements[i].StartPos, Elements[i].Key, Elements[i].Color);
      std::sort(set.begin(), set.end());
      return set;
    };
    SetRunStartObserver([] { atRunStart = wholeSet(); });
    SetStartSetRebuildHook([] {
      atRunEnd = wholeSet();
      BuildStartSet();
    });
    int workersAtClose = -1;
    bool runningAtClose = false, safetyFired = false;
    QTimer close, safety;
    for (QTimer* t : {&close, &safety}) t->setSingleShot(true);
    connect(&close, &QTimer::timeout, [this, &workersAtClose, &runningAtClose] {
      runningAtClose = IsRunning();
      workersAtClose = LiveThreadCount();
      Form1().close();
    });
    connect(&safety, &QTimer::timeout, [&safetyFired] {
      safetyFired = true;
      AbortRequested = true;
    });
    close.start(400);
    safety.start(kSafetyMilliseconds);
    Panel().Button2Click();
    SetRunStartObserver(nullptr);
    InitRunLayer();
    QVERIFY(!safetyFired);
    QVERIFY(runningAtClose);
    QVERIFY2(workersAtClose > 0, qPrintable(QString::number(workersAtClose)));
    QVERIFY(LastRunOutcome.Aborted);
    QVERIFY(!IsRunning());
    QCOMPARE(LiveThreadCount(), 0);
    QVERIFY(!atRunStart.empty() && atRunEnd == atRunStart);
    QVERIFY(!Form1().isVisible());
    QVERIFY(!Form2().isVisible());
  }

  void brakeIsPaidAndStopsOnAbort() {
    QtHost& host = program_->Host();
    Running = true;
    QElapsedTimer clock;
    clock.start();
    constexpr int kUnits = 1000;
    for (int i = 0; i < kUnits; ++i) host.Brake(1);
    // The units are owed and paid, though each alone is too short to sleep; at most the
    // last wait and a credit from earlier oversleeping go unpaid.
    const std::chrono::nanoseconds unpaid = QtHost::kShortestWait + QtHost::kMostCredit;
    QVERIFY(clock.nsecsElapsed() >= (kUnits * kBrakeUnit - unpaid).count());

    constexpr int kLongBrake = 30 * 9999;  // 4.5 s
    QTimer::singleShot(30, [] { AbortRequested = true; });
    clock.restart();
    host.Brake(kLongBrake);
    QVERIFY(AbortRequested);
    QVERIFY(clock.elapsed() < 4000);
    Running = false;
    AbortRequested = false;
  }

  void reportBoxStandsAtThePointGiven() {
    QString title, text;
    QPoint at;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::Information;
    WithNextModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      at = box->pos();
      icon = box->icon();
      buttons = int(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    program_->Host().ShowReport("Sortierdauer: 5 ms", {120, 90});
    QCOMPARE(title, QString(kProgramTitle));
    QCOMPARE(text, QString("Sortierdauer: 5 ms"));
    QCOMPARE(at, QPoint(120, 90));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
  }

  void noticeTellsWhetherItShallNotComeAgain() {
    for (const bool tick : {true, false}) {
      WithNextModal([tick](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box && box->checkBox());
        QCOMPARE(box->checkBox()->text(), QString("Nicht mehr anzeigen!"));
        box->checkBox()->setChecked(tick);
        box->button(QMessageBox::Ok)->click();
      });
      QCOMPARE(program_->Host().ShowNotice("Hinweis"), tick);
    }
  }

  void inputBoxCancelKeepsThePreset() {
    WithNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QCOMPARE(program_->Host().InputBox("Parametereingabe (Ganzzahl)", "n (>(=)1)?", "2"), std::string("2"));
    WithNextModal([](QWidget* w) {
      auto* dialog = qobject_cast<QInputDialog*>(w);
      QCOMPARE(dialog->labelText(), QString("n (>(=)1)?"));
      dialog->setTextValue("25");
      dialog->accept();
    });
    QCOMPARE(program_->Host().InputBox("Parametereingabe (Ganzzahl)", "n (>(=)1)?", "2"), std::string("25"));
  }

  void narrowSetGivesAWindowOf85Pixels() {
    Panel().SpinEdit3Change(300, /*focused=*/true);
    Panel().SpinEdit2Change(20, /*focused=*/true);
    // The rebuild comes with the debounce timer.
    QTRY_COMPARE(Form2().height(), 300);
    QCOMPARE(Form2().FrameRect().width(), kMinProcessingWindowWidth);
    QVERIFY(!Form2().Borderless());
    QVERIFY(Form2().Centred());
    const QImage& image = Form2().Image();
    const QRgb background = image.pixel(image.width() - 1, 0);
    for (int x = 20; x < image.width(); ++x)
      QCOMPARE(image.pixel(x, image.height() - 1), background);
  }

  // The window's image goes through the engine's column pictures (only the changed
  // pixels are written) and its rows are padded; after a repaint from the array and a
  // run it must still show exactly the columns a full drawing gives.
  void runInTheWindowDrawsWhatFullColumnsWould() {
    constexpr int kColumns = 300, kRows = 200;
    Panel().SpinEdit3Change(kRows, /*focused=*/true);
    Panel().SpinEdit2Change(kColumns, /*focused=*/true);
    QTRY_COMPARE(Form2().height(), kRows);
    QCOMPARE(int(DrawSurface.Pictures.size()), Form2().Image().width());
    QVERIFY(Form2().Image().bytesPerLine() > Form2().Image().width() * 4);
    Panel().ComboBox1Change(kQuicksort);
    Ctl.SpinEdit1.SetValue(0);
    Ctl.CheckBox15.SetChecked(false);  // no highlights: only the pictures say what to draw
    for (Word x = 0; x < kColumns; ++x) DrawColumn(x, true);
    // The set changes without drawing and the window repaints from the array, as after
    // an expose: the pictures must follow the repaint.
    std::reverse(Elements.begin(), Elements.begin() + kColumns);
    Form2().RedrawFromArray();
    Running = true;
    RunnerFor(kQuicksort)();
    Running = false;
    const QImage& image = Form2().Image();
    const QRgb background = BgrToRgb(BackgroundColor());
    for (int x = 0; x < kColumns; ++x) {
      const int top = kRows - std::min(std::abs(Elements[x].Key), kRows);
      const QRgb line = BgrToRgb(ColumnColor(Word(x)));
      for (int y = 0; y < kRows; ++y) {
        const QRgb expected = y < top ? background : line;
        if ((image.pixel(x, y) & 0xFFFFFF) != expected)
          QFAIL(qPrintable(QString("column %1, row %2").arg(x).arg(y)));
      }
    }
  }

  // A parallel entry runs in the window to its one report at brake 0 and 50: the
  // workers' drawing reaches the window's image, which shows the sorted set.
  void parallelEntryRunsToOneReport() {
    constexpr int kColumns = 120, kRows = 80;
    Panel().SpinEdit3Change(kRows, /*focused=*/true);
    Panel().SpinEdit2Change(kColumns, /*focused=*/true);
    QTRY_COMPARE(Form2().height(), kRows);
    Panel().ComboBox1Change(kParallelPartitsort);
    Ctl.CheckBox10.SetChecked(false);  // no thread-limit prompt
    Ctl.CheckBox15.SetChecked(false);
    for (int brake : {0, 50}) {
      Ctl.SpinEdit1.SetValue(brake);
      int boxes = 0;
      bool sortedAtReport = false;
      std::function<void()> answerReport = [&] {
        WithNextModal([&](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          QVERIFY(box);
          ++boxes;
          sortedAtReport = true;
          for (int x = 1; x < kColumns; ++x) sortedAtReport &= Elements[x - 1].Key <= Elements[x].Key;
          box->button(QMessageBox::Ok)->click();
        });
      };
      answerReport();
      QVERIFY(Panel().Button2Click());
      QCOMPARE(boxes, 1);
      QVERIFY2(sortedAtReport, qPrintable(QString("brake %1").arg(brake)));
      QVERIFY(!LastRunOutcome.Aborted);
      QVERIFY(LastRunOutcome.Threads > 1);
      QCOMPARE(LiveThreadCount(), 0);
    }
  }

  // The wheel zooms a small set outside a run: the window shows the surface scaled by
  // the factor pixel for pixel, keeps its centre, and the factor is kept in the file.
  void wheelZoomsASmallSetAndTheFactorIsKept() {
    constexpr int kColumns = 40, kRows = 30;
    Panel().SpinEdit3Change(kRows, /*focused=*/true);
    Panel().SpinEdit2Change(kColumns, /*focused=*/true);
    QTRY_COMPARE(Form2().height(), kRows);
    const QPointF centre = QRectF(Form2().FrameRect()).center();
    const auto turnWheel = [this](int notches) {
      const QPointF at(5, 5);
      QWheelEvent wheel(at, Form2().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&Form2(), &wheel);
    };
    turnWheel(1);
    turnWheel(1);
    QCOMPARE(Form2().Zoom(), 3);
    QCOMPARE(Form2().size(), QSize(kColumns * 3, kRows * 3));
    const QPointF moved = QRectF(Form2().FrameRect()).center() - centre;
    QVERIFY2(std::abs(moved.x()) <= 0.5 && std::abs(moved.y()) <= 0.5,
             qPrintable(QString("the centre moved by %1, %2").arg(moved.x()).arg(moved.y())));
    const QImage shown = Form2().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage surface = Form2().Image().copy(0, 0, kColumns, kRows);
    QCOMPARE(shown, surface.scaled(kColumns * 3, kRows * 3, Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation).convertToFormat(QImage::Format_RGB32));

    Running = true;  // during a run the wheel does nothing
    turnWheel(1);
    Running = false;
    QCOMPARE(Form2().Zoom(), 3);
    turnWheel(-5);
    QCOMPARE(Form2().Zoom(), 1);
    turnWheel(20);
    QCOMPARE(Form2().Zoom(), 8);  // 320 x 240 fits the 800 x 600 screen

    // A set too large for the factor is shown at the largest factor that fits.
    Panel().SpinEdit2Change(300, /*focused=*/true);
    QTRY_COMPARE(Form2().ShownZoom(), 2);
    QCOMPARE(Form2().width(), 600);

    const QString settings = dir_->path() + "/ordnarium.ini";
    Ctl.CheckBox9.SetChecked(true);
    QVERIFY(Form1().close());
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Form2.zoom=8\n"));
    program_.reset();  // one program at a time: the old one uninstalls the host
    program_ = std::make_unique<DesktopProgram>();
    program_->Start(settings.toStdString());
    QCOMPARE(Form2().Zoom(), 8);
    QCOMPARE(Form2().ShownZoom(), 2);
  }

  // The panel is painted to its last pixel, and every check box and radio button shows
  // its caption whole, inside its group's border.
  void panelLayoutLeavesNothingUnpaintedOrCut() {
    const QImage panel = Form1().grab().toImage();
    const QRect client(0, 0, TForm1::kClientWidth, TForm1::kClientHeight);
    QCOMPARE(panel.size(), client.size());
    // The silver bands reach the window's edges: the last two columns and rows are silver.
    const QColor silver(0xC0, 0xC0, 0xC0);
    for (int y : {2, 200, 330, 440, client.height() - 1})
      if (y < 172 || (y > 312 && y < 352) || y > 408)
        for (int x = client.width() - 2; x < client.width(); ++x)
          QVERIFY2(panel.pixelColor(x, y) == silver, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
    for (int x = 0; x < client.width(); x += 50)
      for (int y = client.height() - 2; y < client.height(); ++y)
        QVERIFY2(panel.pixelColor(x, y) == silver, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));

    QStringList faults;
    for (QGroupBox* group : Form1().findChildren<QGroupBox*>()) {
      for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
        const QRect at = button->geometry();
        const QString name = group->title() + " / " + button->text();
        if (button->sizeHint().width() > at.width())
          faults << name + QString(": caption cut (%1 > %2)").arg(button->sizeHint().width()).arg(at.width());
        if (at.right() >= group->width() - kGroupBorderRoom) faults << name + ": touches the border";
      }
    }
    for (QCheckBox* box : Form1().findChildren<QCheckBox*>()) {
      if (box->sizeHint().width() > box->width()) faults << box->text() + ": caption cut";
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    auto* screenUse = qobject_cast<QCheckBox*>(Form1().WidgetFor(&Ctl.CheckBox12));
    QVERIFY(screenUse->toolTip().contains(QString::fromUtf8("Grau")));
  }

  void helpModeShowsTheTextOfTheClickedControl() {
    QAbstractButton* help = Form1().HelpButton();
    QVERIFY(help->isHidden());
    auto* allowHelp = qobject_cast<QCheckBox*>(Form1().WidgetFor(&Ctl.CheckBox13));
    QTest::mouseClick(allowHelp, Qt::LeftButton, {}, QPoint(6, allowHelp->height() / 2));
    QVERIFY(!help->isHidden());
    QTest::mouseClick(help, Qt::LeftButton);
    QVERIFY(Form1().InHelpMode());
    QWidget* returnBox = Form1().WidgetFor(&Ctl.CheckBox8);
    const bool returnChecked = Ctl.CheckBox8.Checked();
    QTest::mouseClick(returnBox, Qt::LeftButton, {}, QPoint(6, returnBox->height() / 2));
    QVERIFY(!Form1().InHelpMode());
    QCOMPARE(Ctl.CheckBox8.Checked(), returnChecked);  // the click asked for help only
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    auto* label = popup->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text().toStdString(), HelpText(7));
    popup->close();
  }

 private:
  TForm1& Form1() { return program_->ControlPanel(); }
  TForm2& Form2() { return program_->ProcessingWindow(); }
  PanelState& Panel() { return program_->Panel(); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<DesktopProgram> program_;
};

QTEST_MAIN(GuiTest)
#include "gui_test.moc"
