// Where the processing window stands beside the control panel: never under it when it
// fits beside it, at start, after a rebuild, after zooming and after the panel moved;
// frames counted. Runs on the offscreen platform with a 1920 x 1080 screen
// (screen-1920x1080.json), whose windows have a frame of 2 pixels on each side.

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "gui/control_panel.h"
#include "gui/desktop_program.h"
#include "gui/processing_window.h"
#include "panel/panel_state.h"

using namespace ord;

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// The panel's frame: its client area and 2 pixels on each side.
constexpr int kPanelFrameWidth = TForm1::kClientWidth + 4;
constexpr int kPanelFrameHeight = TForm1::kClientHeight + 4;
// On a first start the panel's client area is centred.
constexpr QPoint kCentredPanel((kScreenWidth - TForm1::kClientWidth) / 2,
                               (kScreenHeight - TForm1::kClientHeight) / 2);

QString Describe(const QRect& r) {
  return QString("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.left()).arg(r.top());
}

}  // namespace

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
  }
  void cleanup() {
    program_.reset();
    dir_.reset();
  }

  // The panel centred on a first start (the set then made by the panel's rules and the
  // zoom chosen) and at saved places (the set and the zoom saved too), sets from 10 x 10
  // to 600 x 400 at zoom 1 and 8: the window stands on the screen and clear of the panel
  // wherever a free part of the screen holds it; only the 600 x 400 set at the zoom of
  // 2 that fits the screen has no such part next to a centred panel or one at the
  // top's middle, and stays centred.
  void windowStandsBesideThePanelFromTheStart() {
    struct Panel {
      const char* Name;
      std::optional<QPoint> Place;
    };
    const Panel panels[] = {
        {"centred", std::nullopt},
        {"top left", QPoint(0, 0)},
        {"bottom right", QPoint(kScreenWidth - kPanelFrameWidth, kScreenHeight - kPanelFrameHeight)},
        {"top middle", QPoint((kScreenWidth - kPanelFrameWidth) / 2, 0)},
        {"left middle", QPoint(0, 300)},
    };
    struct Set {
      int Columns, Rows, Zoom;
    };
    const Set sets[] = {{10, 10, 1}, {10, 10, 8}, {40, 40, 1}, {40, 40, 8}, {600, 400, 1}, {600, 400, 8}};
    const QRect screen(0, 0, kScreenWidth, kScreenHeight);
    for (const Panel& panel : panels) {
      for (const Set& set : sets) {
        const QString name = QString("panel %1, %2 x %3 at zoom %4")
                                 .arg(panel.Name).arg(set.Columns).arg(set.Rows).arg(set.Zoom);
        Start(panel.Place, set.Columns, set.Rows, set.Zoom);
        const QRect window = Form2().FrameRect();
        const QRect panelFrame = Form1().frameGeometry();
        QVERIFY2(panelFrame.topLeft() == panel.Place.value_or(kCentredPanel), qPrintable(name));
        QVERIFY2(!Form2().Borderless(), qPrintable(name));
        QVERIFY2(screen.contains(window), qPrintable(name + ": " + Describe(window)));
        const bool noRoom = set.Columns == 600 && set.Zoom == 8 &&
                            (!panel.Place || (panel.Place->y() == 0 && panel.Place->x() > 0));
        if (noRoom) {
          QVERIFY2(Form2().Centred(), qPrintable(name + ": " + Describe(window)));
        } else {
          QVERIFY2(!window.intersects(panelFrame),
                   qPrintable(name + ": " + Describe(window) + " under the panel " + Describe(panelFrame)));
        }
      }
    }
  }

  // The window is centred in the free part with room for the set's largest zoom, and of
  // those in the largest: beside a centred panel the left and right parts (644 pixels
  // wide) beat those above and below (313 high); beside a panel at the top left the part
  // to its right beats the one below it.
  void windowIsCentredInTheLargestFreePart() {
    Start(std::nullopt, 40, 40, 1);  // 85 x 44 with its frame: the narrowest window
    const int leftPart = kCentredPanel.x();
    QCOMPARE(Form2().FrameRect(), QRect((leftPart - 85) / 2, (kScreenHeight - 44) / 2, 85, 44));
    cleanup();
    Start(QPoint(0, 0), 600, 400, 1);
    const int rightPart = kScreenWidth - kPanelFrameWidth;
    QCOMPARE(Form2().FrameRect(),
             QRect(kPanelFrameWidth + (rightPart - 604) / 2, (kScreenHeight - 404) / 2, 604, 404));
  }

  // Turned by the wheel, a window at its default place grows and shrinks around one
  // centre, so it stays under the pointer: its part is the one with room for zoom 8 (the
  // left one), though the part below the panel is larger and holds zoom 6 at most.
  void wheelZoomKeepsTheWindowInItsPart() {
    Start(QPoint(644, 200), 16, 60, 1);
    const QPointF centre = QRectF(Form2().FrameRect()).center();
    QVERIFY2(centre.x() < 644, qPrintable(Describe(Form2().FrameRect())));
    for (int notch = 1; notch <= 7; ++notch) {
      TurnWheel(1);
      const QRect window = Form2().FrameRect();
      const QPointF moved = QRectF(window).center() - centre;
      QVERIFY2(std::abs(moved.x()) <= 1 && std::abs(moved.y()) <= 1,
               qPrintable(QString("zoom %1: %2").arg(Form2().ShownZoom()).arg(Describe(window))));
      QVERIFY(!window.intersects(Form1().frameGeometry()));
    }
    QCOMPARE(Form2().ShownZoom(), 8);
  }

  // A saved place of the window is kept where the panel leaves it free, and given up
  // for a place beside the panel where the panel covers it.
  void savedPlaceIsKeptUnlessThePanelCoversIt() {
    Start(kCentredPanel, 40, 40, 1, QPoint(1700, 50));
    QCOMPARE(Form2().FrameRect().topLeft(), QPoint(1700, 50));
    cleanup();
    const QPoint underPanel(kCentredPanel + QPoint(100, 100));
    Start(kCentredPanel, 40, 40, 1, underPanel);
    QVERIFY(!Form2().FrameRect().intersects(Form1().frameGeometry()));
  }

  // Zooming with the wheel (the first notch counts) and rebuilds to a new size keep the
  // window clear of the panel, from a small set to a large one and back.
  void rebuildAndZoomKeepTheWindowClear() {
    Start(std::nullopt, 10, 10, 1);
    const auto clear = [this](const char* step) {
      const QRect window = Form2().FrameRect();
      QVERIFY2(!window.intersects(Form1().frameGeometry()), qPrintable(QString(step) + ": " + Describe(window)));
      QVERIFY2(QRect(0, 0, kScreenWidth, kScreenHeight).contains(window), step);
    };
    clear("at start");
    TurnWheel(1);
    QCOMPARE(Form2().ShownZoom(), 2);
    QCOMPARE(Form2().height(), 20);
    clear("after one notch");
    TurnWheel(6);
    QCOMPARE(Form2().ShownZoom(), 8);
    clear("at zoom 8");
    TurnWheel(-7);
    QCOMPARE(Form2().ShownZoom(), 1);
    clear("back at zoom 1");
    Panel().SpinEdit3Change(400, /*focused=*/true);
    QTRY_COMPARE(Form2().height(), 400);
    clear("10 x 400 after a rebuild");
    Panel().SpinEdit2Change(600, /*focused=*/true);
    QTRY_COMPARE(Form2().width(), 600);
    clear("600 x 400 after a rebuild");
    Panel().SpinEdit2Change(40, /*focused=*/true);
    QTRY_COMPARE(Form2().width(), 81);
    Panel().SpinEdit3Change(40, /*focused=*/true);
    QTRY_COMPARE(Form2().height(), 40);
    clear("40 x 40 after a rebuild");
    TurnWheel(7);
    QCOMPARE(Form2().ShownZoom(), 8);
    clear("40 x 40 at zoom 8");
  }

  // A panel moved over the window stays where it was put; the window moves aside.
  void movedPanelMovesTheWindowNotItself() {
    Start(std::nullopt, 40, 40, 1);
    const QPoint over = Form2().FrameRect().topLeft() - QPoint(20, 20);
    Form1().move(over);
    QCOMPARE(Form1().frameGeometry().topLeft(), over);
    QVERIFY(!Form2().FrameRect().intersects(Form1().frameGeometry()));
    // A panel moved where it covers nothing leaves the window in place.
    const QRect before = Form2().FrameRect();
    Form1().move(over + QPoint(0, 10));
    QCOMPARE(Form2().FrameRect(), before);
  }

  // A set as large as the screen still covers it exactly, without a frame.
  void fullScreenSetIsUnchanged() {
    Start(std::nullopt, kScreenWidth, kScreenHeight, 1);
    QVERIFY(Form2().Borderless());
    QCOMPARE(Form2().FrameRect(), QRect(0, 0, kScreenWidth, kScreenHeight));
  }

 private:
  // Starts the program from a settings file with the panel's place, the set's size, the
  // zoom factor and the window's place (none: where the layout puts it). Without a
  // panel place it starts as on a first day, without a file; the panel's rules then
  // make the set and the zoom is chosen.
  void Start(std::optional<QPoint> panel, int columns, int rows, int zoom,
             std::optional<QPoint> window = std::nullopt) {
    program_.reset();
    dir_ = std::make_unique<QTemporaryDir>();
    const QString path = dir_->path() + "/ordnarium.ini";
    if (!panel) {
      program_ = std::make_unique<DesktopProgram>();
      program_->Start(path.toStdString());
      if (columns != ColumnCount() || rows != RowCount()) {
        Panel().SpinEdit3Change(rows, /*focused=*/true);
        Panel().SpinEdit2Change(columns, /*focused=*/true);
        QTRY_COMPARE(int(RowCount()), rows);
        QTRY_COMPARE(Form2().Image().height(), rows);
      }
      Form2().SetZoom(zoom);
      QCOMPARE(int(ColumnCount()), columns);
      return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QString ini = QString("[options]\nSpinEdit2.Value=%1\nSpinEdit3.Value=%2\nSpinEdit7.Value=%2\n"
                          "Form2.zoom=%3\n").arg(columns).arg(rows).arg(zoom);
    if (panel) ini += QString("Form1.left=%1\nForm1.top=%2\n").arg(panel->x()).arg(panel->y());
    if (window) ini += QString("Form2.left=%1\nForm2.top=%2\n").arg(window->x()).arg(window->y());
    file.write(ini.toUtf8());
    file.close();
    program_ = std::make_unique<DesktopProgram>();
    program_->Start(path.toStdString());
    QCOMPARE(int(ColumnCount()), columns);
  }
  void TurnWheel(int notches) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, Form2().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Form2(), &wheel);
  }
  TForm1& Form1() { return program_->ControlPanel(); }
  TForm2& Form2() { return program_->ProcessingWindow(); }
  PanelState& Panel() { return program_->Panel(); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<DesktopProgram> program_;
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
