// TForm1: the widgets of the five bands, their binding to Ctl and PanelState, the
// window frame and the help mode.

#include "gui/control_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "engine/controls.h"
#include "engine/host.h"
#include "gui/processing_window.h"
#include "gui/qt_host.h"
#include "panel/panel_state.h"
#include "panel/settings_file.h"

namespace ord {

namespace {

// The panel's fonts: an 8-point face of about 11 pixels (a condensed one, where
// available, keeps the captions within their places), 16 pixels in the spin edits.
constexpr int kFontPixels = 11;
constexpr int kSpinFontPixels = 16;
constexpr const char* kFontFamily = "Sans Serif";
constexpr int kCheckBoxHeight = 16;
constexpr int kSpinWidth = 61;
constexpr int kSpinHeight = 22;
constexpr int kComboHeight = 21;
// The room a radio group's title takes above its items.
constexpr int kGroupTitleHeight = 14;
// Taken off left, right and below the items of a radio group; above them kGroupTitleHeight is
// taken instead.
constexpr int kGroupPadding = 4;
const QColor kSilver(0xC0, 0xC0, 0xC0);
// What the three states of "Bildschirm ausnutzen" mean.
constexpr const char* kScreenUseToolTip =
    "Haken: Spalten- und Zeilenanzahl füllen den erlaubten Bereich (Bildschirm bzw. "
    "Fenster) ganz aus.\nGrau: nur eine der beiden füllt ihn aus.\nLeer: keine der "
    "beiden.\nEin Klick füllt den erlaubten Bereich mit der Startmenge.";
const QColor kDisabledText(0x80, 0x80, 0x80);

// One horizontal strip of the window, in client pixels.
struct Band {
  const char* Heading;
  int Y, Height;
  bool Silver;
};
// Each band starts one pixel before the one above it ends (0 + 173 against 172), so neighbours
// share a row. The area created later lies on top and paints it.
constexpr Band kBands[] = {
    {"Eingabe: Sortier- / Mischungsmengenvorbereitung", 0, 173, true},
    {"Verarbeitung: Sortieren / Mischen", 172, 141, false},
    {"Ausgabe: Sortier- / Mischungsergebnisse", 312, 41, true},
    {"Darstellung", 352, 57, false},
    {"sonstiges", 408, 43, true},
};

// The hook is handed only a control's address, so it finds the panel through this pointer. It is
// null whenever no panel can take a refresh.
TForm1* gView = nullptr;

// Follows a change of Ctl into the widget, on the main thread.
void ControlChanged(const void* control) {
  TForm1* view = gView;
  if (!view) return;
  // On the panel's own thread the widget is up to date before this returns. From another thread
  // the refresh is queued and the caller goes on without waiting, so widgets are touched on their
  // own thread only.
  if (QThread::currentThread() == view->thread()) {
    view->Refresh(control);
  } else {
    // Reads gView again when the queued call runs, because the panel may have gone since it was
    // posted.
    QMetaObject::invokeMethod(view, [control] { if (gView) gView->Refresh(control); },
                              Qt::QueuedConnection);
  }
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A spin edit that lets the user type any number: a value beyond the range is taken
// as the nearest bound instead of being refused keystroke by keystroke.
class SpinEdit : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // The user has typed into the field since the program last wrote its text.
  bool BeingTyped() const { return lineEdit()->isModified(); }
  // A typed value that the panel's rules have not seen yet.
  bool TypedValuePending() const { return typedValuePending_; }
  // Set by the valueChanged handler in AddSpinEdit while the user types, and cleared as soon as
  // the value is applied.
  void SetTypedValuePending(bool pending) { typedValuePending_ = pending; }

 protected:
  // Looks at the form of the text, not at the range. An empty field or a lone sign is
  // Intermediate, so a number can be deleted and begun anew; "12a" is Invalid and the keystroke is
  // refused.
  QValidator::State validate(QString& input, int&) const override {
    const QString text = input.trimmed();
    if (text.isEmpty() || text == "-" || text == "+") return QValidator::Intermediate;
    bool ok = false;
    text.toLongLong(&ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
  }
  // Reads through long long and clamps to int, so "99999999999" becomes INT_MAX instead of
  // wrapping, and the spin box then bounds it to its range. Text that is no number leaves the
  // value as it was.
  int valueFromText(const QString& text) const override {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok) return value();
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
  }

 private:
  bool typedValuePending_ = false;
};

}  // namespace

TForm1::TForm1(PanelState& panel, QtHost& host) : QWidget(nullptr), panel_(panel), host_(host) {
  setWindowTitle(Utf8(kControlPanelCaption));
  QFont f(kFontFamily);
  f.setPixelSize(kFontPixels);
  f.setStretch(QFont::Condensed);
  setFont(f);
  // Disabled captions stay readable on the silver bands.
  QPalette p = palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, kDisabledText);
  setPalette(p);
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  // The bands come first: they are children of the form like the other widgets, and a later
  // sibling lies above an earlier one. Built last, they would cover the controls.
  BuildBands();
  BuildInputBand();
  BuildProcessingBand();
  BuildOutputBand();
  BuildDisplayBand();
  BuildMiscBand();
  UpdateWindowFlags();
  host_.SetControlPanel(this);
  gView = this;
  // Installed only now that the bindings and gView exist. The RefreshAll after it shows whatever
  // Ctl held before the hook was in place.
  SetControlChangedHook(&ControlChanged);
  RefreshAll();
}

