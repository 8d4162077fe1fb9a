#pragma once
// The studio's window: the entry list with its search, the start set and run fields,
// the replay panes and the transport.

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <vector>

#include "studio/session.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ord {

inline constexpr const char* kStudioCaption = "Ordnarium Studio – Vergleich und Wiedergabe";

// The panes' area: draws what the player shows, one frame per repaint.
class PaneView : public QWidget {
  Q_OBJECT
 public:
  explicit PaneView(Player& player, QWidget* parent = nullptr);
  // The last frame drawn (for the window's checks and the video).
  const QImage& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Player& player_;
  std::vector<std::uint32_t> pixels_;
  QImage frame_;
};

class StudioWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StudioWindow(QWidget* parent = nullptr);

  // For scripts and tests: the chosen entries, the message line, the player.
  const std::vector<int>& Chosen() const { return chosen_; }
  QString Message() const;
  Player& GetPlayer() { return player_; }

 private:
  void BuildEntryList();
  void FilterEntries(const QString& text);
  void ChooseFirstShown();
  void EntryToggled(QTreeWidgetItem* item);
  void UpdateChosen();
  void Record();
  // While a recording runs: its progress line; once it has ended, its result.
  void WatchRecording();
  void CancelRecording();
  // The transport and the record button are off while a recording runs.
  void SetRecordingShown(bool recording);
  bool Recording() const { return recording_.Busy(); }
  void ShowMessage(const QString& text, bool refusal = true);
  void TogglePlaying();
  void Tick();
  void ShowPosition();
  double StepsPerSecond() const;
  void SaveVideo();
  void StepBy(int delta);
  void StepToChange(bool forward);
  void SeekEnd(bool end);
  void SoundToggled(bool on);
  void StartVoices();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Player player_;
  BackgroundRecording recording_;
  std::vector<int> recordingEntries_;
  QElapsedTimer recordingClock_;
  QTimer* recordingTimer_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<QWidget*> transport_;
  std::vector<int> chosen_;
  QLineEdit* search_ = nullptr;
  QTreeWidget* entries_ = nullptr;
  QLabel* chosenLabel_ = nullptr;
  QSpinBox* columns_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QComboBox* distribution_ = nullptr;
  QComboBox* structure_ = nullptr;
  QLineEdit* seed_ = nullptr;
  QPlainTextEdit* pasted_ = nullptr;
  QLineEdit* threads_ = nullptr;
  QFormLayout* parameterForm_ = nullptr;
  std::vector<std::pair<int, QLineEdit*>> parameters_;
  std::vector<QWidget*> notes_;
  QCheckBox* highlight_ = nullptr;
  QCheckBox* realMoving_ = nullptr;
  QPushButton* record_ = nullptr;
  QLabel* message_ = nullptr;
  PaneView* view_ = nullptr;
  QPushButton* play_ = nullptr;
  QSlider* seek_ = nullptr;
  QSlider* speed_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QComboBox* pace_ = nullptr;
  QPushButton* video_ = nullptr;
  QCheckBox* sound_ = nullptr;
  QSlider* volume_ = nullptr;
  QLabel* soundStatus_ = nullptr;
  QLabel* position_ = nullptr;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  bool seeking_ = false;
};

}  // namespace ord
