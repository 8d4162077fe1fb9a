// The settings file: round trip of every key, tolerant loading of broken files, the
// decimal separator, the atomic write and where the file is placed.

#include "panel/settings_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "panel/ini_file.h"
#include "tests/test_support.h"

namespace ord {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// A stored value of the program, named by its settings key: how to read it as the file
// would hold it, and how to move it away from its start value.
struct Field {
  std::string Key;
  // Returning text for every kind of value lets flags, indices, numbers and positions be compared
  // in one map.
  std::function<std::string()> Get;
  // Must lead to a value other than the one after a reset; the round trip test checks this for
  // every field.
  std::function<void()> Change;
};

std::string Bool(bool on) { return on ? "1" : "0"; }

// Writes with a point whatever the host's number format is, and with the stream's default of six
// significant digits: 2.75 stays "2.75" and 2.0 becomes "2".
std::string Real(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Every key of section "options" in the order it is read and written.
std::vector<Field> AllFields(WindowPositions& positions) {
  // The accessors refer to the live controls, the parameters and the caller's positions, so the
  // positions have to outlive the returned list. The order of the entries matters twice: it is
  // compared with the order of keys in the written file, and the Change functions are run in it.
  std::vector<Field> f;
  // The inner lambdas outlive this helper, but they capture a reference parameter, which binds
  // them to the control itself and not to the helper's ended call.
  auto check = [&](const char* key, CheckBoxControl& box) {
    f.push_back({key, [&box] { return Bool(box.Checked()); },
                 [&box] { box.SetChecked(!box.DefaultChecked); }});
  };
  auto flag = [&](const char* key, bool& on) {
    f.push_back({key, [&on] { return Bool(on); }, [&on] { on = !on; }});
  };
  // A std::atomic<bool> cannot bind to bool&, which is why this flag needs a helper of its own
  // with the same body.
  auto sharedFlag = [&](const char* key, std::atomic<bool>& on) {
    f.push_back({key, [&on] { return Bool(on); }, [&on] { on = !on; }});
  };
  // The index given must exist in the control and differ from its index after a reset.
  auto choice = [&](const char* key, ChoiceControl& c, int index) {
    f.push_back({key, [&c] { return std::to_string(c.ItemIndex()); },
                 [&c, index] { c.SetItemIndex(index); }});
  };
  auto spinMax = [&](const char* key, SpinEditControl& s, int max) {
    f.push_back({key, [&s] { return std::to_string(s.Max()); }, [&s, max] { s.SetMax(max); }});
  };
  auto spinValue = [&](const char* key, SpinEditControl& s, int value) {
    f.push_back({key, [&s] { return std::to_string(s.Value()); },
                 [&s, value] { s.SetValue(value); }});
  };
  auto integer = [&](const char* key, int& p, int value) {
    f.push_back({key, [&p] { return std::to_string(p); }, [&p, value] { p = value; }});
  };
  auto real = [&](const char* key, double& p, double value) {
    f.push_back({key, [&p] { return Real(p); }, [&p, value] { p = value; }});
  };
  // Takes a member pointer, so that one helper serves all fields of the positions object.
  auto position = [&](const char* key, int WindowPositions::*m, int value) {
    f.push_back({key, [&positions, m] { return std::to_string(positions.*m); },
                 [&positions, m, value] { positions.*m = value; }});
  };
  check("CheckBox1.Checked", Ctl.CheckBox1);
  check("CheckBox2.Checked", Ctl.CheckBox2);
  check("CheckBox3.Checked", Ctl.CheckBox3);
  check("CheckBox4.Checked", Ctl.CheckBox4);
  check("CheckBox5.Checked", Ctl.CheckBox5);
  check("CheckBox6.Checked", Ctl.CheckBox6);
  check("CheckBox7.Checked", Ctl.CheckBox7);
  check("CheckBox8.Checked", Ctl.CheckBox8);
  // The numbering has gaps, with no 9 and no 12. A new check box belongs at the place where the
  // file has it, since the key order is compared exactly.
  check("CheckBox10.Checked", Ctl.CheckBox10);
  check("CheckBox11.Checked", Ctl.CheckBox11);
  check("CheckBox13.Checked", Ctl.CheckBox13);
  check("CheckBox14.Checked", Ctl.CheckBox14);
  check("CheckBox15.Checked", Ctl.CheckBox15);
  check("CheckBox16.Checked", Ctl.CheckBox16);
  check("CheckBox17.Checked", Ctl.CheckBox17);
  check("CheckBox18.Checked", Ctl.CheckBox18);
  check("CheckBox19.Checked", Ctl.CheckBox19);
  check("CheckBox20.Checked", Ctl.CheckBox20);
  check("CheckBox21.Checked", Ctl.CheckBox21);
  check("CheckBox22.Checked", Ctl.CheckBox22);
  check("CheckBox23.Checked", Ctl.CheckBox23);
  check("CheckBox24.Checked", Ctl.CheckBox24);
  check("CheckBox25.Checked", Ctl.CheckBox25);
  flag("showagain_blackbars", ShowAgainBlackBars);
  flag("showagain_zweierpotenz", ShowAgainPowerOfTwo);
  sharedFlag("maximaler_Wertebereich", MaxRangePreference);
  choice("ComboBox1.Itemindex", Ctl.ComboBox1, 123);
  choice("ComboBox2.Itemindex", Ctl.ComboBox2, 5);
  choice("ComboBox3.Itemindex", Ctl.ComboBox3, 20);
  choice("ComboBox4.Itemindex", Ctl.ComboBox4, 13);
  choice("RadioGroup1.Itemindex", Ctl.RadioGroup1, 1);
  choice("RadioGroup2.Itemindex", Ctl.RadioGroup2, 0);
  choice("RadioGroup4.Itemindex", Ctl.RadioGroup4, 3);
  choice("RadioGroup5.Itemindex", Ctl.RadioGroup5, 1);
  choice("RadioGroup6.Itemindex", Ctl.RadioGroup6, 1);
  choice("RadioGroup7.Itemindex", Ctl.RadioGroup7, 15);
  choice("RadioGroup8.Itemindex", Ctl.RadioGroup8, 1);
  spinValue("SpinEdit1.Value", Ctl.SpinEdit1, 250);
  // Each maximum comes before its value, so that the value is set under the new limit: 800 goes in
  // after the maximum has become 1000.
  spinMax("SpinEdit2.MaxValue", Ctl.SpinEdit2, 1000);
  spinValue("SpinEdit2.Value", Ctl.SpinEdit2, 800);
  spinMax("SpinEdit3.MaxValue", Ctl.SpinEdit3, 700);
  spinValue("SpinEdit3.Value", Ctl.SpinEdit3, 600);
  spinValue("SpinEdit4.Value", Ctl.SpinEdit4, 12);
  spinMax("SpinEdit5.MaxValue", Ctl.SpinEdit5, 266);
  spinValue("SpinEdit5.Value", Ctl.SpinEdit5, 40);
  spinMax("SpinEdit6.MaxValue", Ctl.SpinEdit6, 800);
  spinValue("SpinEdit6.Value", Ctl.SpinEdit6, 123);
  spinMax("SpinEdit7.MaxValue", Ctl.SpinEdit7, 601);
  // Equal to the maximum set just before, which covers the upper edge of the range.
  spinValue("SpinEdit7.Value", Ctl.SpinEdit7, 601);
  position("Form1.left", &WindowPositions::Form1Left, 101);
  // Negative, because a window may lie partly outside the screen and its position must survive
  // saving.
  position("Form1.top", &WindowPositions::Form1Top, -202);
  position("Form2.left", &WindowPositions::Form2Left, 303);
  position("Form2.top", &WindowPositions::Form2Top, 404);
  position("Form2.zoom", &WindowPositions::Form2Zoom, 3);
  integer("Param_heapnsort", params::HeapNSort, 5);
  integer("Param_heapfsort", params::HeapFSort, 9);
  integer("lenW", params::ExtraMemorySize, 17);
  // After a load NUMBER is ColumnCount div 2 (SpinEdit2 is 800 by now).
  integer("NUMBER", params::CyclicShiftCount, 400);
  integer("Param_pardo", params::BlockSizeParameter, 3);
  integer("pivotbuffersize", params::PivotBufferSize, 8);
  integer("Param_shearsort", params::Shearsort, 4);
  integer("ratio", params::Ratio, 6);
  // 2.75 and 1.5 are exact in binary and short in text, so saving and loading cannot change them
  // by rounding.
  real("Param_pe_sort", params::PeSortGrowth, 2.75);
  real("Param_sps_sort", params::SpsSortGrowth, 1.5);
  integer("smallsegmentsizecb", params::SmallSegmentSizeCb, 11);
  integer("smallsegmentsizetb", params::SmallSegmentSizeTb, 13);
  return f;
}

// Brings back everything listed in AllFields. A key added there needs its start value here too, or
// state would leak from one table row or test into the next.
void ResetStoredState(WindowPositions& positions) {
  Ctl.Reset(kScreenWidth, kScreenHeight);
  ShowAgainBlackBars = true;
  ShowAgainPowerOfTwo = true;
  MaxRangePreference = false;
  params::HeapNSort = 2;
  params::HeapFSort = 2;
  params::ExtraMemorySize = 0;
  // Has to follow the reset of the controls, because the column count depends on them.
  params::CyclicShiftCount = ColumnCount() / 2;
  params::BlockSizeParameter = 0;
  params::PivotBufferSize = 4;
  params::Shearsort = 1;
  params::Ratio = 3;
  params::PeSortGrowth = 2.0;
  params::SpsSortGrowth = 2.0;
  params::SmallSegmentSizeCb = 0;
  params::SmallSegmentSizeTb = 0;
  positions = {};
}

// Binary mode keeps every byte as it is in the file. A file that cannot be opened yields an empty
// string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces former content. The stream closes on return, so the text is completely written before a
// test loads it.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Lists direct children only and sorts them, because directory iteration has no defined order and
// the tests compare whole lists.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied before the change, since the pointer from getenv may become invalid
  // through setenv. The name is kept only as a pointer and must outlive the object, as a string
  // literal does.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // A variable that did not exist before is removed again instead of being left behind as an empty
  // one.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test its own empty temporary folder and a known start state for all stored values.
// Tests change values through the globals and controls, call the settings functions on file, and
// compare by Snapshot or by reading the file directly.
class SettingsFileTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetStoredState(positions);
    std::string pattern = (fs::temp_directory_path() / "ordnarium-settings-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, hence the writable
    // buffer. On failure dir stays empty, so TearDown has nothing to remove.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "ordnarium.ini";
  }
  void TearDown() override {
    std::error_code error;
    // A test may leave a read-only folder, whose entries could not be deleted. The owner's rights
    // are therefore restored before the removal.
    for (const auto& e : fs::recursive_directory_iterator(dir, error))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(dir, error);
    // The stored values are global, so they are reset for the tests that follow as well.
    ResetStoredState(positions);
    EngineTest::TearDown();
  }

  // Covers every key, so comparing two snapshots also reveals changes to values a test did not
  // mean to touch.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> values;
    for (const Field& f : AllFields(positions)) values[f.Key] = f.Get();
    return values;
  }