TForm1::~TForm1() {
  // Only the panel that gView points to takes the hook away; if another panel has taken over, its
  // hook stays.
  if (gView == this) {
    SetControlChangedHook(nullptr);
    gView = nullptr;
  }
  // The override cursor belongs to the application and would outlive the window.
  if (helpMode_) LeaveHelpMode();
  host_.SetControlPanel(nullptr);
}

// --- building ---

void TForm1::BuildBands() {
  for (const Band& band : kBands) {
    auto* area = new QWidget(this);
    // The bands span the whole client area, the last one down to its bottom edge, so no
    // strip of the window is left to its plain background.
    const bool last = &band == &kBands[std::size(kBands) - 1];
    area->setGeometry(0, band.Y, kClientWidth, last ? kClientHeight - band.Y : band.Height);
    // The other bands are not filled and show the form's own background.
    if (band.Silver) {
      QPalette p = area->palette();
      p.setColor(QPalette::Window, kSilver);
      area->setPalette(p);
      area->setAutoFillBackground(true);
    }
    AddLabel(Utf8(band.Heading), 8, band.Y + 1, /*bold=*/true);
  }
}

// The font is set before adjustSize, so the label is measured with the bold widths. The label is a
// child of the form, hence x and y are client coordinates, not relative to a band.
QLabel* TForm1::AddLabel(const QString& text, int x, int y, bool bold) {
  auto* label = new QLabel(text, this);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  label->adjustSize();
  label->move(x, y);
  return label;
}

// The clicked signal comes from the user and not from setChecked, so showing a value never runs
// onClick. The Refresh after it puts the box back to what Ctl holds, should the rule have refused
// or altered the click.
QCheckBox* TForm1::AddCheckBox(CheckBoxControl& control, int x, int y,
                               std::function<void(bool)> onClick) {
  auto* box = new QCheckBox(Utf8(control.Caption), this);
  box->adjustSize();
  box->setGeometry(x, y, box->width(), kCheckBoxHeight);
  CheckBoxControl* c = &control;
  // Without a rule of the panel the click is stored in Ctl as it is.
  if (!onClick) onClick = [c](bool checked) { c->SetChecked(checked); };
  connect(box, &QCheckBox::clicked, this, [this, c, onClick](bool checked) {
    onClick(checked);
    Refresh(c);
  });
  Bind(c, box, [box, c] {
    box->setChecked(c->Checked());
    box->setEnabled(c->Enabled());
  });
  return box;
}

// Qt moves the box on to its next state by itself at a click, but that state is not passed on: the
// panel decides, and Refresh overwrites the box with the state found in Ctl.
void TForm1::AddThreeStateBox(int x, int y) {
  ThreeStateBoxControl* c = &Ctl.CheckBox12;
  auto* box = new QCheckBox(Utf8(c->Caption), this);
  box->setTristate(true);
  box->setToolTip(Utf8(kScreenUseToolTip));
  box->adjustSize();
  box->setGeometry(x, y, box->width(), kCheckBoxHeight);
  connect(box, &QCheckBox::clicked, this, [this, c] {
    panel_.CheckBox12Click(/*focused=*/true);
    Refresh(c);
  });
  Bind(c, box, [box, c] {
    const CheckState s = c->State();
    box->setCheckState(s == CheckState::Checked   ? Qt::Checked
                       : s == CheckState::Grayed ? Qt::PartiallyChecked
                                                 : Qt::Unchecked);
    box->setEnabled(c->Enabled());
  });
}

