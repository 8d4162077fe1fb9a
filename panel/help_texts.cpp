// The help texts of the control panel and the order in which the numbers are attached.

#include "panel/help_texts.h"

#include "engine/controls.h"

namespace ord {

namespace {

// Numbered 0..21; 10 (the advice on mixing) is attached to the catalogue list and then
// replaced there by 17, so no control shows it.
const std::string kHelpTexts[kHelpTextCount] = {
    /*  0 */ "Keine Hilfe vorhanden.",
    /*  1 */ "Für das Vormischen empfiehlt es sich, mit einer geordneten Startmenge (nicht unsortiert) oder mit „Anzahl n verschiedener Elemente“=1 zu beginnen.",
    /*  2 */ "Die Spaltenanzahl entspricht der Anzahl der zu sortierenden bzw. zu vermischenden Elemente.",
    /*  3 */ "Die Geschwindigkeit der Verarbeitung kann auch während der Verarbeitung mit Eingabe von „+“ (halbiert die Bremse) und „-“ (verdoppelt die Bremse) verändert werden.",
    /*  4 */ "Hierbei ist nicht gemeint, daß das Programm ggf. stehenbleibt, sondern die Stabilität im Sinne des Sortierens.",
    /*  5 */ "Die Umschaltung dieser Option ist auch während der Verarbeitung mit Eingabe von „V“ bzw. „v“ möglich. Verlangsamt die Darstellung und mithin die Verarbeitung.",
    /*  6 */ "Das Erlauben der Direkthilfe (?-Schaltfläche rechts oben auf diesem Bedienformular) verhindert die _-Schaltfläche (zum Minimieren des Programmes). Deshalb erfolgt die Formularumschaltung beim Bedienen dieser Checkbox.",
    /*  7 */ "„sofort“ bedeutet, daß nicht mehr auf das Verarbeitungsformular geklickt werden muß, um die nächste Startmenge anzuzeigen - wenn es vorher keine Ausgaben gibt.",
    /*  8 */ "Ohne Parametereingabe werden die betreffenden Sortieralgorithmen mit den voreingestellten Standardparametern gestartet.",
    /*  9 */ "Läßt das Programm beim nächsten Start mit den Optionen und der Startmenge erscheinen, die es vor dem letzten Ende hatte. Die Optionen werden möglichst bei der Programmdatei gespeichert; falls dort nicht möglich, dann im Verzeichnis „Anwendungsdaten“.",
    /* 10 */ "Für das Mischen ist es ratsam, mit einer geordneten Startmenge (nicht unsortiert) oder mit „Anzahl n verschiedener Elemente“=1 zu beginnen.",
    /* 11 */ "Der Modus 2 kann die wahrnehmbare Gleichzeitigkeit der Teilaufgaben erhöhen, aber auch zum Programmstillstand führen.",
    /* 12 */ "Die Elemente werden nur dann getauscht, wenn sie ungleich (groß) sind. Das erhöht die Stabilität instabiler Sortieralgorithmen.",
    /* 13 */ "Ist nur für die Sortieralgorithmen freigeschaltet, die Blocktauschalgorithmen benutzen. Wirkt sich ggf. stark auf die Sortierdauer/ -geschwindigkeit aus.",
    /* 14 */ "Falls ausgeschaltet, startet das Programm immer mit den gleichen Zufallszahlen.",
    /* 15 */ "Die Stabilisierung erfolgt nach den einzelnen Sortierschritten bzw. bei den einzelnen sortierten Teilmengen.",
    /* 16 */ "Die Stabilisierung erfolgt nach der Komplettsortierung für die Gesamtmenge.",
    /* 17 */ "Bedingt stabil als Eigenschaft mancher Sortieralgorithmen bedeutet dann Stabilität, wenn die Checkbox \"stabil vergleichen\" markiert ist.",
    /* 18 */ "Bei den Vergleichsoperationen „<=“ und „>=“ für die Sortierschlüssel werden zusätzlich auch noch die Startpositionen der Sortierelemente verglichen.",
    /* 19 */ "Gleichgroße Blöcke werden unabhängig vom gewählten Blocktauschalgorithmus immer auf dem schnellsten Wege getauscht.",
    /* 20 */ "Richtige Anzeige von Verschiebungen und Vertauschungen mittels „Leerlinien“. Umschaltung mit Eingabe „B“ bzw. „b“ auch während der Verarbeitung möglich. Verlangsamt die Darstellung und mithin die Verarbeitung.",
    /* 21 */ "Erlaubt das Erzeugen je einer neuen Startmenge mit jedem Mausklick auf das Verarbeitungsformular.",
};

}  // namespace

// Accepts any int, because a number outside the table falls back to row 0 instead of being an
// error. HelpText(21) gives the last row, while HelpText(22) and HelpText(-1) give "Keine Hilfe
// vorhanden.". The result refers to the constant table, so a caller may keep the reference without
// copying the text.
const std::string& HelpText(int number) {
  // The range is tested before the table is indexed; 0 may fail the test because the fallback is
  // row 0 anyway. kHelpTextCount is also the declared size of the table: a new text needs the
  // constant raised with it, and a constant raised without a text leaves an empty string as the
  // last row.
  return number >= 1 && number < kHelpTextCount ? kHelpTexts[number] : kHelpTexts[0];
}

// The row order is part of the result: PanelState::AttachHelpNumbers walks the list from front to
// back and assigns into a map, so the last row of a control wins. Moving the row {ComboBox1, 17}
// above {ComboBox1, 10} would bring text 10 onto the catalogue list. Two controls may share a
// number, as CheckBox7 and CheckBox8 do.
const std::vector<std::pair<const void*, int>>& HelpNumberAssignments() {
  // Built on the first call and kept from then on. The rows hold addresses of the records inside
  // Ctl, so a lookup must use the address of the same record; a copy of a control would not be
  // found.
  static const std::vector<std::pair<const void*, int>> assignments = {
      {&Ctl.ComboBox4, 1},
      {&Ctl.SpinEdit2, 2},
      {&Ctl.SpinEdit1, 3},
      {&Ctl.CheckBox2, 4},
      {&Ctl.CheckBox15, 5},
      {&Ctl.CheckBox13, 6},
      {&Ctl.CheckBox7, 7},
      {&Ctl.CheckBox8, 7},
      {&Ctl.CheckBox10, 8},
      {&Ctl.CheckBox9, 9},
      {&Ctl.ComboBox1, 10},
      {&Ctl.RadioGroup8, 11},
      {&Ctl.CheckBox17, 12},
      {&Ctl.RadioGroup7, 13},
      {&Ctl.CheckBox19, 14},
      {&Ctl.CheckBox20, 15},
      {&Ctl.CheckBox21, 16},
      {&Ctl.ComboBox1, 17},
      {&Ctl.CheckBox22, 18},
      {&Ctl.CheckBox23, 19},
      {&Ctl.CheckBox24, 20},
      {&Ctl.CheckBox25, 21},
  };
  // The list is static, so the reference stays valid after the call and can be used directly in a
  // range loop.
  return assignments;
}

}  // namespace ord