  fs::path dir;
  fs::path file;
  WindowPositions positions;
};

// Moves all fields away from their start values, saves, resets and loads. The saving uses a comma
// format, so the two real values also pass through the conversion to "2,75" and "1,5" and back.
TEST_F(SettingsFileTest, SavedKeysComeBackAfterAReset) {
  const std::vector<Field> fields = AllFields(positions);
  for (const Field& f : fields) f.Change();
  // Taken after all changes, because a later one can affect an earlier field.
  const std::map<std::string, std::string> saved = Snapshot();
  host.SetNumberFormat({',', "."});
  ASSERT_TRUE(SaveSettings(file, positions));

  std::vector<std::string> writtenKeys, expectedKeys;
  std::istringstream lines(ReadFile(file));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "[options]");
  while (std::getline(lines, line)) writtenKeys.push_back(line.substr(0, line.find('=')));
  for (const Field& f : fields) expectedKeys.push_back(f.Key);
  // Comparing the full lists catches a missing, doubled, misplaced or differently spelled key at
  // once.
  EXPECT_EQ(writtenKeys, expectedKeys) << "every key once, in reading order, as spelled";

  ResetStoredState(positions);
  for (const Field& f : fields)
    EXPECT_NE(f.Get(), saved.at(f.Key)) << f.Key << ": the reset must move it";
  ASSERT_TRUE(LoadSettings(file, positions));
  for (const Field& f : fields) EXPECT_EQ(f.Get(), saved.at(f.Key)) << f.Key;
}