// Changes take one of two ways to onChange: arrows and wheel at once, typed digits after a pause
// or on leaving the field. The label may be null; otherwise it is greyed together with the field.
void TForm1::AddSpinEdit(SpinEditControl& control, int x, int y, QLabel* label,
                         std::function<void(int)> onChange) {
  auto* spin = new SpinEdit(this);
  QFont f = spin->font();
  f.setPixelSize(kSpinFontPixels);
  spin->setFont(f);
  spin->setGeometry(x, y, kSpinWidth, kSpinHeight);
  SpinEditControl* c = &control;
  // A typed number is applied once, when the typing pauses or the field is left: each
  // keystroke applied on its own would run the rules on every start of the number
  // ("5" on the way to "500" rows clamps n to 5, and n stays there).
  auto* typingPause = new QTimer(spin);
  typingPause->setSingleShot(true);
  typingPause->setInterval(kDebounceMilliseconds);
  // Both ways end here. The pending flag is cleared before Refresh, as otherwise the binding would
  // take the user to be still typing and would not show a value that the rules changed.
  const auto apply = [this, spin, c, onChange, typingPause] {
    typingPause->stop();
    spin->SetTypedValuePending(false);
    // A number typed and then taken back, such as 5 to 50 to 5 within the pause, leaves nothing to
    // apply, so the rules do not run.
    if (spin->value() == c->Value()) return;
    onChange(spin->value());
    Refresh(c);
  };
  connect(typingPause, &QTimer::timeout, this, apply);
  // The signal also comes when the field is left without typing, or after the pause has applied
  // the number; the flag keeps the rules from running again. If the timer is still running, apply
  // stops it.
  connect(spin, &QAbstractSpinBox::editingFinished, this, [spin, apply] {
    if (spin->TypedValuePending()) apply();
  });
  connect(spin, &QSpinBox::valueChanged, this, [spin, typingPause, apply](int) {
    if (spin->BeingTyped()) {
      spin->SetTypedValuePending(true);
      // Starting a running timer begins its interval again, so each further change of the value
      // puts the rules off.
      typingPause->start();
    } else {
      apply();  // the arrows, the wheel, the cursor keys
    }
  });
  Bind(c, spin, [spin, c, label] {
    // Max() is asked anew at each refresh, as the bound can change. Should it fall below Min, the
    // range shrinks to the single value Min. Narrowing the range may move the spin box's value,
    // which stays unnoticed because Bind blocks the signals here.
    spin->setRange(c->Min, std::max(c->Min, c->Max()));
    // While the user types, the field keeps the digits typed so far ("1" on the way to
    // "100" holds the value 2): rewriting it would turn every start of a number into
    // the minimum. The text is put right when the field loses the focus.
    const bool typing =
        spin->TypedValuePending() || (spin->BeingTyped() && spin->value() == c->Value());
    // Once the flag is cleared, the text is kept only if Ctl took the number. If 7 was typed and
    // the rules made it 5, the two values differ and 5 is written into the field.
    if (!typing) spin->setValue(c->Value());
    spin->setEnabled(c->Enabled());
    if (label) label->setEnabled(c->Enabled());
  });
}

void TForm1::AddComboBox(ChoiceControl& control, int x, int y, int width, int lines,
                         std::function<void(int)> onChange) {
  auto* combo = new QComboBox(this);
  for (const char* item : control.Items) combo->addItem(Utf8(item));
  combo->setGeometry(x, y, width, kComboHeight);
  combo->setMaxVisibleItems(lines);
  // The list opens wide enough for its longest item.
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i)
    widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
  // With a width of 161 and a longest item of 200 pixels the list becomes 200 + 2 * 21 = 242 wide;
  // with short items it stays as wide as the box.
  combo->view()->setMinimumWidth(std::max(width, widest + 2 * kComboHeight));
  ChoiceControl* c = &control;
  // Connected after the items are in: the first addItem makes index 0 current and emits this
  // signal, which would otherwise reach the panel as a choice by the user.
  connect(combo, &QComboBox::currentIndexChanged, this, [this, c, onChange](int index) {
    onChange(index);
    Refresh(c);
  });
  Bind(c, combo, [combo, c] {
    const int index = c->ItemIndex();
    // An index outside the list shows the box with nothing chosen.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    combo->setEnabled(c->Enabled());
  });
}

