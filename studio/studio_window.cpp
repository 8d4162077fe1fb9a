// The studio's window.

#include "studio/studio_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "panel/parameter_prompts.h"
#include "run/dispatch.h"
#include "run/run_driver.h"
#include "batch/race_video.h"
#include "batch/video_encoder.h"
#include "gui/audio_output.h"

namespace ord {

namespace {

// An upper bound, not a fixed count: ShowPosition gives a shorter recording one slider step per
// position, so a run of 500 calls has a bar of 0..500.
constexpr int kSeekSteps = 100000;     // the seek bar's resolution
// The speed slider is logarithmic: its value divided by kSpeedPerDecade is the exponent of ten
// that StepsPerSecond raises. The range is therefore 0..800.
constexpr int kSpeedDecades = 8;       // 1 .. 10^8 steps per second
constexpr int kSpeedPerDecade = 100;
// 300 / 100 = 3, and 10^3 is the 1000 steps.
constexpr int kDefaultSpeed = 300;     // 1.000 steps per second
constexpr int kDefaultVolume = 70;     // per cent
constexpr int kFrameMilliseconds = 16;
constexpr int kRecordingWatchMilliseconds = 50;
// Item data under this role holds the catalogue index. Family headings carry none, and that is how
// EntryToggled tells them from entries.
constexpr int kEntryRole = Qt::UserRole + 1;

// Reads the bytes as UTF-8, so umlauts in the German messages arrive intact.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// --- the panes ---

PaneView::PaneView(Player& player, QWidget* parent) : QWidget(parent), player_(player) {
  setMinimumSize(480, 320);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the widget before a paint, so paintEvent has to cover the whole area
  // itself; drawing the full-size frame does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture is put together in pixels_, and frame_ is a QImage laid over that same memory
// without a copy. What Render writes into the buffer is therefore what drawImage shows.
void PaneView::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  // Both are renewed together on a change of size: assign may move the buffer, and a frame_ kept
  // from before would then point at freed memory. The line length is w * 4 because a pixel takes
  // four bytes.
  if (frame_.width() != w || frame_.height() != h) {
    pixels_.assign(std::size_t(w) * std::size_t(h), kPaneBackground);
    frame_ = QImage(reinterpret_cast<const uchar*>(pixels_.data()), w, h, w * 4, QImage::Format_RGB32);
  }
  // Every paint starts from plain background, so nothing of an earlier picture stays where no pane
  // draws; without recordings this is the ground for the hint below.
  std::fill(pixels_.begin(), pixels_.end(), kPaneBackground);
  if (player_.Panes() > 0) {
    // The second argument is the stride in pixels, not bytes; the rows lie without gaps, so it
    // equals the width.
    player_.Render(pixels_.data(), w, w, h);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
  if (player_.Panes() == 0) {
    painter.setPen(QColor(0xF0, 0xF0, 0xF0));
    painter.drawText(rect(), Qt::AlignCenter,
                     "Einträge wählen, Startmenge einstellen und „Aufzeichnen“ drücken (Strg+Eingabe).");
  }
}

// A click on the panes takes the focus out of a text field, which would otherwise keep keys such
// as Space or Home for itself.
void PaneView::mousePressEvent(QMouseEvent*) { setFocus(); }

// --- the window ---

StudioWindow::StudioWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(kStudioCaption);
  auto* top = new QHBoxLayout(this);

  // The choices.
  auto* left = new QVBoxLayout;
  search_ = new QLineEdit;
  search_->setObjectName("search");
  search_->setPlaceholderText("Suchen: Wort oder Nummer (Strg+F)");
  search_->setClearButtonEnabled(true);
  left->addWidget(search_);
  entries_ = new QTreeWidget;
  entries_->setObjectName("entries");
  entries_->setHeaderHidden(true);
  entries_->setMinimumWidth(440);
  left->addWidget(entries_, 1);
  chosenLabel_ = new QLabel;
  chosenLabel_->setWordWrap(true);
  left->addWidget(chosenLabel_);

  auto* setBox = new QGroupBox("Startmenge");
  auto* setForm = new QFormLayout(setBox);
  columns_ = new QSpinBox;
  columns_->setObjectName("columns");
  columns_->setRange(2, 65535);
  columns_->setValue(100);
  rows_ = new QSpinBox;
  rows_->setObjectName("rows");
  rows_->setRange(2, 65535);
  rows_->setValue(100);
  distribution_ = new QComboBox;
  // The items go in by their order in the table, because Record hands on the current index as the
  // number of the distribution. The structure box below works the same way.
  for (const char* item : kValueDistributionItems) distribution_->addItem(item);
  structure_ = new QComboBox;
  for (const char* item : kStructureItems) structure_->addItem(item);
  seed_ = new QLineEdit;
  seed_->setPlaceholderText("leer: wie beim Programmstart");
  pasted_ = new QPlainTextEdit;
  pasted_->setObjectName("pasted");
  pasted_->setPlaceholderText("Schlüssel einfügen (statt der Felder oben), z. B. 5 3 8 1");
  pasted_->setMaximumHeight(56);
  setForm->addRow("Spalten:", columns_);
  setForm->addRow("Zeilen:", rows_);
  setForm->addRow("Werte:", distribution_);
  setForm->addRow("Struktur:", structure_);
  setForm->addRow("Startwert:", seed_);
  setForm->addRow(pasted_);
  left->addWidget(setBox);

  auto* runBox = new QGroupBox("Lauf");
  // The thread limit and the two check boxes are the fixed rows of this form; UpdateChosen inserts
  // and removes further rows above them as entries are chosen.
  parameterForm_ = new QFormLayout(runBox);
  threads_ = new QLineEdit;
  threads_->setPlaceholderText("leer: Vorgabe");
  parameterForm_->addRow("Threadgrenze:", threads_);
  highlight_ = new QCheckBox("Vergleiche hervorheben");
  realMoving_ = new QCheckBox("richtiges Bewegen");
  parameterForm_->addRow(highlight_);
  parameterForm_->addRow(realMoving_);
  left->addWidget(runBox);

  record_ = new QPushButton("Aufzeichnen (Strg+Eingabe)");
  record_->setObjectName("record");
  cancel_ = new QPushButton("Abbrechen (Esc)");
  cancel_->setObjectName("cancel");
  cancel_->setToolTip("Die laufende Aufzeichnung abbrechen; die vorigen Aufzeichnungen bleiben");
  cancel_->hide();
  auto* recordRow = new QHBoxLayout;
  recordRow->addWidget(record_, 1);
  recordRow->addWidget(cancel_);
  left->addLayout(recordRow);
  message_ = new QLabel;
  message_->setObjectName("message");
  message_->setWordWrap(true);
  left->addWidget(message_);
  // The sound's own line: a missing device is said here, once, and nothing waits for it.
  soundStatus_ = new QLabel;
  soundStatus_->setObjectName("soundStatus");
  soundStatus_->setWordWrap(true);
  soundStatus_->hide();
  left->addWidget(soundStatus_);
  top->addLayout(left);

  // The panes and the transport.
  auto* right = new QVBoxLayout;
  view_ = new PaneView(player_);
  view_->setObjectName("panes");
  right->addWidget(view_, 1);
  auto* transport = new QHBoxLayout;
  // Makes a button and appends it to the transport row, so the order of the calls is the order on
  // screen. Without focus a button can't swallow Space, which stays the shortcut for play and
  // pause.
  auto button = [&](const char* text, const char* tip) {
    auto* b = new QPushButton(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    transport->addWidget(b);
    return b;
  };
  QPushButton* toStart = button("|◀", "an den Anfang (Pos1)");
  QPushButton* back = button("◀", "ein Schritt zurück (←; mit Umschalt: bis zur letzten sichtbaren Änderung)");
  play_ = button("Wiedergabe", "Wiedergabe / Pause (Leertaste)");
  play_->setObjectName("play");
  play_->setMinimumWidth(96);
  QPushButton* forward = button("▶", "ein Schritt vor (→; mit Umschalt: bis zur nächsten sichtbaren Änderung)");
  QPushButton* toEnd = button("▶|", "ans Ende (Ende)");
  seek_ = new QSlider(Qt::Horizontal);
  seek_->setObjectName("seek");
  seek_->setFocusPolicy(Qt::NoFocus);
  // Nothing is recorded yet, so the bar has a single value; ShowPosition sets the real range from
  // the length of the replay.
  seek_->setRange(0, 0);
  right->addWidget(seek_);
  right->addLayout(transport);

  position_ = new QLabel;
  position_->setMinimumWidth(220);
  // Inserted at place 0, the label stands before the buttons made earlier, and its stretch of 1
  // takes the spare width.
  transport->insertWidget(0, position_, 1);
  auto* pacing = new QHBoxLayout;
  pacing->addStretch(1);
  pacing->addWidget(new QLabel("Schritte pro Sekunde:"));
  speed_ = new QSlider(Qt::Horizontal);
  speed_->setObjectName("speed");
  speed_->setFocusPolicy(Qt::NoFocus);
  speed_->setRange(0, kSpeedDecades * kSpeedPerDecade);
  speed_->setValue(kDefaultSpeed);
  speed_->setMinimumWidth(200);
  pacing->addWidget(speed_);
  speedLabel_ = new QLabel;
  speedLabel_->setMinimumWidth(90);
  pacing->addWidget(speedLabel_);
  pace_ = new QComboBox;
  pace_->setFocusPolicy(Qt::NoFocus);
  pace_->addItem("gleiche Schrittzahl");
  pace_->addItem("gleiche Dauer");
  pacing->addWidget(pace_);
  sound_ = new QCheckBox("Ton");
  sound_->setObjectName("sound");
  sound_->setFocusPolicy(Qt::NoFocus);
  sound_->setToolTip("Jeder gezeigte Schritt klingt nach den Schlüsseln, die er berührt (M)");
  pacing->addWidget(sound_);
  volume_ = new QSlider(Qt::Horizontal);
  volume_->setObjectName("volume");
  volume_->setFocusPolicy(Qt::NoFocus);
  volume_->setRange(0, 100);
  volume_->setValue(kDefaultVolume);
  volume_->setFixedWidth(90);
  volume_->setToolTip("Lautstärke");
  pacing->addWidget(volume_);
  video_ = new QPushButton("Video speichern …");
  video_->setFocusPolicy(Qt::NoFocus);
  pacing->addWidget(video_);
  right->addLayout(pacing);
  top->addLayout(right, 1);

  // These widgets are disabled while a recording runs. The keyboard shortcuts don't go through
  // them, so the methods they call check Recording() for themselves.
  transport_ = {toStart, back, play_, forward, toEnd, seek_, pace_, video_};

  // Filled before itemChanged is connected, so setting up the check boxes doesn't call
  // EntryToggled for each entry. UpdateChosen needs the form and the column field and therefore
  // comes after both were made.
  BuildEntryList();
  UpdateChosen();

  connect(search_, &QLineEdit::textChanged, this, &StudioWindow::FilterEntries);
  // Enter in the search field chooses the first entry found.
  connect(search_, &QLineEdit::returnPressed, this, &StudioWindow::ChooseFirstShown);
  // A double click anywhere on an entry's row flips its check box. Headings lack the checkable
  // flag and are passed over. The change reaches EntryToggled through itemChanged, just as a click
  // on the box does.
  connect(entries_, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
    if (item->flags() & Qt::ItemIsUserCheckable)
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(entries_, &QTreeWidget::itemChanged, this, &StudioWindow::EntryToggled);
  connect(record_, &QPushButton::clicked, this, &StudioWindow::Record);
  connect(cancel_, &QPushButton::clicked, this, &StudioWindow::CancelRecording);
  connect(play_, &QPushButton::clicked, this, &StudioWindow::TogglePlaying);
  connect(toStart, &QPushButton::clicked, this, [this] { SeekEnd(false); });
  connect(toEnd, &QPushButton::clicked, this, [this] { SeekEnd(true); });
  // The Shift key is read at the moment of the click, so the button does the same as the arrow key
  // with and without Shift.
  connect(back, &QPushButton::clicked, this, [this] {
    (QApplication::keyboardModifiers() & Qt::ShiftModifier) ? StepToChange(false) : StepBy(-1);
  });
  connect(forward, &QPushButton::clicked, this, [this] {
    (QApplication::keyboardModifiers() & Qt::ShiftModifier) ? StepToChange(true) : StepBy(1);
  });
  connect(seek_, &QSlider::valueChanged, this, [this](int value) {
    // ShowPosition moves the slider too; only a move that didn't come from there may seek.
    if (seeking_) return;
    const std::uint64_t length = player_.Length();
    const std::uint64_t steps = std::uint64_t(seek_->maximum());
    // Scales the slider value to a position: with a length of 1000000 the maximum is 100000, and
    // the value 250 gives 250 * 1000000 / 100000 = 2500. The product is formed in 128 bits so that
    // a long recording can't overflow it. A maximum of 0 means an empty replay and must not become
    // a divisor.
    player_.SeekTo(steps == 0 ? 0 : std::uint64_t((unsigned __int128)std::uint64_t(value) * length / steps));
    ShowPosition();
  });
  connect(speed_, &QSlider::valueChanged, this, [this] {
    speedLabel_->setText(Q(GermanGrouped(std::int64_t(std::llround(StepsPerSecond())))));
  });
  connect(pace_, &QComboBox::currentIndexChanged, this, [this](int index) {
    player_.SetPace(index == 0 ? Pace::Steps : Pace::Length);
    ShowPosition();
  });
  connect(video_, &QPushButton::clicked, this, &StudioWindow::SaveVideo);
  connect(sound_, &QCheckBox::toggled, this, &StudioWindow::SoundToggled);
  connect(volume_, &QSlider::valueChanged, this,
          [](int value) { AudioOutput::Instance().SetVolume(float(value) / 100.0f); });
  // The slider got its value before the connection above existed, so the first text has to be set
  // by hand.
  speedLabel_->setText(Q(GermanGrouped(std::int64_t(std::llround(StepsPerSecond())))));

  // The keys of the transport; a text field keeps its own keys (Qt gives them to it).
  const auto key = [this](QKeySequence seq, auto action) {
    auto* s = new QShortcut(seq, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, action);
  };
  key(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { Record(); });
  key(QKeySequence(Qt::Key_Space), [this] { TogglePlaying(); });
  key(QKeySequence(Qt::Key_Right), [this] { StepBy(1); });
  key(QKeySequence(Qt::Key_Left), [this] { StepBy(-1); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_Right), [this] { StepToChange(true); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_Left), [this] { StepToChange(false); });
  key(QKeySequence(Qt::Key_Home), [this] { SeekEnd(false); });
  key(QKeySequence(Qt::Key_End), [this] { SeekEnd(true); });
  key(QKeySequence(Qt::Key_M), [this] { sound_->toggle(); });
  key(QKeySequence(Qt::Key_Escape), [this] { CancelRecording(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
  });

  // Runs only while a recording is under way: Record starts it and WatchRecording stops it.
  recordingTimer_ = new QTimer(this);
  recordingTimer_->setInterval(kRecordingWatchMilliseconds);
  connect(recordingTimer_, &QTimer::timeout, this, &StudioWindow::WatchRecording);

  // The clock of the replay; TogglePlaying starts it, so a paused studio doesn't redraw at the
  // frame rate.
  timer_ = new QTimer(this);
  timer_->setInterval(kFrameMilliseconds);
  connect(timer_, &QTimer::timeout, this, &StudioWindow::Tick);
  ShowPosition();
  resize(1400, 860);
}

QString StudioWindow::Message() const { return message_->text(); }

// Builds the two-level tree that the search and the selection work on: headings first, then under
// them the entries that have a runner. It runs once, before any signal of the tree is connected.
void StudioWindow::BuildEntryList() {
  // The families in their own order, each with its entries in catalogue order.
  std::vector<QTreeWidgetItem*> families(std::size_t(kFamilyCount), nullptr);
  for (int f = 0; f < kFamilyCount; ++f) {
    // The slot of this family stays null, so the loop at the end has to test for null before it
    // looks at the children.
    if (Family(f) == Family::Separator) continue;
    families[std::size_t(f)] = new QTreeWidgetItem(entries_, QStringList{FamilyCaption(Family(f))});
    // Enabled only: a heading can't be ticked or selected.
    families[std::size_t(f)]->setFlags(Qt::ItemIsEnabled);
  }
  for (int i = 0; i < kCatalogueSize; ++i) {
    // An entry without a runner can't be recorded, so it isn't offered.
    if (i == kSeparatorIndex || RunnerFor(i) == nullptr) continue;
    const CatalogueEntry& e = CatalogueAt(Word(i));
    QTreeWidgetItem* family = families[std::size_t(e.Family)];
    auto* item = new QTreeWidgetItem(family, QStringList{QString::number(i) + "  " + QString::fromUtf8(e.ItemText)});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(0, Qt::Unchecked);
    // Later lookups take the index from here and needn't parse it out of the visible text.
    item->setData(0, kEntryRole, i);
    item->setToolTip(0, QString::fromUtf8(e.ItemText));
  }
  // A family whose entries were all passed over would be an empty heading; deleting the item also
  // takes it out of the tree.
  for (QTreeWidgetItem* family : families)
    if (family && family->childCount() == 0) delete family;
  entries_->expandAll();
}

// Walks the families and entries in the order shown, skips what FilterEntries has hidden, and
// stops at the first entry left. If nothing is shown, nothing happens.
void StudioWindow::ChooseFirstShown() {
  for (int f = 0; f < entries_->topLevelItemCount(); ++f) {
    QTreeWidgetItem* family = entries_->topLevelItem(f);
    if (family->isHidden()) continue;
    for (int c = 0; c < family->childCount(); ++c) {
      QTreeWidgetItem* item = family->child(c);
      if (item->isHidden()) continue;
      // Ticking calls EntryToggled at once through itemChanged, and that may take the tick back
      // when four entries are already chosen.
      if (item->checkState(0) != Qt::Checked) item->setCheckState(0, Qt::Checked);
      // Asked again for that reason: only an accepted choice clears the search, which shows all
      // entries again. After a refusal, the search text stays.
      if (item->checkState(0) == Qt::Checked) search_->clear();
      return;
    }
  }
}

// An entry is shown when it satisfies every word of the search. A number has to equal the entry's
// index, other words may stand anywhere in its text in any case: "1" finds entry 1 but not 10.
// Without words everything matches. Hiding doesn't untick, so a chosen entry stays chosen.
void StudioWindow::FilterEntries(const QString& text) {
  const QStringList words = text.simplified().split(' ', Qt::SkipEmptyParts);
  for (int f = 0; f < entries_->topLevelItemCount(); ++f) {
    QTreeWidgetItem* family = entries_->topLevelItem(f);
    int shown = 0;
    for (int c = 0; c < family->childCount(); ++c) {
      QTreeWidgetItem* item = family->child(c);
      const int index = item->data(0, kEntryRole).toInt();
      const QString itemText = QString::fromUtf8(CatalogueAt(Word(index)).ItemText);
      bool match = true;
      for (const QString& w : words) {
        bool isNumber = false;
        const int n = w.toInt(&isNumber);
        if (isNumber ? n != index : !itemText.contains(w, Qt::CaseInsensitive)) match = false;
      }
      item->setHidden(!match);
      shown += match ? 1 : 0;
    }
    // ChooseFirstShown relies on this to pass over a family without hits.
    family->setHidden(shown == 0);
  }
}

// Keeps chosen_ in step with the check boxes. Entries stand in the order in which they were
// ticked, and the recordings and panes follow that order. A change that leaves the tick as chosen_
// already has it alters nothing in the list.
void StudioWindow::EntryToggled(QTreeWidgetItem* item) {
  const QVariant v = item->data(0, kEntryRole);
  if (!v.isValid()) return;
  const int index = v.toInt();
  const bool checked = item->checkState(0) == Qt::Checked;
  const auto at = std::find(chosen_.begin(), chosen_.end(), index);
  if (checked && at == chosen_.end()) {
    if (int(chosen_.size()) >= kMostPanes) {
      // Taking the tick back would emit itemChanged and enter this method again, which would
      // rebuild the parameter fields although the choice hasn't changed.
      const QSignalBlocker block(entries_);
      item->setCheckState(0, Qt::Unchecked);
      ShowMessage("Das Studio vergleicht höchstens vier Einträge; bitte zuerst einen abwählen.");
      return;
    }
    chosen_.push_back(index);
  } else if (!checked && at != chosen_.end()) {
    chosen_.erase(at);
  }
  UpdateChosen();
}

// Rebuilds the rows that depend on the choice from nothing: the old ones go, then notes and fields
// are made for the entries now in chosen_.
void StudioWindow::UpdateChosen() {
  QStringList names;
  for (int i : chosen_) names << QString::number(i);
  chosenLabel_->setText("Gewählt (1 bis 4): " + (names.isEmpty() ? QString("–") : names.join(", ")));
  // A field for each chosen entry that asks for a parameter, and a line for each that
  // needs a power of two (the run rounds the column count as the start button does).
  for (auto& [entry, field] : parameters_) parameterForm_->removeRow(field);
  parameters_.clear();
  for (QWidget* note : notes_) parameterForm_->removeRow(note);
  notes_.clear();
  for (int i : chosen_) {
    if (!NeedsPowerOfTwo(i)) continue;
    auto* note = new QLabel(QString::number(i) + " braucht eine Zweierpotenz als Spaltenanzahl; "
                            "die Spalten werden dafür gerundet.");
    note->setWordWrap(true);
    // Each row goes in at the top, so a later one stands above an earlier one, the parameter
    // fields above the notes, and all of them above the thread limit.
    parameterForm_->insertRow(0, note);
    notes_.push_back(note);
  }
  for (int i : chosen_) {
    const ParameterRow* row = ParameterRowForEntry(i);
    if (!row) continue;
    auto* field = new QLineEdit;
    // The prompt's line appears only as a placeholder: the field itself stays empty, and an empty
    // answer means the prompt's preset.
    field->setPlaceholderText(Q(PromptLineFor(*row, Word(columns_->value()))));
    parameterForm_->insertRow(0, QString::number(i) + ": " + QString::fromUtf8(row->Caption), field);
    parameters_.emplace_back(i, field);
  }
}

void StudioWindow::ShowMessage(const QString& text, bool refusal) {
  message_->setStyleSheet(refusal ? "color: #b00000;" : "");
  message_->setText(text);
}

// Gathers the fields into a StudioChoices and starts the background recording. Only the seed is
// checked here; refusals of the other choices come back as the message of the result, which
// WatchRecording shows.
void StudioWindow::Record() {
  if (Recording()) return;
  StudioChoices c;
  c.Entries = chosen_;
  c.Columns = columns_->value();
  c.Rows = rows_->value();
  c.Distribution = distribution_->currentIndex();
  c.Structure = structure_->currentIndex();
  // A blank field leaves Seed unset, which is different from the seed 0.
  if (!seed_->text().trimmed().isEmpty()) {
    bool ok = false;
    const qulonglong seed = seed_->text().trimmed().toULongLong(&ok);
    // Reached for text that isn't a whole number and for one too large for 64 bits. Nothing has
    // been stopped or started yet, so returning leaves the studio as it was.
    if (!ok) {
      ShowMessage("Der Startwert muss eine ganze Zahl ab 0 sein.");
      return;
    }
    c.Seed = seed;
  }
  c.PastedKeys = pasted_->toPlainText().toStdString();
  for (auto& [entry, field] : parameters_) c.Parameters[entry] = field->text().toStdString();
  c.ThreadLimit = threads_->text().trimmed().toStdString();
  c.Highlight = highlight_->isChecked();
  c.RealMoving = realMoving_->isChecked();
  // The engine records in a thread of its own while the window answers; the panes go
  // on showing the recordings before until the new ones are there.
  timer_->stop();
  player_.SetPlaying(false);
  ShowPosition();
  // A copy for the progress line, taken before c is moved from. The list in the window can still
  // be changed during the recording, so chosen_ would not do.
  recordingEntries_ = c.Entries;
  recording_.Start(std::move(c));
  recordingClock_.start();
  // Has to come before WatchRecording, which may already find a short recording finished and undo
  // this state again.
  SetRecordingShown(true);
  WatchRecording();
  recordingTimer_->start();
}

// Looks at the background recording and either shows its progress or, once it has finished, takes
// the result and ends the recording state. The timer calls it, and so do Record and
// CancelRecording, so that the window answers without waiting for the next tick.
void StudioWindow::WatchRecording() {
  if (!Recording()) return;
  if (!recording_.Finished()) {
    if (recording_.CancelRequested()) {
      ShowMessage("Breche die Aufzeichnung ab …", false);
      return;
    }
    const BackgroundRecording::Progress p = recording_.Now();
    // Before the first entry starts the progress names none (-1); the first chosen entry is shown
    // instead.
    const int entry = p.Entry >= 0 ? p.Entry : (recordingEntries_.empty() ? 0 : recordingEntries_.front());
    // Index counts from 0 and is shown from 1: entry 12 at Index 1 of 3 after four seconds reads
    // "Nehme Eintrag 12 auf … (2 von 3, 4 s)". The seconds are left out during the first one.
    QString line = "Nehme Eintrag " + QString::number(entry) + " auf … (" + QString::number(p.Index + 1) +
                   " von " + QString::number(std::max(p.Count, 1));
    const qint64 seconds = recordingClock_.elapsed() / 1000;
    if (seconds > 0) line += ", " + QString::number(seconds) + " s";
    ShowMessage(line + ")", false);
    return;
  }
  recordingTimer_->stop();
  // Called only after Finished, so waiting for the thread doesn't hold up the window.
  StudioRecordings r = recording_.Take();
  SetRecordingShown(false);
  // Tested before the message, because a requested stop isn't a refusal and must not be shown in
  // red. Neither this branch nor the next one calls Load, so the previous recordings stay in the
  // panes.
  if (r.Cancelled) {
    ShowMessage(Q(r.Message), false);
    ShowPosition();
    return;
  }
  if (!r.Message.empty()) {
    ShowMessage(Q(r.Message));
    ShowPosition();
    return;
  }
  ShowMessage("");
  player_.Load(std::move(r.Runs));
  // The pace box could not be used during the recording; its choice is applied to the newly loaded
  // runs.
  player_.SetPace(pace_->currentIndex() == 0 ? Pace::Steps : Pace::Length);
  // The voices depend on the number of panes and on the rows of each run, so those of the previous
  // recordings no longer fit.
  if (sound_->isChecked()) StartVoices();
  ShowPosition();
  // With the focus on the panes, the transport keys work at once even if a text field had it
  // before.
  view_->setFocus();
}

// The request returns at once, and the recording may still need time to stop. WatchRecording then
// shows that it is stopping, or takes the result if it has already ended.
void StudioWindow::CancelRecording() {
  if (!Recording()) return;
  recording_.Cancel();
  WatchRecording();
}

// Calls must come in pairs, true and then false: Qt keeps override cursors on a stack, and an
// unmatched call would leave the busy cursor on or remove one set elsewhere.
void StudioWindow::SetRecordingShown(bool recording) {
  for (QWidget* w : transport_) w->setEnabled(!recording);
  record_->setEnabled(!recording);
  cancel_->setVisible(recording);
  if (recording) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void StudioWindow::closeEvent(QCloseEvent* event) {
  // A recording still running is stopped; its thread is waited for as the window goes.
  if (Recording()) recording_.Cancel();
  QWidget::closeEvent(event);
}

// The slider value 300 gives 10^3 = 1000 steps per second, 250 gives about 316, and 0 gives 1.
double StudioWindow::StepsPerSecond() const {
  return std::pow(10.0, double(speed_->value()) / kSpeedPerDecade);
}

void StudioWindow::TogglePlaying() {
  if (Recording()) return;
  player_.SetPlaying(!player_.Playing());
  // The player is asked again, so the timer follows its actual state and not the one requested.
  if (player_.Playing()) {
    // Started afresh, so the time spent paused isn't played as one jump by the first Tick.
    clock_.start();
    timer_->start();
  } else {
    timer_->stop();
  }
  ShowPosition();
}

// Moves the replay on by the time that really passed, not by the timer's interval, so late ticks
// don't slow it down: 0.016 s at 1000 steps per second are 16 steps.
void StudioWindow::Tick() {
  const double seconds = double(clock_.nsecsElapsed()) * 1e-9;
  clock_.restart();
  // A long stall (a dialog, a busy machine) does not jump ahead by more than a frame's worth.
  player_.Advance(std::min(seconds, 0.1), StepsPerSecond());
  // Advance stops playing at the end of the replay, and the timer has to be stopped with it.
  if (!player_.Playing()) timer_->stop();
  ShowPosition();
}

void StudioWindow::StepBy(int delta) {
  if (Recording()) return;
  player_.Step(delta);
  ShowPosition();
}

void StudioWindow::StepToChange(bool forward) {
  if (Recording()) return;
  player_.StepToChange(forward);
  ShowPosition();
}

void StudioWindow::SeekEnd(bool end) {
  if (Recording()) return;
  player_.SeekTo(end ? player_.Length() : 0);
  ShowPosition();
}

// Brings slider, button text, position label and panes into line with the player. Whatever moves
// the replay or changes its state has to call it afterwards.
void StudioWindow::ShowPosition() {
  const std::uint64_t length = player_.Length();
  const int steps = int(std::min<std::uint64_t>(length, kSeekSteps));
  // setRange and setValue emit valueChanged, and the slider is coarser than the replay. With a
  // length of 1000000, position 2505 becomes slider value 250, which would seek back to 2500 if
  // the handler weren't held off by this flag.
  seeking_ = true;
  seek_->setRange(0, steps);
  seek_->setValue(length == 0 ? 0 : int((unsigned __int128)player_.Position() * std::uint64_t(steps) / length));
  seeking_ = false;
  play_->setText(player_.Playing() ? "Pause" : "Wiedergabe");
  position_->setText(player_.Panes() == 0 ? QString()
                                          : "Schritt " + Q(GermanGrouped(std::int64_t(player_.Position()))) +
                                                " von " + Q(GermanGrouped(std::int64_t(length))));
  // Only asks for a repaint; Qt joins several requests into one paintEvent.
  view_->update();
}

void StudioWindow::SaveVideo() {
  if (Recording()) return;
  if (player_.Panes() == 0) {
    ShowMessage("Erst aufzeichnen, dann das Video speichern.");
    return;
  }
  const QString path = QFileDialog::getSaveFileName(this, "Video speichern", "vergleich.mp4",
                                                    "Videos (*.mp4 *.webm *.gif)");
  // The dialog was cancelled.
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A GIF has no sound: it is written silent.
  const bool withSound = sound_->isChecked() && VideoFormatFor(path.toStdString()) != VideoFormat::Gif;
  // Writes the loaded recordings with the current pace, at the size of the panes. Both sides are
  // rounded down to even numbers, 961 becoming 960, since the 4:2:0 colour common in video halves
  // them. The call runs in the window's thread, hence the wait cursor; an empty string means
  // success.
  const std::string problem =
      WriteRaceVideo(player_.Runs(), player_.GetPace(), path.toStdString(), view_->width() / 2 * 2,
                     view_->height() / 2 * 2, 15, withSound);
  QApplication::restoreOverrideCursor();
  if (problem.empty()) {
    ShowMessage("Video gespeichert: " + path, false);
  } else {
    ShowMessage("Das Video wurde nicht gespeichert: " + Q(problem));
  }
}

// Switching on opens the device, starts the voices and only then sets the listener, so the first
// call heard already finds its voice. Switching off goes the other way: the listener is removed
// before the voices stop.
void StudioWindow::SoundToggled(bool on) {
  AudioOutput& out = AudioOutput::Instance();
  if (!on) {
    player_.SetListener(nullptr);
    out.StopVoices();
    return;
  }
  out.SetVolume(float(volume_->value()) / 100.0f);
  out.Open();
  // A missing device isn't treated as a refusal: the status line says so, and the box stays ticked
  // while the replay goes on.
  if (out.State() == AudioState::NoDevice || out.State() == AudioState::Failed) {
    soundStatus_->setText(out.State() == AudioState::NoDevice
                              ? "Kein Tonausgabegerät gefunden: der Ton bleibt stumm."
                              : "Das Tonausgabegerät nimmt nichts an: der Ton bleibt stumm.");
    soundStatus_->show();
  } else {
    soundStatus_->hide();
  }
  StartVoices();
  player_.SetListener([](int pane, const CallKeys& keys) {
    AudioOutput::Instance().Feed(pane, keys.Count, keys.Keys[0], keys.Keys[1]);
  });
}

// Starts one voice per pane, in pane order, because the listener feeds a voice by its pane number.
// Each gets its stereo place and the rows of its run, raised to at least 1. Without recordings the
// list is empty.
void StudioWindow::StartVoices() {
  const std::vector<float> pans = PanePans(player_.Panes());
  std::vector<SoundMixer::VoiceSetup> voices;
  for (int i = 0; i < player_.Panes(); ++i)
    voices.push_back({pans[std::size_t(i)], std::max(player_.Runs()[std::size_t(i)].Rows, 1)});
  AudioOutput::Instance().StartVoices(voices);
}

}  // namespace ord
