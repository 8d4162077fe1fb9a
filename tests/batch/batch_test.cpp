// The batch tool: arguments, exit codes, output, and runs that compare.

#include "batch/batch.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/catalogue.h"
#include "panel/ini_file.h"
#include "run/dispatch.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// What one call of the tool leaves behind: its exit code and the full text of its three streams.
struct BatchResult {
  int code;
  std::string out, err, trace;
};

// Runs the tool inside the test process with string streams, so a test can look at results,
// messages and trace separately.
BatchResult Batch(std::vector<std::string> args) {
  std::ostringstream out, err, trace;
  const int code = RunBatch(args, out, err, trace);
  return {code, out.str(), err.str(), trace.str()};
}

// The value of a top-level JSON field of one output line, as text.
std::string Field(const std::string& line, const std::string& name) {
  // The value comes back as raw JSON: a string keeps its quotes and escapes, a list its brackets.
  // The first match in the line counts, and a field that is absent gives empty text.
  const std::string key = "\"" + name + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "";
  std::size_t from = at + key.size(), to = from;
  int depth = 0;
  bool quoted = false;
  // Walks to the end of the value, counting brackets outside strings. In [[3,0],[1,1]] the commas
  // lie at depth 1 or 2 and are passed over; the comma after the last bracket is at depth 0 and
  // ends the value.
  for (; to < line.size(); ++to) {
    const char c = line[to];
    if (quoted) {
      // Skips the escaped character as well, so that a quote inside the text does not end the
      // string.
      if (c == '\\') ++to;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      // A closing bracket at depth 0 belongs to the enclosing object: the field was its last one.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  return line.substr(from, to - from);
}

// A final line break adds no empty line, so the size of the result is the number of lines written,
// which the tests compare with the number of runs.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first catalogue entry that is not built yet; -1 once all are.
int AnUnbuiltEntry() {
  // The separator is left out because it is no entry to run and is refused with a message of its
  // own.
  for (int i = 0; i < kCatalogueSize; ++i)
    if (i != kSeparatorIndex && !IsBuilt(i)) return i;
  return -1;
}

// Each row is refused with its own exit code, one line on the error stream and nothing on the
// output. Index 276 is the first beyond the catalogue, whose last is 275.
TEST(BatchTest, BadArgumentsAndUnbuiltEntries) {
  const int unbuilt = AnUnbuiltEntry();
  const std::string unbuiltText = std::to_string(unbuilt);
  const std::string unbuiltMessage = "entry " + unbuiltText + " is not built yet";
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } rows[] = {
      {{"--entry", "36", "--bogus"}, kBatchBadArguments, "unknown option '--bogus'"},
      {{"--entry", "36", "--columns", "70000"}, kBatchBadArguments, "--columns 70000 is out of range"},
      {{"--entry", "36", "--columns", "abc"}, kBatchBadArguments, "takes a number"},
      {{"--entry", "276"}, kBatchBadArguments, "unknown entry '276'"},
      {{"--entry", "257"}, kBatchBadArguments, "entry 257 is the separator"},
      {{"--entry", "36", "--param", "nope=1"}, kBatchBadArguments, "unknown parameter 'nope'"},
      {{"--entry", "36", "--start", "3,x"}, kBatchBadArguments, "--start takes keys"},
      {{"--columns", "5"}, kBatchBadArguments, "no entry given"},
      {{"--entry", unbuiltText}, kBatchNotBuilt, unbuiltMessage},
  };
  for (const auto& row : rows) {
    // With no unbuilt entry left, the row holds -1 as its entry and has nothing to test.
    if (row.code == kBatchNotBuilt && unbuilt < 0) continue;  // everything is built
    const BatchResult r = Batch(row.args);
    EXPECT_EQ(r.code, row.code) << row.message;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    // Exactly one line break means exactly one message, however the arguments were wrong.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(BatchTest, EveryEntryOfOneCallWorksOnTheSameStartSetAndTheSameDraws) {
  // Entry 43 stands on both sides of 36, so the first and third line must agree even though
  // another run lies between them.
  const BatchResult r = Batch({"--entry", "43,36,43", "--columns", "60", "--distinct", "9", "--keys"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // An assertion rather than an expectation, since the lines are indexed right after it.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Field(lines[0], "start"), Field(lines[1], "start"));
  EXPECT_EQ(Field(lines[0], "start"), Field(lines[2], "start"));
  EXPECT_EQ(Field(lines[0], "result"), Field(lines[2], "result"));
  EXPECT_EQ(Field(lines[0], "comparisons"), Field(lines[2], "comparisons"));
  for (const std::string& line : lines) {
    EXPECT_EQ(Field(line, "sorted"), "true");
    EXPECT_EQ(Field(line, "permutation"), "true");
    EXPECT_EQ(Field(line, "columns"), "60");
  }
  EXPECT_EQ(Field(lines[1], "stable"), "true");
  EXPECT_NE(Field(lines[1], "report").find("Sortierdauer: "), std::string::npos);

  // A bozosort's counts follow its draws: the second run repeats the first.
  const BatchResult bozo = Batch({"--entry", "32,32", "--start", "3,1,2,5,4"});
  ASSERT_EQ(bozo.code, kBatchOk) << bozo.err;
  const std::vector<std::string> runs = Lines(bozo.out);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(Field(runs[0], "comparisons"), Field(runs[1], "comparisons"));
  EXPECT_EQ(Field(runs[0], "swaps"), Field(runs[1], "swaps"));
}

// With --keys an element is written as its key and its place in the start set: 3,1,2 gives
// [3,0],[1,1],[2,2]. The sorted result still carries those places, so 3 ends as [3,0].
TEST(BatchTest, GivenStartSetTraceAndAbort) {
  BatchResult r = Batch({"--entry", "41", "--start", "3,1,2", "--keys", "--trace"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(Field(r.out, "start"), "[[3,0],[1,1],[2,2]]");
  EXPECT_EQ(Field(r.out, "result"), "[[1,1],[2,2],[3,0]]");
  // Access through at() throws on a trace that is too short, which fails the test instead of
  // reading beyond the lines.
  EXPECT_EQ(Lines(r.trace).at(0), "C 0 2");
  EXPECT_EQ(Lines(r.trace).at(1), "S 0 2");

  r = Batch({"--entry", "36,178", "--columns", "300", "--abort-after", "50"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  for (const std::string& line : Lines(r.out)) {
    EXPECT_EQ(Field(line, "aborted"), "true");
    // An aborted run may leave the set unsorted, but no element may be lost or doubled.
    EXPECT_EQ(Field(line, "permutation"), "true");
    // Field returns raw JSON, so the text starts with its quote and its line breaks are still
    // written as backslash and n. A result of 0 from rfind with position 0 means that the text
    // begins this way.
    EXPECT_EQ(Field(line, "report").rfind("\"Sortierung abgebrochen\\n\\n", 0), 0u);
  }
}

TEST(BatchTest, CsvHasAHeaderAndOneRowPerRun) {
  const BatchResult r = Batch({"--entry", "36,37", "--columns", "20", "--format", "csv"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(r.out.rfind("entry,item,columns,rows,sorted,permutation,stable,aborted,", 0), 0u);
  // The leading line break ties the number to the start of a row and shows that the header stands
  // above it.
  EXPECT_NE(r.out.find("\n36,"), std::string::npos);
  EXPECT_NE(r.out.find("\n37,"), std::string::npos);
}

// A refusal is a result of the run: the exit code stays kBatchOk, the line says refused, and the
// set is still a permutation of its start.
TEST(BatchTest, RefusedRunIsNoFailure) {
  // 176 declines an unsorted set of the first value distributions.
  const BatchResult r = Batch({"--entry", "176", "--columns", "30"});
  EXPECT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(Field(r.out, "refused"), "true");
  EXPECT_EQ(Field(r.out, "permutation"), "true");
}

TEST(BatchTest, WhatTheArgumentParserCatches) {
  // The message fragments carry the offending value, so a row also checks that the right argument
  // is blamed. The twenty nines do not fit even 64 bits, so the parser has to notice the overflow.
  // Five keys lie between the powers 4 and 8, three between 2 and 4, and the message offers both
  // neighbours.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {{"--entry", "36", "--columns", "12x"}, "--columns takes a number, not '12x'"},
      {{"--entry", "36", "--columns", "5", "--columns", "6"}, "--columns is given more than once"},
      {{"--entry", "36", "--columns"}, "--columns needs a value"},
      {{"--entry", "36", "--rows", "99999999999999999999"}, "--rows 99999999999999999999 is out of range"},
      {{"--entry", "36", "--abort-after", "99999999999999999999"}, "--abort-after 99999999999999999999 is out of range"},
      {{"--entry", "36", "--time-limit", "0"}, "--time-limit takes a number of seconds above 0"},
      {{"--entry", "36", "--stabilize", "both"}, "--stabilize takes local or global, not 'both'"},
      {{"--entry", "36", "stray"}, "unexpected argument 'stray'"},
      {{"--entry", "36", "--start", "3,1,2", "--rows", "2"}, "--rows 2 is below the largest key 3 of --start"},
      {{"--entry", "36", "--columns", "100", "--distinct", "300"}, "--distinct 300 does not fit this start set"},
      // A limit beyond the clock's range would end the run at once, as timed out.
      {{"--entry", "36", "--time-limit", "1e10"}, "--time-limit takes a number of seconds above 0 and up to 1000000, not '1e10'"},
      {{"--entry", "36", "--time-limit", "1e300"}, "up to 1000000, not '1e300'"},
      {{"--entry", "36", "--start", "1,2\n"}, "--start takes keys 0..65535, not '2\\n'"},
      {{"--entry", "36", "--start", "-0,1"}, "--start takes keys 0..65535, not '-0'"},
      {{"--entry", "36", "--start", "5,3,1", "--columns", "7"}, "--columns 7 does not match --start, which gives 3 keys"},
      {{"--entry", "36", "--quiet=yes"}, "--quiet is a switch and takes no value, not 'yes'"},
      {{"--entry", "36", "--keys=2"}, "--keys is a switch and takes no value, not '2'"},
      // The rounded set would be built anew, without the keys.
      {{"--entry", "8", "--start", "3,1,2,5,4", "--keys"}, "entry 8 runs on a power of two: give 4 or 8 keys"},
      {{"--entry", "36,8", "--start", "3,1,2"}, "entry 8 runs on a power of two: give 2 or 4 keys"},
      {{}, "no entry given (use --entry LIST); ordnarium-batch --help lists the options"},
  };
  for (const auto& row : rows) {
    const BatchResult r = Batch(row.args);
    EXPECT_EQ(r.code, kBatchBadArguments) << row.message;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    // Holds for the key with a line break in it too, because the message shows that break escaped.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Nothing is run before the whole call is checked: in the list 36,8 the refusal of entry 8
    // also keeps entry 36 from printing a line.
    EXPECT_TRUE(r.out.empty());
  }
  // Help wherever it stands; a count of calls beyond 32 bits is taken.
  const BatchResult help = Batch({"--entry", "36", "--columns", "5", "--help"});
  // Help wins over the run that the other arguments describe, and goes to the output stream with
  // the exit code of success.
  EXPECT_EQ(help.code, kBatchOk);
  EXPECT_NE(help.out.find("--time-limit"), std::string::npos);
  // 3000000000 is above 2147483647, the largest 32-bit int, so the count needs a wider type.
  EXPECT_EQ(Batch({"--entry", "36", "--columns", "3", "--abort-after", "3000000000"}).code, kBatchOk);
  // Read as meant: the largest time limit, a column count that the keys agree with, and
  // keys of a power-of-two count for an entry that needs one.
  EXPECT_EQ(Batch({"--entry", "36", "--columns", "8", "--time-limit", "1e6"}).code, kBatchOk);
  const BatchResult agreed = Batch({"--entry", "36", "--start", "5,3,1", "--columns", "3"});
  EXPECT_EQ(agreed.code, kBatchOk) << agreed.err;
  const BatchResult eight = Batch({"--entry", "8", "--start", "3,1,2,4", "--keys"});
  ASSERT_EQ(eight.code, kBatchOk) << eight.err;
  // Four keys are already a power of two, so the set is not rounded and the given keys arrive
  // unchanged.
  EXPECT_EQ(Field(eight.out, "start"), "[[3,0],[1,1],[2,2],[4,3]]");
}

TEST(BatchTest, EveryLineIsOneJsonObjectWithTheReportTextIntact) {
  // The bogosort counts loops: its report has an umlaut and line breaks.
  const BatchResult r = Batch({"--entry", "27,36", "--columns", "5", "--keys", "--quiet"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  // Two runs would normally report progress here; --quiet turns that off.
  EXPECT_TRUE(r.err.empty()) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    // The parser throws on a malformed line, which fails the test; a line break within a report
    // would already have split the object and changed the line count.
    const nlohmann::json run = nlohmann::json::parse(line);
    EXPECT_EQ(run["timed_out"], false);
    EXPECT_EQ(run["start"].size(), 5u);
    // Parsing has decoded the escapes, so the search is for real line breaks, unlike the searches
    // on Field's raw text.
    EXPECT_NE(std::string(run["report"]).find("\n\nAnzahl der Vergleiche: "), std::string::npos);
  }
  EXPECT_NE(std::string(nlohmann::json::parse(lines[0])["report"]).find("Anzahl der Schleifendurchläufe: "),
            std::string::npos);
}

// The limit counts for each run by itself: the first uses up its 0.1 seconds, and the second still
// ends sorted and not timed out. A run stopped by the clock is marked both aborted and timed_out,
// so it can be told from one that --abort-after ended.
TEST(BatchTest, TimeLimitAbortsARunAsAUserWouldAndProgressIsReported) {
  // A bogosort on 40 elements would not end; the limit stops it and the next runs go on.
  const BatchResult r = Batch({"--entry", "27,36", "--columns", "40", "--time-limit", "0.1"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  const std::vector<std::string> runs = Lines(r.out);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(Field(runs[0], "aborted"), "true");
  EXPECT_EQ(Field(runs[0], "timed_out"), "true");
  EXPECT_EQ(Field(runs[0], "permutation"), "true");
  EXPECT_EQ(Field(runs[0], "report").rfind("\"Sortierung abgebrochen", 0), 0u);
  EXPECT_EQ(Field(runs[1], "timed_out"), "false");
  EXPECT_EQ(Field(runs[1], "sorted"), "true");
  const std::vector<std::string> progress = Lines(r.err);
  // One progress line per run, numbered within the call, on the error stream, so the output holds
  // results only.
  ASSERT_EQ(progress.size(), 2u) << r.err;
  EXPECT_NE(progress[0].find("[1/2] entry 27: timed out"), std::string::npos) << progress[0];
  EXPECT_NE(progress[1].find("[2/2] entry 36: sorted"), std::string::npos) << progress[1];
  EXPECT_TRUE(Batch({"--entry", "36,37", "--columns", "20", "--quiet"}).err.empty());
  EXPECT_TRUE(Batch({"--entry", "36", "--columns", "20"}).err.empty());  // one run: no progress
}

// The largest int as parameter makes the run end on a message. That text goes to the error stream
// behind the entry's number, while the exit code remains that of success.
TEST(BatchTest, ARunEndingOnAMessageIsRefusedAndSaysSo) {
  const BatchResult r =
      Batch({"--entry", "60", "--columns", "10", "--param", "Param_heapnsort=2147483647"});
  EXPECT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(Field(r.out, "refused"), "true");
  EXPECT_EQ(Field(r.out, "permutation"), "true");
  EXPECT_EQ(r.err, "ordnarium-batch: entry 60: Der Parameter ist zu groß!\n");
}

// Gives each test a folder of its own for its settings files and removes it afterwards.
class BatchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture that run side by side
    // do not share files.
    folder_ = std::filesystem::temp_directory_path() /
              ("ordnarium-batch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    // Binary mode keeps the line ends as given, which the tests on line ends depend on. The stream
    // is a temporary, closed at the end of this statement, so the file is complete when its path
    // is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::filesystem::path folder_;
};

// Puts the byte order mark FF FE first and a zero byte after each character, which is right for
// ASCII only: A becomes 41 00.
std::string Utf16LittleEndian(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // The braces build a string of two characters; the zero byte would be lost if the text went
  // through a C string.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

TEST_F(BatchSettingsTest, SettingsFilesInEveryLineEndAndEncodingAreRead) {
  const std::string content = "[options]\nSpinEdit2.Value=40\nSpinEdit3.Value=30\n";
  std::string crcrlf = content;
  // Steps over the three characters just put in. Without that the search would find the new line
  // break again and never end.
  for (std::size_t at = 0; (at = crcrlf.find('\n', at)) != std::string::npos; at += 3)
    crcrlf.replace(at, 1, "\r\r\n");
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"plain.ini", content},
      {"crcrlf.ini", crcrlf},
      {"cr.ini", "[options]\rSpinEdit2.Value=40\rSpinEdit3.Value=30\r"},
      {"cr-blanks.ini", "[options]\nSpinEdit2.Value=40\r  \nSpinEdit3.Value=30\r\t\n"},
      {"utf16.ini", Utf16LittleEndian(content)},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    // No --columns or --rows is given, so 40 and 30 can only come from the file.
    const BatchResult r = Batch({"--entry", "36", "--settings", Write(file.name, file.bytes)});
    ASSERT_EQ(r.code, kBatchOk) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(Field(r.out, "columns"), "40");
    EXPECT_EQ(Field(r.out, "rows"), "30");
  }
}

TEST_F(BatchSettingsTest, AFolderIsNoSettingsFileAndACutLineIsNeverUsed) {
  const BatchResult folder = Batch({"--entry", "36", "--settings", folder_.string()});
  EXPECT_EQ(folder.code, kBatchBadArguments);
  EXPECT_NE(folder.err.find("cannot read settings file"), std::string::npos) << folder.err;

  // The value line that the reader's limit cuts would say 12 instead of 1234.
  std::string big = "[options]\nSpinEdit3.Value=50\n";
  big += std::string(IniFile::kMaxFileBytes - big.size() - 16, ';') + "\n";
  big += "SpinEdit2.Value=1234\n";
  // These two assertions check the set-up itself: the file ends beyond the limit and the value
  // line starts before it, so the limit falls inside that line.
  ASSERT_GT(big.size(), IniFile::kMaxFileBytes);
  ASSERT_LT(big.find("SpinEdit2.Value=1234"), IniFile::kMaxFileBytes);
  const BatchResult cut = Batch({"--entry", "36", "--settings", Write("big.ini", big)});
  ASSERT_EQ(cut.code, kBatchOk) << cut.err;
  EXPECT_EQ(Field(cut.out, "columns"), "256");  // the file's own count is lost, not cut
  // Lines wholly before the limit still count, so the rows come from the file while the columns
  // stay at their default.
  EXPECT_EQ(Field(cut.out, "rows"), "50");
  // The value line is the fourth, after the section, the rows and the long line of semicolons.
  EXPECT_NE(cut.err.find("skipped everything after the first 1048576 bytes, from line 4 on"),
            std::string::npos)
      << cut.err;
}

TEST(BatchTest, TraceShowsTheRandomDraws) {
  const BatchResult r = Batch({"--entry", "32", "--start", "2,1,3", "--trace"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  bool draw = false;
  for (const std::string& line : Lines(r.trace)) {
    // The trace holds other events as well; the lines looked at here carry a bound and the value
    // drawn below it, so a bound of 3 allows 0, 1 or 2.
    if (line.rfind("G ", 0) != 0) continue;
    draw = true;
    std::istringstream in(line.substr(2));
    // Chosen so that a line without its numbers fails the checks below.
    long long m = 0, value = -1;
    in >> m >> value;
    EXPECT_GT(m, 0) << line;
    EXPECT_GE(value, 0) << line;
    EXPECT_LT(value, m) << line;
  }
  // Without this the test would pass on a trace that shows no draw at all.
  EXPECT_TRUE(draw) << r.trace;
}

// A value the reader does not take as written is named, with what was kept or taken.
TEST_F(BatchSettingsTest, DroppedAndClampedValuesAreNamed) {
  const std::string file = Write("odd.ini",
                                 "[options]\nComboBox1.Itemindex=9999\nSpinEdit2.Value=abc\n"
                                 "SpinEdit3.Value=99999\n");
  // The options replace the file's columns and rows, yet the notes about the file's values are
  // still expected.
  const BatchResult r = Batch({"--entry", "36", "--settings", file, "--columns", "20", "--rows", "20"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  const std::string prefix = "ordnarium-batch: settings file '" + file + "': ";
  // The notes follow the order of the file. An index out of range or a text that is no number
  // leaves the old value, told as kept; a count that is too large is cut to the maximum, told as
  // taken.
  EXPECT_EQ(r.err, prefix + "ComboBox1.Itemindex=9999: outside -1..275, -1 kept\n" + prefix +
                       "SpinEdit2.Value=abc: not a number, 256 kept\n" + prefix +
                       "SpinEdit3.Value=99999: 65535 taken\n");
}

// The block-size parameter of 108 and 159 is held at the column count, from a settings
// file as from --param: the figures are those of the column count itself, and nothing
// wraps at the largest int.
TEST_F(BatchSettingsTest, BlockSizeParameterIsHeldAtTheColumnCount) {
  const std::vector<std::string> run = {"--entry", "108,159", "--columns", "50", "--quiet"};
  const auto with = [&run](std::vector<std::string> more) {
    std::vector<std::string> args = run;
    args.insert(args.end(), more.begin(), more.end());
    return Batch(args);
  };
  // The reference run: 50 equals the column count, is used as it stands and gives no note.
  const BatchResult bound = with({"--param", "Param_pardo=50"});
  ASSERT_EQ(bound.code, kBatchOk) << bound.err;
  EXPECT_EQ(bound.err, "");
  const std::string note =
      "ordnarium-batch: Param_pardo 2147483647 is above the column count: 50 taken\n";
  const std::string file = Write("pardo.ini", "[options]\nParam_pardo=2147483647\n");
  // The same excessive value on both ways in; each is expected to give the note once, although two
  // entries run.
  for (const BatchResult& large :
       {with({"--param", "Param_pardo=2147483647"}), with({"--settings", file})}) {
    ASSERT_EQ(large.code, kBatchOk) << large.err;
    EXPECT_EQ(large.err, note);
    const auto a = Lines(large.out), b = Lines(bound.out);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Equal counts show that the runs really worked with 50, which the note alone would not
      // prove.
      EXPECT_EQ(Field(a[i], "comparisons"), Field(b[i], "comparisons"));
      EXPECT_EQ(Field(a[i], "moves"), Field(b[i], "moves"));
      EXPECT_EQ(Field(a[i], "sorted"), "true");
    }
  }
}

}  // namespace
}  // namespace ord::testing