// Each row loads one file into a known state and lists only the keys that may change. Anything
// unreadable, out of range or unknown has to leave the current value in place.
TEST_F(SettingsFileTest, LoadKeepsWhatIsMissingOrBadAndNeverCrashes) {
  struct Row {
    const char* Case;
    std::optional<std::string> Content;  // nullopt: no file
    std::map<std::string, std::string> Changed;  // every other key keeps its value
  };
  constexpr char kJunk[] = "\x00\xff\xfe\x01[\x7f=\x80\x00\n=\n[]\n\xc3(=\xa0\xa1";
  // The length is given explicitly, because the data contains zero bytes and a plain C string
  // would end at the first one. The minus 1 drops the literal's own terminator.
  const std::string junk(kJunk, sizeof kJunk - 1);
  const std::string longLine(500'000, 'x');
  // As long as the read limit by itself, so the valid key written after it lies beyond the part
  // that is read and must have no effect.
  const std::string beyondReadLimit(IniFile::kMaxFileBytes, 'y');
  // Some rows need several rules at once. In the one with 2500 before its maximum of 3000, the
  // maximum is still applied first, so 2500 is accepted and NUMBER becomes 1250. A maximum of
  // 100000 is cut to 65535, the value follows it, and NUMBER is 65535 / 2 = 32767. A NUMBER in the
  // file has no effect, since it is derived from the columns after loading.
  const std::vector<Row> rows = {
      {"missing file", std::nullopt, {}},
      {"empty file", "", {}},
      {"only the section", "[options]\n", {}},
      {"keys without a section", "CheckBox1.Checked=1\nSpinEdit1.Value=5\n", {}},
      {"header cut short", "[options\nCheckBox1.Checked=1\n", {}},
      {"file ends in the header", "[opti", {}},
      {"truncated mid-line", "[options]\nCheckBox1.Checked=1\nSpinEdit1.Val", {{"CheckBox1.Checked", "1"}}},
      {"truncated after the =", "[options]\nSpinEdit1.Value=", {}},
      {"binary junk", junk, {}},
      {"junk, then a good section with CRLF", junk + "\n[options]\r\nSpinEdit1.Value=42\r\n",
       {{"SpinEdit1.Value", "42"}}},
      {"unknown keys and sections",
       "[other]\nCheckBox1.Checked=1\n[options]\nFoo=3\nCheckBox1=1\n=5\n", {}},
      {"duplicate key: the first counts", "[options]\nSpinEdit1.Value=10\nspinedit1.value=20\n",
       {{"SpinEdit1.Value", "10"}}},
      {"repeated section adds to the first",
       "[options]\nSpinEdit1.Value=10\n[x]\n[OPTIONS]\nCheckBox1.Checked=1\n",
       {{"SpinEdit1.Value", "10"}, {"CheckBox1.Checked", "1"}}},
      {"blanks around names and values", "  [ options ]  \n\tSpinEdit1.Value  =  33 \n",
       {{"SpinEdit1.Value", "33"}}},
      {"ItemIndex spelling", "[options]\nComboBox2.ItemIndex=5\n", {{"ComboBox2.Itemindex", "5"}}},
      {"Itemindex spelling", "[options]\nComboBox2.Itemindex=5\n", {{"ComboBox2.Itemindex", "5"}}},
      {"any case", "[Options]\nCOMBOBOX2.ITEMINDEX=5\n", {{"ComboBox2.Itemindex", "5"}}},
      {"text where numbers belong",
       "[options]\nSpinEdit1.Value=abc\nCheckBox14.Checked=yes\nParam_heapnsort=12abc\n"
       "Param_sps_sort=zwei\nComboBox2.Itemindex=five\nForm1.left=1.5\nratio= \n",
       {}},
      {"out-of-range indices",
       "[options]\nComboBox2.Itemindex=19\nComboBox3.Itemindex=-1\nRadioGroup4.Itemindex=4\n"
       "ComboBox1.Itemindex=276\nRadioGroup8.Itemindex=-2\n",
       {}},
      {"no catalogue selection", "[options]\nComboBox1.Itemindex=-1\n", {{"ComboBox1.Itemindex", "-1"}}},
      {"numbers beyond int",
       "[options]\nSpinEdit1.Value=99999999999\nCheckBox1.Checked=99999999999\n"
       "Param_heapnsort=-99999999999\nParam_pe_sort=1e999\nForm1.top=2147483648\n",
       {}},
      {"values clamped by the spin edit", "[options]\nSpinEdit1.Value=2147483647\nSpinEdit5.Value=-3\n",
       {{"SpinEdit1.Value", "9999"}, {"SpinEdit5.Value", "1"}}},
      {"maximum before value, whatever the file's order",
       "[options]\nSpinEdit2.Value=2500\nSpinEdit2.MaxValue=3000\n",
       {{"SpinEdit2.MaxValue", "3000"}, {"SpinEdit2.Value", "2500"}, {"NUMBER", "1250"}}},
      {"column maximum beyond 16 bits is cut",
       "[options]\nSpinEdit2.MaxValue=100000\nSpinEdit2.Value=100000\n",
       {{"SpinEdit2.MaxValue", "65535"}, {"SpinEdit2.Value", "65535"}, {"NUMBER", "32767"}}},
      {"any non-zero number is true",
       "[options]\nCheckBox1.Checked=7\nCheckBox14.Checked=0\nshowagain_blackbars=0\n"
       "maximaler_Wertebereich=-1\n",
       {{"CheckBox1.Checked", "1"}, {"CheckBox14.Checked", "0"}, {"showagain_blackbars", "0"},
        {"maximaler_Wertebereich", "1"}}},
      {"NUMBER follows the column count", "[options]\nNUMBER=7\n", {}},
      {"no Form1.top keeps the current top", "[options]\nForm1.left=11\n", {{"Form1.left", "11"}}},
      {"very long line", "[options]\n" + longLine + "\nSpinEdit1.Value=7\n", {{"SpinEdit1.Value", "7"}}},
      {"beyond the read limit", "[options]\n" + beyondReadLimit + "\nSpinEdit1.Value=7\n", {}},
  };
  for (const Row& row : rows) {
    ResetStoredState(positions);
    // A real selection to start from: the row with -1 has to clear it, and the row with index 276
    // has to leave it at 10.
    Ctl.ComboBox1.SetItemIndex(10);
    // Non-zero positions make it visible when a missing key is replaced by 0 instead of being
    // skipped.
    positions = {50, 60, 70, 80};
    // Removes the previous row's file, which the rows without content depend on. A file that is
    // not there is no error.
    fs::remove(file);
    if (row.Content) WriteFile(file, *row.Content);
    // The expectation is the state before loading with the row's changes laid over it, so every
    // key is checked in every row.
    std::map<std::string, std::string> expected = Snapshot();
    for (const auto& [key, value] : row.Changed) {
      // A misspelled key in the table would otherwise add a new map entry, and the comparison
      // would fail with a misleading difference.
      ASSERT_TRUE(expected.contains(key)) << row.Case << ": " << key;
      expected[key] = value;
    }
    // The result says whether a file was there to read, not whether it held anything useful: an
    // empty file and binary junk both return true.
    EXPECT_EQ(LoadSettings(file, positions), row.Content.has_value()) << row.Case;
    EXPECT_EQ(Snapshot(), expected) << row.Case;
  }
}

// Loading is more lenient than the prompt: under a comma format "3.5" is read as well, where the
// prompt rejects it. The reverse does not hold, as "3,5" under a point format is unreadable. "nan"
// and "inf" are refused although number parsers commonly accept them.
TEST_F(SettingsFileTest, RealsUseTheUsersDecimalSeparator) {
  struct Row {
    const char* Case;
    char Separator;
    const char* Text;
    double Expected;  // 2.0 is the value before the load
  };
  const Row rows[] = {
      {"comma", ',', "3,5", 3.5},
      {"point", '.', "3.5", 3.5},
      {"point read under a comma format", ',', "3.5", 3.5},
      {"comma under a point format is unreadable", '.', "3,5", 2.0},
      {"two separators", ',', "3,5,0", 2.0},
      {"not a number", ',', "nan", 2.0},
      {"infinite", ',', "inf", 2.0},
  };
  for (const Row& row : rows) {
    // Restored for each row, so that 2.0 after the load means the text was rejected and not that
    // an earlier result remained.
    params::SpsSortGrowth = 2.0;
    host.SetNumberFormat({row.Separator, " "});
    WriteFile(file, std::string("[options]\nParam_sps_sort=") + row.Text + "\n");
    LoadSettings(file, positions);
    EXPECT_EQ(params::SpsSortGrowth, row.Expected) << row.Case;
  }

  host.SetNumberFormat({',', "."});
  params::SpsSortGrowth = 3.5;
  ASSERT_TRUE(SaveSettings(file, positions));
  // Reads the raw text instead of calling LoadSettings, which would accept a point too and so hide
  // a wrong separator in the file.
  IniFile written(file);
  ASSERT_TRUE(written.Load());
  EXPECT_EQ(written.Read("options", "Param_sps_sort"), "3,5");
  EXPECT_EQ(written.Read("options", "Param_pe_sort"), "2");
}

// Saving updates the known keys inside the existing content, must leave no temporary file beside
// the target, and creates missing folders on the way.
TEST_F(SettingsFileTest, SavingLeavesOnlyTheFile) {
  WriteFile(file, "[other]\nx=1\n[options]\nCustom=5\nSpinEdit1.Value=3\n");
  Ctl.SpinEdit1.SetValue(77);
  ASSERT_TRUE(SaveSettings(file, positions));
  // The second save meets a file written by the program itself; replacing it must work as well as
  // the first time.
  ASSERT_TRUE(SaveSettings(file, positions)) << "over an existing file";
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"ordnarium.ini"});
  IniFile written(file);
  ASSERT_TRUE(written.Load());
  EXPECT_EQ(written.Read("options", "SpinEdit1.Value"), "77");
  EXPECT_EQ(written.Read("other", "x"), "1") << "other sections are kept";
  EXPECT_EQ(written.Read("options", "Custom"), "5") << "unknown keys are kept";

  // A target that cannot be replaced: the write fails and no temporary file remains.
  const fs::path blocked = dir / "blocked.ini";
  fs::create_directory(blocked);
  // The inner folder matters: an empty directory might be removed to make way, one with content
  // cannot be replaced by a file.
  fs::create_directory(blocked / "inside");
  EXPECT_FALSE(SaveSettings(blocked, positions));
  // The failed save must have removed its temporary file, and the earlier settings file must still
  // be there.
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"blocked.ini", "ordnarium.ini"}));

  // A settings folder that does not exist yet is made.
  const fs::path nested = dir / "config" / "ordnarium" / "ordnarium.ini";
  EXPECT_TRUE(SaveSettings(nested, positions));
  EXPECT_EQ(FolderEntries(nested.parent_path()), std::vector<std::string>{"ordnarium.ini"});

  EXPECT_TRUE(DeleteSettings(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(DeleteSettings(file)) << "nothing to delete";
}

// Finding the location tests whether the program's folder can be written to. This test requires
// that nothing remains in the folder, and fixes how many random numbers the check uses up, since
// the generator is shared.
TEST_F(SettingsFileTest, ProbeOfAWritableFolderLeavesNothing) {
  ResetRandomToStartState();
  EXPECT_EQ(LocateSettingsFile(dir / "ordnarium"), dir / "ordnarium.ini");
  EXPECT_TRUE(FolderEntries(dir).empty());
  const std::int32_t afterProbe = RandomInt(1000);
  ResetRandomToStartState();
  // These two calls only advance the generator. The third draw after a reset has to equal the
  // first one after the check.
  RandomInt(2147483647);
  RandomInt(2147483647);
  EXPECT_EQ(afterProbe, RandomInt(1000)) << "the probe's name takes two draws";
}

// When the program's folder cannot take the file, the location moves to the configuration folder,
// and saving there must work even though that folder does not exist beforehand.
TEST_F(SettingsFileTest, UnwritableProgramFolderMovesTheFileToTheConfigFolder) {
  // Root writes into a read-only folder anyway; a folder that cannot hold files at all
  // (it is not there) is unwritable for everybody.
  const bool root = geteuid() == 0;
  const fs::path program = dir / (root ? "missing" : "bin") / "ordnarium";
  if (!root) {
    fs::create_directory(program.parent_path());
    // Read and search rights without write permission. This has to come after the folder is
    // created, and TearDown restores the rights so that it can be deleted.
    fs::permissions(program.parent_path(), fs::perms(0555));
  }
  // Points the configuration folder into the test's own folder, so that the settings of the user
  // running the tests stay untouched.
  ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "config").string());
  const fs::path located = LocateSettingsFile(program);
  EXPECT_EQ(located, dir / "config" / "ordnarium" / "ordnarium.ini");
  if (root) {
    // For root the folder is missing altogether, and the check must not create it.
    EXPECT_FALSE(fs::exists(program.parent_path()));
  } else {
    EXPECT_TRUE(FolderEntries(program.parent_path()).empty());
  }
  EXPECT_TRUE(SaveSettings(located, positions));
  EXPECT_TRUE(fs::exists(located));
}

