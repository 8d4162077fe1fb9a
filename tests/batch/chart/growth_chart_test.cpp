// The batch tool's growth table (--sizes, --measure) and its chart (--chart): the
// table's figures are those of single runs, missing points are gaps, bad input is one
// line and exit 2, and the chart files read back as what their names say.

#include "batch/growth_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "batch/batch.h"
#include "tests/batch/chart/chart_read_back.h"

namespace ord::testing {
namespace {

struct BatchResult {
  int code;
  std::string out, err;
};

BatchResult Batch(const std::vector<std::string>& args) {
  std::ostringstream out, err, trace;
  const int code = RunBatch(args, out, err, trace);
  return {code, out.str(), err.str()};
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh folder for chart files, removed at the end.
class ChartFolder {
 public:
  ChartFolder() {
    std::string name =
        (std::filesystem::temp_directory_path() / "growth_chart_test.XXXXXX").string();
    path_ = mkdtemp(name.data());
  }
  ~ChartFolder() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each size's row of the table holds the figure of a plain run of all the entries at that
// column count (which also shows that every entry had the same start set); an entry that
// needs 2^k columns reports the count it ran on; a repeating shuffle, which ends at the
// end of its round as if aborted, gives its figure.
TEST(GrowthTableTest, FiguresAreThoseOfSingleRuns) {
  const std::vector<std::string> sizes = {"16", "100"};
  const std::string entries = "36,52,178,8,260";
  for (const std::string seed : {"", "11"}) {
    std::vector<std::string> seedArgs;
    if (!seed.empty()) seedArgs = {"--seed", seed};
    std::map<std::pair<int, int>, nlohmann::json> single;  // (entry, size) -> run
    for (const std::string& size : sizes) {
      std::vector<std::string> args = {"--entry", entries, "--columns", size, "--quiet"};
      args.insert(args.end(), seedArgs.begin(), seedArgs.end());
      const BatchResult r = Batch(args);
      ASSERT_EQ(r.code, 0) << r.err;
      for (const nlohmann::json& run : JsonLines(r.out))
        single[{run["entry"], std::stoi(size)}] = run;
    }
    for (const std::string measure : {"comparisons", "moves", "swaps"}) {
      std::vector<std::string> args = {"--entry",   entries, "--sizes", "16,100",
                                       "--measure", measure, "--quiet"};
      args.insert(args.end(), seedArgs.begin(), seedArgs.end());
      const BatchResult r = Batch(args);
      ASSERT_EQ(r.code, 0) << r.err;
      const std::vector<nlohmann::json> rows = JsonLines(r.out);
      ASSERT_EQ(rows.size(), 10u);
      for (const nlohmann::json& row : rows) {
        SCOPED_TRACE("seed '" + seed + "', " + measure + ", row " + row.dump());
        const nlohmann::json& run = single.at({row["entry"], row["size"]});
        EXPECT_EQ(row[measure], run[measure]);
        EXPECT_EQ(row["columns"], run["columns"]);
        EXPECT_EQ(row["item"], run["item"]);
        EXPECT_TRUE(row["missing"].is_null());
      }
      EXPECT_EQ(rows[3]["columns"], 16);   // entry 8 at 16: a power of two already
      EXPECT_EQ(rows[8]["columns"], 128);  // entry 8 at 100: rounded up
    }
  }
}

// Durations are measured in microseconds: a run far shorter than a millisecond still
// gives a figure (with decimals), not 0 and a gap in its line.
TEST(GrowthTableTest, ShortRunsHaveADuration) {
  const BatchResult r = Batch({"--entry", "36", "--sizes", "64,128", "--measure", "milliseconds",
                               "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const nlohmann::json& row : JsonLines(r.out)) {
    SCOPED_TRACE(row.dump());
    ASSERT_TRUE(row["milliseconds"].is_number());
    EXPECT_GT(row["milliseconds"].get<double>(), 0);
    EXPECT_TRUE(row["missing"].is_null());
  }
}

TEST(GrowthTableTest, CsvHoldsTheSameTable) {
  const BatchResult json =
      Batch({"--entry", "36,178", "--sizes", "16,32", "--measure", "swaps", "--quiet"});
  const BatchResult csv = Batch({"--entry", "36,178", "--sizes", "16,32", "--measure", "swaps",
                                 "--format", "csv", "--quiet"});
  ASSERT_EQ(json.code, 0);
  ASSERT_EQ(csv.code, 0);
  const std::vector<std::string> lines = Lines(csv.out);
  const std::vector<nlohmann::json> rows = JsonLines(json.out);
  ASSERT_EQ(lines.size(), rows.size() + 1);
  EXPECT_EQ(lines[0], "entry,item,size,columns,swaps,missing");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& r = rows[i];
    const std::string item = r["item"];
    const std::string quoted = item.find(',') == std::string::npos ? item : "\"" + item + "\"";
    EXPECT_EQ(lines[i + 1], std::to_string(int(r["entry"])) + "," + quoted + "," +
                                std::to_string(int(r["size"])) + "," +
                                std::to_string(int(r["columns"])) + "," + r["swaps"].dump() + ",");
  }
}

// A run that gives no figure leaves its row without one and says why; the chart is still
// drawn, with gaps, and the exit code is that of runs that went well.
TEST(GrowthTableTest, MissingPointsAreGaps) {
  const ChartFolder folder;
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string missing;
  } rows[] = {
      // Duplicate keys: the simplified plaselsort declines the set.
      {"refused", {"--entry", "176", "--values", "1"}, "refused"},
      // A bogosort does not end on 64 elements.
      {"timed out", {"--entry", "27", "--time-limit", "0.05"}, "timed out"},
      {"aborted", {"--entry", "36", "--abort-after", "5"}, "aborted"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    const std::string chart = folder.File(row.name + ".svg");
    args.insert(args.end(), {"--sizes", "64,4", "--chart", chart, "--quiet"});
    const BatchResult r = Batch(args);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<nlohmann::json> table = JsonLines(r.out);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table[0]["comparisons"].is_null());
    EXPECT_EQ(table[0]["missing"], row.missing);
    EXPECT_NE(r.err.find("at 64 elements: " + row.missing + ": a gap in its line"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(ReadBackChart(ReadFile(chart), ChartFormat::Svg).valid);
  }
  // A count of 0 is a figure of the table, but no point of the chart.
  const BatchResult zero = Batch({"--entry", "36", "--sizes", "8,16", "--measure", "swaps",
                                  "--chart", folder.File("zero.png"), "--quiet"});
  EXPECT_EQ(zero.code, 0);
  for (const nlohmann::json& row : JsonLines(zero.out)) EXPECT_EQ(row["swaps"], 0);
  EXPECT_NE(zero.err.find("at 8 elements: 0 swaps has no place on the log axis"),
            std::string::npos);
  EXPECT_TRUE(ReadBackChart(ReadFile(folder.File("zero.png")), ChartFormat::Png).valid);
}

// Bad input: one line on standard error, exit 2, and nothing run or written.
TEST(GrowthTableTest, BadInputIsOneLineAndExitTwo) {
  const ChartFolder folder;
  std::filesystem::create_directory(folder.File("taken.svg"));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {{"--sizes", "64,1"}, "--sizes takes column counts 2..65535, not '1'"},
      {{"--sizes", "64,70000"}, "--sizes takes column counts 2..65535, not '70000'"},
      {{"--sizes", "64,"}, "--sizes takes column counts 2..65535, not ''"},
      {{"--sizes", "64,x"}, "--sizes takes column counts 2..65535, not 'x'"},
      {{"--sizes", "64,256,64"}, "--sizes lists 64 twice"},
      {{"--sizes", "64", "--measure", "loops"},
       "--measure takes comparisons, moves, swaps or milliseconds, not 'loops'"},
      {{"--measure", "moves"}, "--measure requires --sizes"},
      {{"--chart", "a.svg"}, "--chart requires --sizes"},
      {{"--sizes", "64", "--chart", "a.jpg"},
       "--chart takes a file name ending in .svg, .png or .pdf, not 'a.jpg'"},
      {{"--sizes", "64", "--chart", ".svg"},
       "--chart takes a file name ending in .svg, .png or .pdf, not '.svg'"},
      {{"--sizes", "64", "--chart", folder.File("no/such.png")},
       "cannot write the chart '" + folder.File("no/such.png") + "': No such file or directory"},
      {{"--sizes", "64", "--chart", folder.File("taken.svg")},
       "cannot write the chart '" + folder.File("taken.svg") + "': it is a folder"},
      {{"--sizes", "64", "--columns", "64"},
       "--sizes gives the column counts: leave out --columns"},
      {{"--sizes", "64", "--start", "3,1,2"},
       "--sizes builds a start set for each size: leave out --start"},
      {{"--sizes", "64", "--keys"}, "--keys does not go with --sizes (a row holds one figure)"},
      // A size the panel's rules do not take for this start set: refused before any run.
      {{"--sizes", "256,64", "--distinct", "100"},
       "--sizes 64: --distinct 100 does not fit this start set: the panel's rules make it 64"},
      {{"--sizes", "256,64", "--param", "Bogus=1"}, "unknown parameter 'Bogus'"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--entry", "36"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    SCOPED_TRACE(row.message);
    const BatchResult r = Batch(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ordnarium-batch: " + row.message + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken.svg"});
}

// Each format parses back as itself (librsvg draws the SVG, cairo reads the PNG, the
// PDF's cross-reference table points to its objects), with the chart's size, and no
// temporary file is left beside it. Cut short, none of them passes.
TEST(GrowthChartTest, FilesReadBackAsTheirFormat) {
  const ChartFolder folder;
  const struct {
    std::string name;
    ChartFormat format;
  } rows[] = {{"growth.svg", ChartFormat::Svg},
              {"growth.png", ChartFormat::Png},
              {"growth.PDF", ChartFormat::Pdf}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const BatchResult r = Batch({"--entry", "36,52,178", "--sizes", "64,256,1024", "--chart",
                                 folder.File(row.name), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string bytes = ReadFile(folder.File(row.name));
    const ChartReadBack back = ReadBackChart(bytes, row.format);
    EXPECT_TRUE(back.valid) << back.error;
    EXPECT_GT(back.width, 0);
    EXPECT_GT(back.height, back.width / 2);
    if (row.format == ChartFormat::Pdf) {
      EXPECT_EQ(back.pages, 1);
    }
    const ChartReadBack cut = ReadBackChart(bytes.substr(0, bytes.size() / 2), row.format);
    EXPECT_FALSE(cut.valid);
    EXPECT_FALSE(cut.error.empty());
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"growth.PDF", "growth.png", "growth.svg"}));
  // A PDF whose table points beside its objects is no PDF.
  std::string pdf = ReadFile(folder.File("growth.PDF"));
  const std::size_t firstEntry = pdf.find(" 00000 n");
  ASSERT_NE(firstEntry, std::string::npos);
  pdf[firstEntry - 1] = pdf[firstEntry - 1] == '9' ? '8' : char(pdf[firstEntry - 1] + 1);
  EXPECT_FALSE(ReadBackChart(pdf, ChartFormat::Pdf).valid);
}

// A line is drawn in stretches between its missing points: in column order, a point
// without a figure or with 0 ends a stretch.
TEST(GrowthChartTest, LinesBreakAtMissingPoints) {
  using P = GrowthPoint;
  const std::optional<double> none;
  const struct {
    std::string name;
    std::vector<P> points;
    std::vector<std::vector<double>> stretches;  // the columns of each
  } rows[] = {
      {"all there, any order", {{256, 9}, {64, 3}, {1024, 27}}, {{64, 256, 1024}}},
      {"a hole in the middle",
       {{64, 3}, {256, none}, {1024, 27}, {4096, 81}},
       {{64}, {1024, 4096}}},
      {"a zero", {{64, 3}, {256, 0}, {1024, 27}}, {{64}, {1024}}},
      {"missing at both ends", {{64, none}, {256, 9}, {1024, 27}, {4096, none}}, {{256, 1024}}},
      {"nothing to draw", {{64, 0}, {256, none}}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::vector<double>> got;
    for (const auto& stretch : DrawnStretches({"", row.points})) {
      got.emplace_back();
      for (const P& p : stretch) got.back().push_back(p.columns);
    }
    EXPECT_EQ(got, row.stretches);
  }
}

}  // namespace
}  // namespace ord::testing