// Fills the columns from top to bottom. Seven items in three columns give (7 + 2) / 3 = 3 per
// column, so item 5 stands in column 1, row 2. In a group of 393 by 99 pixels the columns are then
// 385 / 3 = 128 wide and the rows 81 / 3 = 27 high. Needs at least one item and one column, since
// both counts are divisors.
void TForm1::AddRadioGroup(ChoiceControl& control, int x, int y, int width, int height,
                           int columns, std::function<void(int)> onClick) {
  auto* group = new QGroupBox(Utf8(control.Caption), this);
  group->setGeometry(x, y, width, height);
  auto* buttons = new QButtonGroup(group);
  const int count = control.Count();
  const int perColumn = (count + columns - 1) / columns;
  const int columnWidth = (width - 2 * kGroupPadding) / columns;
  const int rowHeight = (height - kGroupTitleHeight - kGroupPadding) / perColumn;
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(Utf8(control.Items[i]), group);
    button->setGeometry(kGroupPadding + (i / perColumn) * columnWidth,
                        kGroupTitleHeight + (i % perColumn) * rowHeight, columnWidth, rowHeight);
    // The button's id is its index in Items, so ids and ItemIndex can be used for each other
    // below.
    buttons->addButton(button, i);
  }
  ChoiceControl* c = &control;
  if (!onClick) onClick = [c](int index) { c->SetItemIndex(index); };
  connect(buttons, &QButtonGroup::idToggled, this, [this, c, onClick](int id, bool checked) {
    // A change of choice is signalled twice, for the button going off and for the one going on;
    // only the second counts.
    if (!checked) return;
    onClick(id);
    Refresh(c);
  });
  Bind(c, group, [group, buttons, c] {
    // The button group is an object of its own and emits idToggled itself, so the blocker that
    // Bind puts on the group box does not silence it.
    const QSignalBlocker blockButtons(buttons);
    const int index = c->ItemIndex();
    if (QAbstractButton* b = buttons->button(index)) {
      b->setChecked(true);
    } else if (QAbstractButton* checked = buttons->checkedButton()) {
      // An exclusive group does not let its checked button be unchecked, so exclusiveness is
      // lifted for the moment in which no choice is to be shown.
      buttons->setExclusive(false);
      checked->setChecked(false);
      buttons->setExclusive(true);
    }
    group->setEnabled(c->Enabled());
  });
}

void TForm1::AddStartButton() {
  auto* button = new QPushButton(this);
  QFont f = button->font();
  f.setBold(true);
  button->setFont(f);
  button->setGeometry(506, 214, 119, 40);
  // The run starts once the click has been handled, outside the button's own event.
  connect(button, &QPushButton::clicked, this, [this] {
    QMetaObject::invokeMethod(this, [this] { panel_.Button2Click(); }, Qt::QueuedConnection);
  });
  Bind(&Ctl.Button2, button, [button] {
    button->setText(QString::fromStdString(Ctl.Button2.CaptionValue));
    button->setEnabled(Ctl.Button2.Enabled());
  });
}