// An absolute XDG_CONFIG_HOME is used first. If it is unset, empty or relative, .config under HOME
// takes its place, and with neither variable the file lies beside the program. Only paths are
// compared here, so the folders named need not exist.
TEST_F(SettingsFileTest, ConfigFolderFollowsTheEnvironment) {
  struct Row {
    const char* Case;
    std::optional<std::string> Xdg, Home;
    const char* Expected;
  };
  const Row rows[] = {
      {"XDG_CONFIG_HOME", "/cfg", "/home/u", "/cfg/ordnarium/ordnarium.ini"},
      {"HOME without XDG", std::nullopt, "/home/u", "/home/u/.config/ordnarium/ordnarium.ini"},
      {"empty XDG", "", "/home/u", "/home/u/.config/ordnarium/ordnarium.ini"},
      {"relative XDG is ignored", "cfg", "/home/u", "/home/u/.config/ordnarium/ordnarium.ini"},
      {"neither: beside the program", std::nullopt, std::nullopt, "/opt/bin/ordnarium.ini"},
  };
  for (const Row& row : rows) {
    // Both variables are set or removed for one turn only and restored at its end, so no row sees
    // the values of the one before.
    ScopedEnv xdg("XDG_CONFIG_HOME", row.Xdg);
    ScopedEnv home("HOME", row.Home);
    // The program's file name is replaced as a whole: in the last row ordnarium.bin becomes
    // ordnarium.ini in the same folder.
    EXPECT_EQ(ConfigFolderSettingsPath("/opt/bin/ordnarium.bin"), fs::path(row.Expected)) << row.Case;
  }
}

}  // namespace
}  // namespace ord
