// The settings file: one table of keys, loaded and saved by loops over it.

#include "panel/settings_file.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/types.h"
#include "panel/ini_file.h"

namespace ord {

namespace {

// FormatSetting and ApplySetting each switch over these kinds, so a new kind needs a case in both.
// The kind, not the target's type, picks the treatment: SpinMax and SpinValue both point to a
// SpinEditControl, ItemIndex and Catalogue both to a ChoiceControl, and differ only in what is
// read, written or accepted.
enum class SettingKind {
  Checked,    // a check box's state, "1"/"0"
  Flag,       // a program flag, "1"/"0"
  SharedFlag, // a program flag that other threads read, "1"/"0"
  ItemIndex,  // a radio group or drop-down list: 0..Count-1
  Catalogue,  // ComboBox1: 0..Count-1, or -1 for no selection
  SpinMax,    // a spin edit's maximum (set without touching the value)
  SpinValue,  // a spin edit's value (the control clamps it)
  Integer,    // an integer parameter
  Real,       // a real parameter, with the user's decimal separator
  Position,   // a window position
  Zoom,       // the processing window's zoom factor, 1..8
};

using SettingTarget = std::variant<CheckBoxControl*, bool*, std::atomic<bool>*, ChoiceControl*,
                                   SpinEditControl*, int*, double*, int WindowPositions::*>;

// One stored key. Target must hold the alternative that Kind expects, such as bool* for Flag or
// int* for Integer, because the compiler accepts any pairing and Target<T> checks it only at run
// time. The row owns nothing: it points to program state, or, for positions, names a member of the
// WindowPositions that the caller passes in.
struct SettingRow {
  const char* Key;  // as written; read without regard to case
  SettingKind Kind;
  SettingTarget Target;
};

// The keys in the order in which they are read and written. Spin edits with a maximum
// key come maximum first, so that the value is clamped into the stored range.
const SettingRow kSettingRows[] = {
    {"CheckBox1.Checked", SettingKind::Checked, &Ctl.CheckBox1},
    {"CheckBox2.Checked", SettingKind::Checked, &Ctl.CheckBox2},
    {"CheckBox3.Checked", SettingKind::Checked, &Ctl.CheckBox3},
    {"CheckBox4.Checked", SettingKind::Checked, &Ctl.CheckBox4},
    {"CheckBox5.Checked", SettingKind::Checked, &Ctl.CheckBox5},
    {"CheckBox6.Checked", SettingKind::Checked, &Ctl.CheckBox6},
    {"CheckBox7.Checked", SettingKind::Checked, &Ctl.CheckBox7},
    {"CheckBox8.Checked", SettingKind::Checked, &Ctl.CheckBox8},
    {"CheckBox10.Checked", SettingKind::Checked, &Ctl.CheckBox10},
    {"CheckBox11.Checked", SettingKind::Checked, &Ctl.CheckBox11},
    {"CheckBox13.Checked", SettingKind::Checked, &Ctl.CheckBox13},
    {"CheckBox14.Checked", SettingKind::Checked, &Ctl.CheckBox14},
    {"CheckBox15.Checked", SettingKind::Checked, &Ctl.CheckBox15},
    {"CheckBox16.Checked", SettingKind::Checked, &Ctl.CheckBox16},
    {"CheckBox17.Checked", SettingKind::Checked, &Ctl.CheckBox17},
    {"CheckBox18.Checked", SettingKind::Checked, &Ctl.CheckBox18},
    {"CheckBox19.Checked", SettingKind::Checked, &Ctl.CheckBox19},
    {"CheckBox20.Checked", SettingKind::Checked, &Ctl.CheckBox20},
    {"CheckBox21.Checked", SettingKind::Checked, &Ctl.CheckBox21},
    {"CheckBox22.Checked", SettingKind::Checked, &Ctl.CheckBox22},
    {"CheckBox23.Checked", SettingKind::Checked, &Ctl.CheckBox23},
    {"CheckBox24.Checked", SettingKind::Checked, &Ctl.CheckBox24},
    {"CheckBox25.Checked", SettingKind::Checked, &Ctl.CheckBox25},
    {"showagain_blackbars", SettingKind::Flag, &ShowAgainBlackBars},
    {"showagain_zweierpotenz", SettingKind::Flag, &ShowAgainPowerOfTwo},
    {"maximaler_Wertebereich", SettingKind::SharedFlag, &MaxRangePreference},
    {"ComboBox1.Itemindex", SettingKind::Catalogue, &Ctl.ComboBox1},
    {"ComboBox2.Itemindex", SettingKind::ItemIndex, &Ctl.ComboBox2},
    {"ComboBox3.Itemindex", SettingKind::ItemIndex, &Ctl.ComboBox3},
    {"ComboBox4.Itemindex", SettingKind::ItemIndex, &Ctl.ComboBox4},
    {"RadioGroup1.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup1},
    {"RadioGroup2.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup2},
    {"RadioGroup4.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup4},
    {"RadioGroup5.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup5},
    {"RadioGroup6.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup6},
    {"RadioGroup7.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup7},
    {"RadioGroup8.Itemindex", SettingKind::ItemIndex, &Ctl.RadioGroup8},
    {"SpinEdit1.Value", SettingKind::SpinValue, &Ctl.SpinEdit1},
    {"SpinEdit2.MaxValue", SettingKind::SpinMax, &Ctl.SpinEdit2},
    {"SpinEdit2.Value", SettingKind::SpinValue, &Ctl.SpinEdit2},
    {"SpinEdit3.MaxValue", SettingKind::SpinMax, &Ctl.SpinEdit3},
    {"SpinEdit3.Value", SettingKind::SpinValue, &Ctl.SpinEdit3},
    {"SpinEdit4.Value", SettingKind::SpinValue, &Ctl.SpinEdit4},
    {"SpinEdit5.MaxValue", SettingKind::SpinMax, &Ctl.SpinEdit5},
    {"SpinEdit5.Value", SettingKind::SpinValue, &Ctl.SpinEdit5},
    {"SpinEdit6.MaxValue", SettingKind::SpinMax, &Ctl.SpinEdit6},
    {"SpinEdit6.Value", SettingKind::SpinValue, &Ctl.SpinEdit6},
    {"SpinEdit7.MaxValue", SettingKind::SpinMax, &Ctl.SpinEdit7},
    {"SpinEdit7.Value", SettingKind::SpinValue, &Ctl.SpinEdit7},
    {"Form1.left", SettingKind::Position, &WindowPositions::Form1Left},
    {"Form1.top", SettingKind::Position, &WindowPositions::Form1Top},
    {"Form2.left", SettingKind::Position, &WindowPositions::Form2Left},
    {"Form2.top", SettingKind::Position, &WindowPositions::Form2Top},
    {"Form2.zoom", SettingKind::Zoom, &WindowPositions::Form2Zoom},
    {"Param_heapnsort", SettingKind::Integer, &params::HeapNSort},
    {"Param_heapfsort", SettingKind::Integer, &params::HeapFSort},
    {"lenW", SettingKind::Integer, &params::ExtraMemorySize},
    {"NUMBER", SettingKind::Integer, &params::CyclicShiftCount},
    {"Param_pardo", SettingKind::Integer, &params::BlockSizeParameter},
    {"pivotbuffersize", SettingKind::Integer, &params::PivotBufferSize},
    {"Param_shearsort", SettingKind::Integer, &params::Shearsort},
    {"ratio", SettingKind::Integer, &params::Ratio},
    {"Param_pe_sort", SettingKind::Real, &params::PeSortGrowth},
    {"Param_sps_sort", SettingKind::Real, &params::SpsSortGrowth},
    {"smallsegmentsizecb", SettingKind::Integer, &params::SmallSegmentSizeCb},
    {"smallsegmentsizetb", SettingKind::Integer, &params::SmallSegmentSizeTb},
};

// Every spin edit with a maximum key counts columns or rows, which are 16-bit: a larger
// stored maximum would let ColumnCount wrap.
constexpr int kLargestStoredMaximum = kMaxElements;
// RandomInt's range for the two numbers of the probe file's name.
constexpr std::int64_t kProbeNameRange = 2147483647;
constexpr const char* kProbeSection = "Test";
constexpr const char* kProgramFolderName = "ordnarium";
constexpr const char* kSettingsExtension = ".ini";

// The row's target of type T; the kinds and targets of the table belong together.
template <typename T>
T Target(const SettingRow& row) {
  // get_if yields null when the variant holds another alternative, so T has to be spelled exactly
  // as in SettingTarget.
  const T* target = std::get_if<T>(&row.Target);
  assert(target != nullptr && "a setting row's kind does not fit its target");
  return *target;
}

// A decimal integer (an optional sign, digits, nothing else) within int's range.
std::optional<int> ParseInteger(std::string_view text) {
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first: "+12"
  // is read as 12.
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading must end exactly at the end of the text. "12abc" stops after the 2 and is refused, "
  // 12" fails at the blank, and "2147483648" is reported as out of range instead of wrapping.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Any readable integer other than 0 is true.
std::optional<bool> ParseBoolean(std::string_view text) {
  // Accepts more than FormatSetting writes: "2" and "-1" count as true and are saved as "1" the
  // next time, while words such as "yes" give no value.
  const std::optional<int> value = ParseInteger(text);
  if (!value) return std::nullopt;
  return *value != 0;
}

// A finite decimal fraction written with the user's decimal separator; a point is read
// as well, so a file written under another number format still loads.
std::optional<double> ParseReal(std::string_view text, char decimalSeparator) {
  std::string normal(text);
  // std::from_chars knows only the point, whatever the locale. With a comma as separator "2,5"
  // becomes "2.5". Grouped digits are not understood: "1.234,5" becomes "1.234.5", reading stops
  // at the second point and the value is refused.
  std::replace(normal.begin(), normal.end(), decimalSeparator, '.');
  std::string_view digits = normal;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The isfinite test is needed because std::from_chars also reads "inf" and "nan" without an
  // error.
  if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The shortest text that reads back as the same value ("2" for 2.0).
std::string FormatReal(double value, char decimalSeparator) {
  // 64 characters are ample for the shortest form of a double, exponent included. If the
  // conversion did fail, the text would be empty, which ParseReal refuses.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc{} ? end : buffer);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

// The row's current value as the file holds it.
std::string FormatSetting(const SettingRow& row, const WindowPositions& positions,
                          char decimalSeparator) {
  // The counterpart of ParseBoolean; all three on/off kinds are written through it.
  auto boolean = [](bool on) { return std::string(on ? "1" : "0"); };
  switch (row.Kind) {
    case SettingKind::Checked:
      return boolean(Target<CheckBoxControl*>(row)->Checked());
    case SettingKind::Flag:
      return boolean(*Target<bool*>(row));
    case SettingKind::SharedFlag:
      return boolean(Target<std::atomic<bool>*>(row)->load());
    case SettingKind::ItemIndex:
    case SettingKind::Catalogue:
      return std::to_string(Target<ChoiceControl*>(row)->ItemIndex());
    case SettingKind::SpinMax:
      return std::to_string(Target<SpinEditControl*>(row)->Max());
    case SettingKind::SpinValue:
      return std::to_string(Target<SpinEditControl*>(row)->Value());
    case SettingKind::Integer:
      return std::to_string(*Target<int*>(row));
    case SettingKind::Real:
      return FormatReal(*Target<double*>(row), decimalSeparator);
    // Position and zoom come from the caller's struct, not from a window, so the caller has to
    // bring the struct up to date before saving. kPositionUnset is written as "-2147483648", which
    // still fits int and therefore reads back as unset.
    case SettingKind::Position:
    case SettingKind::Zoom:
      return std::to_string(positions.*Target<int WindowPositions::*>(row));
  }
  return {};
}

// Sets the row's target from text; an unreadable value or an index out of range leaves
// the target as it is. Returns what became of a value that was not taken as written
// ("SpinEdit2.Value=abc: not a number, 256 kept"), empty when it was.
std::string ApplySetting(const SettingRow& row, std::string_view text, WindowPositions& positions,
                         char decimalSeparator) {
  const std::string written = std::string(row.Key) + "=" + std::string(text);
  // Builds the note for a refused value. It formats the row's present value, so it must be called
  // before the target is changed; each case below tests the text first and sets afterwards.
  const auto kept = [&](const std::string& why) {
    return written + ": " + why + ", " + FormatSetting(row, positions, decimalSeparator) + " kept";
  };
  // Shared by the three on/off kinds: the caller supplies only the way to store the bool, and the
  // setter does not run when the text is unreadable.
  const auto boolean = [&](auto set) {
    const auto on = ParseBoolean(text);
    if (!on) return kept("not a number");
    set(*on);
    return std::string();
  };
  switch (row.Kind) {
    case SettingKind::Checked:
      return boolean([&](bool on) { Target<CheckBoxControl*>(row)->SetChecked(on); });
    case SettingKind::Flag:
      return boolean([&](bool on) { *Target<bool*>(row) = on; });
    case SettingKind::SharedFlag:
      return boolean([&](bool on) { Target<std::atomic<bool>*>(row)->store(on); });
    case SettingKind::ItemIndex:
    case SettingKind::Catalogue: {
      ChoiceControl* choice = Target<ChoiceControl*>(row);
      // Only the catalogue may be without a selection, so -1 is valid there and refused for the
      // other lists.
      const int lowest = row.Kind == SettingKind::Catalogue ? -1 : 0;
      const auto index = ParseInteger(text);
      if (!index) return kept("not a number");
      // Checked against the entries the control has now, so the lists must be filled before
      // loading. With 5 entries 0..4 pass; with none, every index is refused except the
      // catalogue's -1.
      if (*index < lowest || *index >= choice->Count())
        return kept("outside " + std::to_string(lowest) + ".." + std::to_string(choice->Count() - 1));
      choice->SetItemIndex(*index);
      return {};
    }
    case SettingKind::SpinMax: {
      const auto max = ParseInteger(text);
      if (!max) return kept("not a number");
      SpinEditControl* spin = Target<SpinEditControl*>(row);
      spin->SetMax(std::min(*max, kLargestStoredMaximum));
      // Compares with the number in the file, not with the already limited one, so a cut by
      // kLargestStoredMaximum and an adjustment by the control are both reported.
      if (spin->Max() != *max) return written + ": " + std::to_string(spin->Max()) + " taken";
      return {};
    }
    case SettingKind::SpinValue: {
      const auto value = ParseInteger(text);
      if (!value) return kept("not a number");
      SpinEditControl* spin = Target<SpinEditControl*>(row);
      spin->SetValue(*value);
      // Reading the value back shows whether the control clamped it: 300 in a control that ends at
      // 256 gives the note "SpinEdit2.Value=300: 256 taken". The maximum from the file must
      // already be set, or a valid value could be clamped to the old one.
      if (spin->Value() != *value) return written + ": " + std::to_string(spin->Value()) + " taken";
      return {};
    }
    // "NUMBER" passes through here like the other integer parameters, but LoadSettings replaces it
    // after the loop.
    case SettingKind::Integer: {
      const auto value = ParseInteger(text);
      if (!value) return kept("not a number");
      *Target<int*>(row) = *value;
      return {};
    }
    case SettingKind::Real: {
      const auto value = ParseReal(text, decimalSeparator);
      if (!value) return kept("not a number");
      *Target<double*>(row) = *value;
      return {};
    }
    case SettingKind::Position: {
      const auto value = ParseInteger(text);
      if (!value) return kept("not a number");
      // Changes only the caller's struct; moving the window is left to the caller.
      positions.*Target<int WindowPositions::*>(row) = *value;
      return {};
    }
    case SettingKind::Zoom: {
      const auto value = ParseInteger(text);
      if (!value) return kept("not a number");
      // Refused rather than clamped, unlike a spin edit's value: "Form2.zoom=9" with a current
      // zoom of 1 gives "outside 1..8, 1 kept".
      if (*value < kMinProcessingWindowZoom || *value > kMaxProcessingWindowZoom)
        return kept("outside " + std::to_string(kMinProcessingWindowZoom) + ".." +
                    std::to_string(kMaxProcessingWindowZoom));
      positions.*Target<int WindowPositions::*>(row) = *value;
      return {};
    }
  }
  return {};
}

// Replaces the last extension or adds one: both "sort.exe" and "sort" become "sort.ini". The path
// is taken by value, so the caller's stays unchanged.
std::filesystem::path WithSettingsExtension(std::filesystem::path path) {
  return path.replace_extension(kSettingsExtension);
}

}  // namespace

// Finds out by really creating and deleting a file, which also covers a read-only disk. Each call
// draws two numbers and so advances the random generator even when the folder turns out not to be
// writable.
bool FolderWritable(const std::filesystem::path& folder) {
  const std::string first = std::to_string(RandomInt(kProbeNameRange));
  const std::string second = std::to_string(RandomInt(kProbeNameRange));
  // A program path without a folder part has an empty parent, which here means the current folder.
  IniFile probe((folder.empty() ? std::filesystem::path(".") : folder) / (first + "." + second));
  probe.Write(kProbeSection, "Test", "0");
  const bool written = probe.Save();
  std::error_code error;
  // Tried even when saving failed, so that a partly written probe goes too.
  // std::filesystem::remove returns false for a file that was not there, so success needs both the
  // writing and the deleting.
  const bool removed = std::filesystem::remove(probe.Path(), error) && !error;
  return written && removed;
}

std::filesystem::path ConfigFolderSettingsPath(const std::filesystem::path& programPath) {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // An empty or relative XDG_CONFIG_HOME counts as not set, and HOME is tried next.
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute())
    base = xdg;
  else if (home != nullptr && *home != '\0')
    base = std::filesystem::path(home) / ".config";
  else
    return WithSettingsExtension(programPath);
  // With HOME=/home/me and the program /opt/tools/sort this gives
  // /home/me/.config/ordnarium/sort.ini. The folder need not exist yet; SaveSettings creates it.
  return base / kProgramFolderName / WithSettingsExtension(programPath.filename());
}

// Does the whole search, probe included, and drops the path to read from. A caller that needs both
// paths should call LocateSettingsFiles once, not both functions.
std::filesystem::path LocateSettingsFile(const std::filesystem::path& programPath) {
  return LocateSettingsFiles(programPath).Save;
}

SettingsFiles LocateSettingsFiles(const std::filesystem::path& programPath) {
  const std::filesystem::path beside = WithSettingsExtension(programPath);
  // A writable program folder decides at once: a settings file in the configuration folder is then
  // not even looked at.
  if (FolderWritable(programPath.parent_path())) return {beside, beside};
  const std::filesystem::path config = ConfigFolderSettingsPath(programPath);
  std::error_code error;
  // The two paths are equal when neither environment variable gave a folder. Without a file beside
  // the program there is nothing older to take over, so reading and writing both use the
  // configuration folder, whether or not a file exists there.
  if (config == beside || !std::filesystem::is_regular_file(beside, error)) return {config, config};
  // The settings of the last session are in the newer of the two files.
  if (std::filesystem::is_regular_file(config, error)) {
    const auto besideTime = std::filesystem::last_write_time(beside, error);
    const auto configTime = std::filesystem::last_write_time(config, error);
    // When both times can be read, a tie goes to the configuration folder; the file beside the
    // program wins only if it is strictly newer.
    if (!error && configTime >= besideTime) return {config, config};
  }
  // Reads the old file once more and saves to the configuration folder. The file saved there is
  // then the newer one, so the next start reads it.
  return {beside, config};
}

// The file is read in full before any target is touched, so a failed load changes nothing. After
// that each key stands alone: a refused value adds a note and the loop goes on, and the result is
// still true. The shift count is set after the loop because a stored "NUMBER" would otherwise
// overwrite it; 9 columns give 4.
bool LoadSettings(const std::filesystem::path& path, WindowPositions& positions,
                  std::vector<std::string>* skipped, std::vector<std::string>* changed) {
  IniFile file(path);
  if (!file.Load(skipped)) return false;
  const char separator = CurrentHost().UserNumberFormat().DecimalSeparator;
  for (const SettingRow& row : kSettingRows) {
    if (const auto text = file.Read(kSettingsSection, row.Key)) {
      std::string note = ApplySetting(row, *text, positions, separator);
      if (changed && !note.empty()) changed->push_back(std::move(note));
    }
  }
  // The cyclic-shift count always starts from the column count.
  params::CyclicShiftCount = ColumnCount() / 2;
  return true;
}

bool SaveSettings(const std::filesystem::path& path, const WindowPositions& positions,
                  std::error_code* error) {
  IniFile file(path);
  // Brings in the existing content so that keys outside the table survive the rewriting. The
  // result is ignored because a first save finds no file.
  file.Load();
  const char separator = CurrentHost().UserNumberFormat().DecimalSeparator;
  for (const SettingRow& row : kSettingRows)
    file.Write(kSettingsSection, row.Key, FormatSetting(row, positions, separator));
  // For a linked settings file the folder that must exist is that of the link's target. A bare
  // file name has no folder part, and nothing is created then.
  const std::filesystem::path folder = ResolveSymlinks(path).parent_path();
  if (!folder.empty()) {
    // A folder that cannot be made names its own reason (no permission, a read-only
    // disk), not the writing's "no such folder".
    std::error_code made;
    // A folder that already exists is not an error here, so this can run at every save.
    std::filesystem::create_directories(folder, made);
    if (made) {
      if (error) *error = made;
      return false;
    }
  }
  return file.Save(error);
}

bool DeleteSettings(const std::filesystem::path& path, std::error_code* error) {
  std::error_code code;
  // A missing file sets no error code, so deleting twice succeeds. For a symbolic link the link
  // itself is removed, not the file it points to.
  std::filesystem::remove(path, code);
  // Looks again whether something is left at the path, without following links, so a dangling link
  // counts as present. The lookup may itself set a code for "not found", which is the wanted
  // outcome and is cleared. If the entry is still there without any error, file_exists becomes the
  // reason; an error from the removal is kept as it is.
  if (!code && std::filesystem::symlink_status(path, code).type() == std::filesystem::file_type::not_found)
    code.clear();
  else if (!code)
    code = std::make_error_code(std::errc::file_exists);
  if (error) *error = code;
  return !code;
}

std::string SettingsFailureMessage(const std::filesystem::path& path, std::error_code error,
                                   bool saving) {
  std::string reason;
  // Only the number is compared, not the category, so the code must carry errno values, as the
  // file system calls on POSIX systems deliver. Other codes, such as the file_exists from
  // DeleteSettings, reach the default branch and show the system's own text; a code of 0 gives the
  // unknown reason.
  switch (error.value()) {
    case ENOSPC: reason = "Auf dem Datenträger ist kein Platz mehr frei."; break;
    case EDQUOT: reason = "Das Speicherkontingent ist erschöpft."; break;
    case EACCES:
    case EPERM: reason = "Die Berechtigung zum Schreiben fehlt."; break;
    case EROFS: reason = "Das Dateisystem ist schreibgeschützt."; break;
    case ENOENT:
    case ENOTDIR: reason = "Der Ordner der Datei ist nicht vorhanden."; break;
    case EISDIR: reason = "An ihrer Stelle steht ein Ordner."; break;
    case EIO: reason = "Beim Schreiben trat ein Ein-/Ausgabefehler auf."; break;
    default:
      reason = error ? "Systemmeldung: " + error.message() : "Der Grund ist unbekannt.";
      break;
  }
  return std::string("Die Einstellungen konnten nicht ") +
         (saving ? "gespeichert werden.\n\nDatei: " : "gelöscht werden.\n\nDatei: ") +
         path.string() + "\nGrund: " + reason;
}

}  // namespace ord