// Positions are client coordinates of the form. The lambdas run on user input, since Bind blocks
// the signals while a widget is being written; that is why focused is passed as true.
void TForm1::BuildInputBand() {
  PanelState& p = panel_;
  AddLabel(Utf8(Ctl.ComboBox3.Caption), 8, 16);
  AddComboBox(Ctl.ComboBox3, 8, 30, 449, 30, [&p](int i) { p.ComboBox3Change(i); });
  AddLabel(Utf8(Ctl.ComboBox2.Caption), 8, 52);
  AddComboBox(Ctl.ComboBox2, 8, 66, 449, 25, [&p](int i) { p.ComboBox2Change(i); });

  AddSpinEdit(Ctl.SpinEdit2, 80, 90, AddLabel(Utf8(Ctl.SpinEdit2.Caption), 8, 94),
              [&p](int v) { p.SpinEdit2Change(v, /*focused=*/true); });
  AddSpinEdit(Ctl.SpinEdit3, 224, 90, AddLabel(Utf8(Ctl.SpinEdit3.Caption), 152, 94),
              [&p](int v) { p.SpinEdit3Change(v, /*focused=*/true); });
  // Captions that need two lines are written out here with their break instead of being taken from
  // Ctl.
  AddSpinEdit(Ctl.SpinEdit7, 396, 90, AddLabel("Anzahl n verschie-\ndener Elemente", 300, 88),
              [&p](int v) { p.SpinEdit7Change(v, /*focused=*/true); });

  AddCheckBox(Ctl.CheckBox3, 8, 122, [&p](bool on) { p.CheckBox3Click(on, /*focused=*/true); });
  AddThreeStateBox(8, 137);
  AddCheckBox(Ctl.CheckBox16, 8, 152, [&p](bool on) { p.CheckBox16Click(on, /*focused=*/true); });
  AddCheckBox(Ctl.CheckBox4, 160, 124, [&p](bool on) { p.CheckBox4Click(on, /*focused=*/true); });
  AddCheckBox(Ctl.CheckBox6, 160, 137, [&p](bool on) { p.CheckBox6Click(on, /*focused=*/true); });
  // No handler is given, so the click goes straight into Ctl; the same holds for the other boxes
  // and groups added without a lambda.
  AddCheckBox(Ctl.CheckBox19, 160, 152);
  AddCheckBox(Ctl.CheckBox25, 396, 124);

  AddLabel(Utf8(Ctl.ComboBox4.Caption), 464, 2);
  AddComboBox(Ctl.ComboBox4, 464, 16, 161, 32, [&p](int i) { p.ComboBox4Change(i); });
  AddSpinEdit(Ctl.SpinEdit4, 564, 40, AddLabel("Anzahl der Vor-\nsortierschleifen", 464, 40),
              [&p](int v) { p.SpinEdit4Change(v); });
  AddSpinEdit(Ctl.SpinEdit6, 564, 72,
              AddLabel(Utf8("ungefähre Größe der\nsortierten Teilmenge"), 464, 72),
              [&p](int v) { p.SpinEdit6Change(v); });
  AddSpinEdit(Ctl.SpinEdit5, 564, 104, AddLabel("Anzahl der\nTeilmengen", 464, 104),
              [&p](int v) { p.SpinEdit5Change(v); });
  AddRadioGroup(Ctl.RadioGroup6, 490, 136, 138, 33, 2, [&p](int i) { p.RadioGroup6Click(i); });

  helpButton_ = new QToolButton(this);
  helpButton_->setText("?");
  helpButton_->setCheckable(true);
  helpButton_->setGeometry(606, 1, 20, 15);
  helpButton_->setToolTip(Utf8("Direkthilfe: danach ein Bedienelement anklicken"));
  // In help mode a mouse press on this button is already taken by eventFilter, so switching off
  // arrives here from the keyboard.
  connect(helpButton_, &QToolButton::clicked, this, [this](bool on) {
    if (on) {
      EnterHelpMode();
    } else {
      LeaveHelpMode();
    }
  });
  // Stays hidden until SetHelpFrame asks for it.
  helpButton_->hide();
}

void TForm1::BuildProcessingBand() {
  PanelState& p = panel_;
  AddComboBox(Ctl.ComboBox1, 8, 189, 617, 18, [&p](int i) { p.ComboBox1Change(i); });
  // AddComboBox returns nothing, so the box is fetched back through its binding. The prompt shows
  // while the index is -1.
  if (auto* combo = qobject_cast<QComboBox*>(WidgetFor(&Ctl.ComboBox1)))
    combo->setPlaceholderText(Utf8(kCataloguePromptText));
  AddRadioGroup(Ctl.RadioGroup7, 8, 210, 393, 99, 3);
  AddCheckBox(Ctl.CheckBox17, 404, 214);
  AddCheckBox(Ctl.CheckBox22, 404, 232);
  AddStartButton();
  AddSpinEdit(Ctl.SpinEdit1, 404, 263, AddLabel(Utf8(Ctl.SpinEdit1.Caption), 404, 250),
              [&p](int v) { p.SpinEdit1Change(v); });
  AddRadioGroup(Ctl.RadioGroup8, 488, 258, 137, 35, 2);
  QLabel* force = AddLabel(Utf8("Stabilität erzwingen:"), 0, 296);
  // Moved once its width is known, so that the text ends at 522, two pixels before the box at 524,
  // whatever the font.
  force->move(522 - force->width(), 296);
  AddCheckBox(Ctl.CheckBox20, 524, 294);
  AddCheckBox(Ctl.CheckBox21, 576, 294);
  AddCheckBox(Ctl.CheckBox23, 270, 288)->raise();  // in the free corner of RadioGroup7
}

