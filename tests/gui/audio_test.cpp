// The sound through Qt Multimedia where the machine may have no sound device (a test
// machine, Xvfb): the end beep of a run in the desktop program goes through the audio
// output, costs no wait and shows no box besides the report; the voices a playback
// feeds take no device either. Runs with QT_QPA_PLATFORM=offscreen.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "gui/audio_output.h"
#include "gui/desktop_program.h"
#include "panel/panel_state.h"

using namespace ord;

namespace {

constexpr int kBubbleSortWithSwaps = 37;

// Does something with the next modal dialog once it is open.
void WithNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      WithNextModal(act);
      return;
    }
    act(modal);
  });
}

bool Silent(AudioState state) { return state == AudioState::NoDevice || state == AudioState::Failed; }

}  // namespace

class AudioTest : public QObject {
  Q_OBJECT

 private slots:
  // A run with "Endpiepton" ends in its report and nothing else; the beep went through
  // the output, which opened a device or found none.
  void endBeepOfARunShowsNoBoxButTheReport() {
    QTemporaryDir dir;
    DesktopProgram program;
    program.Start((dir.path() + "/ordnarium.ini").toStdString());
    program.Panel().SpinEdit3Change(20, /*focused=*/true);
    program.Panel().SpinEdit2Change(30, /*focused=*/true);
    program.Panel().ComboBox1Change(kBubbleSortWithSwaps);
    Ctl.SpinEdit1.SetValue(0);
    Ctl.CheckBox1.SetChecked(true);
    int boxes = 0;
    QString report;
    WithNextModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      ++boxes;
      report = box->text();
      // Another box (a sound error) would come up after this one and stay unanswered.
      QTimer::singleShot(0, [box] { box->button(QMessageBox::Ok)->click(); });
    });
    QVERIFY(program.Panel().Button2Click());
    QCOMPARE(boxes, 1);
    QVERIFY2(report.contains("Sortierdauer"), qPrintable(report));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(AudioOutput::Instance().State() != AudioState::Closed);
  }

  // Without a device the beep returns at once (not after its 200 ms) and false; with
  // one it returns once the tone has gone to the device, or gives up on a device that
  // takes nothing.
  void beepWaitsOnlyForADevice() {
    AudioOutput& out = AudioOutput::Instance();
    QElapsedTimer clock;
    clock.start();
    const bool played = out.PlayTone(880, 200);
    const qint64 took = clock.elapsed();
    if (Silent(out.State())) {
      QVERIFY(!played);
      QVERIFY2(took < 200, qPrintable(QString::number(took)));
    } else {
      QVERIFY2(took < 5000, qPrintable(QString::number(took)));
    }
    QVERIFY(!out.PlayTone(0, 0));  // the brake unit's call of the system beep: no tone
  }

  // A playback's voices on a machine without sound: feeding calls neither blocks nor
  // fails, and a later beep still behaves.
  void voicesFeedWithoutADevice() {
    AudioOutput& out = AudioOutput::Instance();
    out.StartVoices({{-1, 100}, {1, 100}});
    out.SetVolume(0.5f);
    for (int i = 0; i < 100000; ++i) out.Feed(i % 2, 2, i % 101, (i * 7) % 101);
    out.StopVoices();
    out.SetVolume(1);
    if (Silent(out.State())) QVERIFY(!out.PlayTone(880, 50));
  }
};

QTEST_MAIN(AudioTest)
#include "audio_test.moc"
