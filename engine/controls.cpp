// Controls: defaults, captions, items and the setters that keep values in range.

#include "engine/controls.h"

#include <algorithm>

namespace ord {

// Keeps the state of the panel's controls in one global object, Ctl, together with the German
// texts they offer. Apart from the button caption, a setter passes its value, limited first where
// the control has a range, to Store, which writes an atomic slot and calls a single hook only if
// the value really changed. Construction uses fallback screen sizes; Controls::Reset puts the
// defaults back and fits the size-dependent limits to the real screen. A choice control stores
// just an index, so the position of a text in its array is its meaning, and reordering a list
// changes what a stored index selects.
const char* const kValueDistributionItems[21] = {
    "Zufallszahlen aus n Werten, gleichverteilt (alle Elementegrößen nahezu gleich häufig)",
    "Zufallszahlen aus n Werten, dreiecksverteilt (überwiegend mittelgroße Elemente)",
    "Zufallszahlen aus n Werten, dreiecksverteilt invers (überwiegend kleine u. große Elemente)",
    "Zufallszahlen aus n Werten, halbdreiecksverteilt aufwärts (überwiegend große Elemente)",
    "Zufallszahlen aus n Werten, halbdreiecksverteilt abwärts (überwiegend kleine Elemente)",
    "Zufallszahlen aus n Werten, trapezverteilt (überwiegend mittelgroße Elemente)",
    "Zufallszahlen aus n Werten, trapezverteilt invers (nur kleine und große Elemente)",
    "Zufallszahlen aus n Werten, normalverteilt (überwiegend mittelgroße Elemente)",
    "Zufallszahlen aus n Werten, normalverteilt invers (überwiegend kleine und große Elemente)",
    "Zufallszahlen aus n Werten, halbnormalverteilt aufwärts (überwiegend große Elemente)",
    "Zufallszahlen aus n Werten, halbnormalverteilt abwärts (überwiegend kleine Elemente)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt (überwiegend kleine Elemente 1)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt (überwiegend kleine Elemente 2)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt (überwiegend kleine Elemente 3)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt invers (überwiegend große Elemente 1)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt invers (überwiegend große Elemente 2)",
    "Zufallszahlen aus n Werten, asymmetrisch verteilt invers (überwiegend große Elemente 3)",
    "n Werte, kubisch (Potenz) verteilt",
    "n Werte, kubisch (Wurzel) verteilt",
    "n natürliche Zahlen, ansteigend vermischt",
    "natürliche Zahlen (je einmal)",
};

// The index is the structure number, 0 to 18, which the benchmark also walks through by number.
// The explicit array size matters when editing: a text removed without lowering the 19 leaves a
// null pointer at the end.
const char* const kStructureItems[19] = {
    "unsortiert",
    "sortiert",
    "Zufallsteilmengen zufälliger Größe",
    "Inversteilmengen zufälliger Größe",
    "verschiedene Teilmengen zufälliger Größe",
    "mehrere gleichgroße, sortierte Teilmengen, nacheinander angeordnet",
    "mehrere gleichgroße, invers sortierte Teilmengen",
    "mehrere alternierend vermischte, sortierte Teilmengen",
    "Dreieck (Spitze oben)",
    "Dreieck (Spitze unten)",
    "2 vermischte \"halbe\" Dreiecksteilmengen",
    "2 alternierend vermischte Teilfolgen 1",
    "2 alternierend vermischte Teilfolgen 2",
    "mehrere vermischte Teilfolgen 1",
    "mehrere vermischte Teilfolgen 2",
    "Rhombus / Raute",
    "aufsteigend, kleinstes Element hinten",
    "aufsteigend, größtes Element vorn",
    "fast völlig (vor)sortiert",
};

// Index 0 means no pre-sorting, so the real procedures are 1 to 35. A new one belongs at the end,
// because one inserted in the middle shifts the number of each entry after it.
const char* const kPresortItems[36] = {
    "keine / ohne",
    "nach Größe (Bubblesort)",
    "nach Größe (Bubbles. invers)",
    "nach Größe (Circlesort)",
    "nach Größe (Cyclesort)",
    "nach Größe (Heapsort)",
    "nach Größe (Heapsort invers)",
    "nach Größe (Insertionsort)",
    "nach Größe (Insertions. inv.)",
    "nach Größe (Insertions. bidir.)",
    "nach Größe (Mergesort)",
    "nach Größe (Mergesort inv.)",
    "nach Größe (Merges. zufällig)",
    "nach Größe (Nat.Mergesort)",
    "nach Größe (Oet-/Bricksort)",
    "nach Größe (Partitsort)",
    "nach Größe (Quicksort)",
    "nach Größe (Quicksort inv.)",
    "nach Größe (Quicks. zufällig)",
    "nach Größe (Selectionsort)",
    "nach Größe (Selections. inv.)",
    "nach Größe (Shakersort)",
    "nach Größe (Shearsort)",
    "nach Größe (Shellsort)",
    "nach Größe (Smoothsort)",
    "binär (Radix Sort LSD)",
    "binär (Radix Sort MSD)",
    "Binärmischen",
    "Fisher-Yates-Mischen 1.1",
    "Fisher-Yates-Mischen 1.2",
    "Fisher-Yates-Mischen 2.1",
    "Fisher-Yates-Mischen 2.2",
    "perfekt/Faro außen inshuffle",
    "perfekt/Faro außen unshuffle",
    "perfekt/Faro innen inshuffle",
    "perfekt/Faro innen unshuffle",
};

const char* const kBlockSwapItems[16] = {
    "ex situ /out of place",
    "in situ simpel (langsam)",
    "i.s. simpel (langsamer)",
    "i.s.sim.(viel langsamer)",
    "i.s.s. (noch langsamer)",
    "i.s.s. (am langsamsten)",
    "i.s.s. Verschiebungen",
    "i.s.s. Vertauschungen",
    "i. situ je 3 Wendungen",
    "in situ nur 1 Schleife",
    "in situ Cycle leader",
    "in situ Gries-Mills",
    "in situ Jonglieren",
    "in situ Hybridrotation",
    "in situ Rechtsschieben",
    "in situ Grenztausch",
};

namespace {
// Null until a hook is set, and then changes are stored silently, which lets programs without a
// window use the same controls.
ControlChangedHook gControlChanged = nullptr;
const char* const kRadioGroup6Items[] = {"aufwärts", "Zufall"};
const char* const kRadioGroup8Items[] = {"Modus 1", "Modus 2"};
const char* const kRadioGroup1Items[] = {"weiß", "schwarz"};
const char* const kRadioGroup5Items[] = {"Startmenge", "Zielmenge"};
// The constructor picks index 2 as the start value, "dreifarbig (rot-gr.-bl.)"; reordering these
// texts would silently change that default.
const char* const kRadioGroup4Items[] = {"einfarbig", "zweifarbig (rot-blau)",
                                         "dreifarbig (rot-gr.-bl.)",
                                         "dreifarbig (Farbkreis)"};
const char* const kRadioGroup2Items[] = {"unsichtbar", "hintergrundaktiv"};
// Column and row defaults before a screen size is known.
constexpr int kFallbackWidth = 1920;
constexpr int kFallbackHeight = 1080;
constexpr int kBrakeMax = 9999;
// The largest 32-bit int, so with this limit only the lower bound 0 can clamp the loop count.
constexpr int kPresortLoopMax = 2147483647;
}  // namespace

void SetControlChangedHook(ControlChangedHook hook) { gControlChanged = hook; }
// Runs the hook synchronously on the calling thread. The hook receives only the control's address,
// not which property changed, so it has to read the state back from the control.
void NotifyControlChanged(const void* control) {
  if (gControlChanged) gControlChanged(control);
}

// Shared path of the setters for atomic properties. The new value is already in the slot when the
// hook runs, so the hook reads the new state, and a hook that sets the same value again causes no
// further call.
template <typename T, typename V>
static void Store(const void* owner, std::atomic<T>& slot, V value) {
  // Exchanging in one step yields the old value without a gap, so if two threads store the same
  // new value, only one of them sees a change and notifies. The comparison uses the value
  // converted to T, as it is stored. Relaxed order suffices for the slot itself but publishes no
  // other data to a reading thread.
  if (slot.exchange(static_cast<T>(value), std::memory_order_relaxed) != static_cast<T>(value))
    NotifyControlChanged(owner);
}

void CheckBoxControl::SetChecked(bool on) { Store(this, CheckedValue, on); }
void CheckBoxControl::SetEnabled(bool on) { Store(this, EnabledValue, on); }
// Each property notifies separately, so a reset that changes both the tick and the enabled state
// calls the hook twice.
void CheckBoxControl::Reset() {
  SetChecked(DefaultChecked);
  SetEnabled(DefaultEnabled);
}

void ThreeStateBoxControl::SetState(CheckState s) { Store(this, StateValue, s); }
void ThreeStateBoxControl::SetEnabled(bool on) { Store(this, EnabledValue, on); }
// There is no default per control here: the reset state is fixed as checked and disabled.
void ThreeStateBoxControl::Reset() {
  SetState(CheckState::Checked);
  SetEnabled(false);
}

// Out-of-range input is moved to the nearest limit rather than refused: with limits 2 and 1920,
// 5000 becomes 1920 and 0 becomes 2. The inner max keeps the upper bound from falling below Min,
// which std::clamp requires.
void SpinEditControl::SetValue(int v) {
  Store(this, ValueValue, std::clamp(v, Min, std::max(Min, Max())));
}
// A limit below Min is raised to Min. The current value is not adjusted here; it is clamped only
// by the next SetValue, so set the limit first and the value after it.
void SpinEditControl::SetMax(int max) { Store(this, MaxValue, std::max(max, Min)); }
void SpinEditControl::SetEnabled(bool on) { Store(this, EnabledValue, on); }
void SpinEditControl::Reset() {
  // The limit has to come back before the value: if the maximum had been lowered to 800, a default
  // of 1920 would otherwise be clamped to 800.
  SetMax(DefaultMax);
  SetValue(DefaultValue);
  SetEnabled(DefaultEnabled);
}

// The index is stored without a range check, so the caller has to pass one that fits the item
// list. ComboBox1 starts at -1, which is no position in its list.
void ChoiceControl::SetItemIndex(int index) { Store(this, IndexValue, index); }
void ChoiceControl::SetEnabled(bool on) { Store(this, EnabledValue, on); }
void ChoiceControl::Reset() {
  SetItemIndex(DefaultIndex);
  SetEnabled(DefaultEnabled);
}

void ButtonControl::SetEnabled(bool on) { Store(this, EnabledValue, on); }
// A std::string cannot live in a std::atomic, so the caption bypasses Store and does its own
// comparison to notify only on a real change. Unlike the atomic properties, it must not be written
// while another thread reads or writes it.
void ButtonControl::SetCaption(const std::string& caption) {
  if (CaptionValue == caption) return;
  CaptionValue = caption;
  NotifyControlChanged(this);
}
void ButtonControl::Reset() {
  SetCaption(DefaultCaption);
  SetEnabled(false);
}

// The numbers of a spin edit are minimum, maximum and start value, and a trailing false starts it
// disabled: SpinEdit5 runs from 1 to 1920 / 3 = 640, starts at 2 and is disabled.
Controls::Controls()
    : ComboBox3("Werteerzeugung für die Startmenge", kValueDistributionItems, 0),
      ComboBox2("Struktur der Startmenge", kStructureItems, 0),
      SpinEdit2("Spaltenanzahl", 2, kFallbackWidth, kFallbackWidth),
      SpinEdit3("Zeilenanzahl", 2, kFallbackHeight, kFallbackHeight),
      SpinEdit7("Anzahl n verschiedener Elemente", 1, kFallbackHeight, kFallbackHeight),
      CheckBox3("immer Fenstermodus", false),
      CheckBox12("Bildschirm ausnutzen"),
      CheckBox16("maximaler Wertebereich", false),
      CheckBox4("1. Startspiegelung (vor evtl. Vorsortierung)", false),
      CheckBox6("2. Startspiegelung (nach evtl. Vorsortierung)", false),
      CheckBox19("Zufallsgenerator initialisieren", true),
      CheckBox25("Formularklick", true),
      ComboBox4("Vorsortierung /-mischung", kPresortItems, 0),
      SpinEdit4("Anzahl der Vorsortierschleifen", 0, kPresortLoopMax, 1, false),
      SpinEdit6("ungefähre Größe der sortierten Teilmenge", 0, kFallbackWidth,
                kFallbackWidth / 2, false),
      SpinEdit5("Anzahl der Teilmengen", 1, kFallbackWidth / 3, 2, false),
      RadioGroup6("Teilmengenanordnung", kRadioGroup6Items, 0, false),
      ComboBox1("", CatalogueItems(), -1),
      RadioGroup7("Blocktauschalgorithmus", kBlockSwapItems, 0),
      CheckBox17("option. tauschen", false),
      CheckBox22("stabil vergleichen", true),
      Button2("Sortieren / Mischen"),
      SpinEdit1("Bremsfaktor", 0, kBrakeMax, 0),
      RadioGroup8("Simultane Sortierung", kRadioGroup8Items, 0),
      CheckBox20("lokal", false),
      CheckBox21("global", false),
      CheckBox23("schneller Blocktausch", false),
      CheckBox1("Endpiepton", false),
      CheckBox5("Schleifenanzahl anzeigen", true, false),
      CheckBox2("Stabilität anzeigen", true, false),
      CheckBox14("Anzahl Vergleiche, Verschiebungen und Vertauschungen anzeigen", true),
      CheckBox18("Threadsanzahl anzeigen", true),
      CheckBox11("Sortierdauer anzeigen", true),
      CheckBox24("richtiges Bewegen", false),
      CheckBox15("Vergleiche einfärben", false),
      RadioGroup1("Hintergrund", kRadioGroup1Items, 0),
      RadioGroup5("Farbgradient", kRadioGroup5Items, 0),
      RadioGroup4("Linienmenge", kRadioGroup4Items, 2),
      RadioGroup2("Laufzeitmauscursor", kRadioGroup2Items, 1),
      CheckBox13("Direkthilfe erlauben", false),
      CheckBox7("nach Prozeßabbruch sofortige Rückkehr hierher", false),
      CheckBox8("nach Prozeßende sofortige Rückkehr hierher", false),
      CheckBox10("Parametereingabe ", true),
      CheckBox9("Einstellungen automatisch speichern und laden", false) {}

// Setters notify as they go, so a hook called during the reset can see some controls already at
// their defaults and others still at old values.
void Controls::Reset(int screenWidth, int screenHeight) {
  for (ChoiceControl* c : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &RadioGroup1,
                           &RadioGroup2, &RadioGroup4, &RadioGroup5, &RadioGroup6,
                           &RadioGroup7, &RadioGroup8})
    c->Reset();
  for (CheckBoxControl* c :
       {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7,
        &CheckBox8, &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox13, &CheckBox14,
        &CheckBox15, &CheckBox16, &CheckBox17, &CheckBox18, &CheckBox19, &CheckBox20,
        &CheckBox21, &CheckBox22, &CheckBox23, &CheckBox24, &CheckBox25})
    c->Reset();
  CheckBox12.Reset();
  Button2.Reset();
  // Only these two spin edits use their own Reset, since their limits do not depend on the screen.
  // For the others it would bring back the fallback sizes 1920 and 1080.
  SpinEdit1.Reset();
  SpinEdit4.Reset();
  // The screen-dependent start values of a program start without settings file.
  SpinEdit2.SetMax(screenWidth);
  // Each limit is set before its value. Going from 1920 to 65535 columns in the other order would
  // clamp the new value to 1920.
  SpinEdit2.SetValue(screenWidth);
  SpinEdit3.SetMax(screenHeight);
  SpinEdit3.SetValue(screenHeight);
  SpinEdit7.SetMax(screenHeight);
  SpinEdit7.SetValue(screenHeight);
  SpinEdit6.SetMax(screenWidth);
  // Half the columns, rounded down: a width of 1366 gives 683.
  SpinEdit6.SetValue(screenWidth / 2);
  SpinEdit6.SetEnabled(false);
  // Integer division, so 1366 columns allow at most 455 subsets; for widths below 3 the result 0
  // is raised to the minimum 1 by SetMax.
  SpinEdit5.SetMax(screenWidth / 3);
  SpinEdit5.SetValue(2);
  SpinEdit5.SetEnabled(false);
}

// Constructed during static initialisation, which also calls CatalogueItems(). Initialisers in
// other source files have no guaranteed order relative to this one, so they must not rely on Ctl
// being ready.
Controls Ctl;

}  // namespace ord