void TForm1::BuildOutputBand() {
  AddCheckBox(Ctl.CheckBox1, 8, 325);
  AddCheckBox(Ctl.CheckBox5, 110, 325);
  AddCheckBox(Ctl.CheckBox2, 290, 325);
  AddCheckBox(Ctl.CheckBox11, 450, 325);
  AddCheckBox(Ctl.CheckBox14, 8, 338);
  AddCheckBox(Ctl.CheckBox18, 450, 338);
}

void TForm1::BuildDisplayBand() {
  PanelState& p = panel_;
  AddCheckBox(Ctl.CheckBox24, 8, 369);
  AddCheckBox(Ctl.CheckBox15, 8, 387);
  // Each group is as wide as its longest caption needs, "hintergrundaktiv" included.
  AddRadioGroup(Ctl.RadioGroup1, 124, 362, 70, 45, 1, [&p](int i) { p.RadioGroup1Click(i); });
  AddRadioGroup(Ctl.RadioGroup5, 196, 362, 86, 45, 1, [&p](int i) { p.RadioGroup5Click(i); });
  AddRadioGroup(Ctl.RadioGroup4, 284, 362, 240, 45, 2, [&p](int i) { p.RadioGroup4Click(i); });
  AddRadioGroup(Ctl.RadioGroup2, 526, 362, 104, 45, 1);
}

void TForm1::BuildMiscBand() {
  PanelState& p = panel_;
  AddCheckBox(Ctl.CheckBox13, 8, 423, [&p](bool on) { p.CheckBox13Click(on); });
  AddCheckBox(Ctl.CheckBox7, 150, 423);
  AddCheckBox(Ctl.CheckBox8, 150, 436);
  AddCheckBox(Ctl.CheckBox10, 420, 423, [&p](bool on) { p.CheckBox10Click(on); });
  AddCheckBox(Ctl.CheckBox9, 390, 436);
}

// Wraps show in a signal blocker: combo boxes, spin edits and radio buttons also signal changes
// made by the program, and without it a refresh would come back as user input. The key is the
// address of the control in Ctl, the same one the change hook passes. The reverse map serves the
// help mode.
void TForm1::Bind(const void* control, QWidget* widget, std::function<void()> show) {
  bindings_[control] = Binding{widget, [widget, show] {
                                 const QSignalBlocker block(widget);
                                 show();
                               }};
  controlOf_[widget] = control;
}

// --- showing Ctl ---

void TForm1::Refresh(const void* control) {
  // A control without a widget is passed over.
  if (auto it = bindings_.find(control); it != bindings_.end()) it->second.Show();
}

void TForm1::RefreshAll() {
  for (auto& [control, binding] : bindings_) binding.Show();
}

QWidget* TForm1::WidgetFor(const void* control) const {
  auto it = bindings_.find(control);
  return it == bindings_.end() ? nullptr : it->second.Widget;
}

// The focus often sits in a part of the widget, such as the line edit of a spin box or one button
// of a radio group, so descendants count too.
bool TForm1::ControlHasFocus(const void* control) const {
  QWidget* widget = WidgetFor(control);
  if (!widget) return false;
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == widget || widget->isAncestorOf(focus));
}

// --- life cycle ---

void TForm1::FormCreate(const SettingsFiles& settings) {
  // Set before the settings are read, so a coordinate that nothing fills in stays kPositionUnset
  // and can be told from a stored one below.
  panel_.Positions() = WindowPositions{kPositionUnset, kPositionUnset, kPositionUnset,
                                       kPositionUnset, kMinProcessingWindowZoom};
  panel_.FormCreate(settings.Load, settings.Save);
  RefreshAll();
  // Done before show(), because changing the flags of a visible window hides it and shows it
  // again.
  SetHelpFrame(panel_.HelpFrame());
  if (panel_.CentrePanel()) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The screen's left and top are added because the primary screen need not start at 0, 0.
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
  } else {
    const WindowPositions& stored = panel_.Positions();
    // Each coordinate is judged by itself: one that is unset keeps the place the window has now.
    move(stored.Form1Left == kPositionUnset ? x() : stored.Form1Left,
         stored.Form1Top == kPositionUnset ? y() : stored.Form1Top);
  }
  show();
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  // A further close while the program is already ending is accepted, but stores nothing again.
  if (host_.Closing()) return;
  WindowPositions& positions = panel_.Positions();
  positions.Form1Left = x();
  positions.Form1Top = y();
  // Without a processing window its last known place and zoom stay in the positions.
  if (TForm2* window = host_.ProcessingWindow()) {
    positions.Form2Left = window->FrameRect().left();
    positions.Form2Top = window->FrameRect().top();
    positions.Form2Zoom = window->Zoom();
  }
  host_.BeginClosing();
  // The positions must be complete by now. A failure without a text ends the program without a
  // message.
  if (!panel_.FormClose() && !panel_.SettingsFailure().empty()) {
    // Said before the program ends; the user closes it anyway.
    QMessageBox box(QMessageBox::Warning, kProgramTitle,
                    QString::fromStdString(panel_.SettingsFailure()), QMessageBox::Ok, this);
    box.setObjectName("SettingsFailure");
    box.button(QMessageBox::Ok)->setText(Utf8("Trotzdem beenden"));
    box.exec();
  }
  // Asked for again rather than kept from above, since the message box ran an event loop in
  // between. quit() only ends the main loop once control is back there.
  if (TForm2* window = host_.ProcessingWindow()) window->hide();
  QCoreApplication::quit();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (TForm2* window = host_.ProcessingWindow()) window->PanelMoved();
}

// --- frame and help ---

void TForm1::UpdateWindowFlags() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  // The minimise button gives way to the help button: the frame offers one or the other.
  if (!helpFrame_) flags |= Qt::WindowMinimizeButtonHint;
  // Setting equal flags would still hide the window, so nothing is done without a change.
  if (flags == windowFlags()) return;
  const bool visible = isVisible();
  // Noted beforehand, as the window may lose its place when the new flags recreate it.
  const QPoint place = pos();
  setWindowFlags(flags);  // hides the window
  if (visible) {
    move(place);
    show();
  }
}

void TForm1::SetHelpFrame(bool withHelpButton) {
  // Stored first, because UpdateWindowFlags reads it.
  helpFrame_ = withHelpButton;
  UpdateWindowFlags();
  helpButton_->setVisible(withHelpButton);
  // Without the button the mode would go on with nothing in the window to show it.
  if (!withHelpButton && helpMode_) LeaveHelpMode();
}

QAbstractButton* TForm1::HelpButton() const { return helpButton_; }

void TForm1::EnterHelpMode() {
  // Entering twice would stack two override cursors, while leaving takes only one off.
  if (helpMode_) return;
  helpMode_ = true;
  helpButton_->setChecked(true);
  QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
  // Filters for the whole application, so a press is seen before any widget gets it, even on a
  // disabled control.
  qApp->installEventFilter(this);
}

void TForm1::LeaveHelpMode() {
  if (!helpMode_) return;
  helpMode_ = false;
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
  helpButton_->setChecked(false);
}

// Climbs from the innermost widget to the first one that is bound, for example from a radio button
// to its group box. Null for a label, a band or the bare form, which are not bound.
const void* TForm1::ControlAt(QWidget* widget) const {
  for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (auto it = controlOf_.find(w); it != controlOf_.end()) return it->second;
  }
  return nullptr;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (!helpMode_) return false;
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    LeaveHelpMode();
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;  // the window's own copy of the event
  // A press in another window ends the mode but still has its usual effect there, since false lets
  // the event through.
  if (widget->window() != this) {
    LeaveHelpMode();
    return false;
  }
  const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  // Left before help is requested, so the filter and the cursor are gone whatever the request
  // opens.
  LeaveHelpMode();
  // A press on the help button itself just ends the mode. Returning true keeps the press from the
  // widget, so the clicked control does not act and the help button does not switch the mode on
  // again.
  if (widget != helpButton_) panel_.HelpRequested(ControlAt(widget), {at.x(), at.y()});
  return true;
}

}  // namespace ord
