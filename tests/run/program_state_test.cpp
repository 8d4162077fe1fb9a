// One program state: whatever ran before in the same process, an entry gives the same
// figures and makes the same calls and random draws, as every entry of one batch call
// promises.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "parallel/entries.h"
#include "batch/batch.h"

namespace ord {
namespace {

// The batch writes a run's line to `out` once the run's trace is complete: every line
// break on `out` marks where the next run's trace begins.
class RunBoundaries : public std::streambuf {
 public:
  explicit RunBoundaries(std::ostringstream& trace) : trace_(trace) {}
  std::vector<std::string> Lines{std::string()};
  std::vector<std::size_t> TraceEnds;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c != '\n') {
      Lines.back().push_back(char(c));
      return c;
    }
    Lines.emplace_back();
    TraceEnds.push_back(std::size_t(trace_.tellp()));
    return c;
  }

 private:
  std::ostringstream& trace_;
};

// One run as the batch reported it: its figures without the time, and its trace.
struct BatchRun {
  int Entry;
  nlohmann::json Figures;
  std::string Trace;
};

nlohmann::json WithoutTime(nlohmann::json run) {
  static const std::regex kDuration("dauer: [0-9]+ ms");
  run.erase("milliseconds");
  run["report"] = std::regex_replace(run["report"].get<std::string>(), kDuration, "dauer: ms");
  return run;
}

std::vector<BatchRun> RunInOneCall(const std::vector<std::string>& args) {
  std::ostringstream trace, err;
  RunBoundaries boundaries(trace);
  std::ostream out(&boundaries);
  EXPECT_EQ(RunBatch(args, out, err, trace), 0) << err.str();
  const std::string traced = trace.str();
  std::vector<BatchRun> runs;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < boundaries.TraceEnds.size(); ++i) {
    const nlohmann::json line = nlohmann::json::parse(boundaries.Lines[i]);
    const std::size_t end = boundaries.TraceEnds[i];
    runs.push_back({line["entry"].get<int>(), WithoutTime(line), traced.substr(begin, end - begin)});
    begin = end;
  }
  return runs;
}

std::string Join(const std::vector<int>& entries) {
  std::string list;
  for (int e : entries) list += (list.empty() ? "" : ",") + std::to_string(e);
  return list;
}

// Workers interleave their calls as the threads run: a parallel entry's trace is
// compared as the set of its lines.
std::string Comparable(int entry, const std::string& trace) {
  if (!IsParallelEntry(entry)) return trace;
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line + '\n';
  return sorted;
}

// Every entry runs three times in one call: in catalogue order (after the entry before
// it), in reverse order (after the entry behind it), and in order again. 20 columns is
// no power of two, so the entries that round the column count leave 32 behind; a call
// limit ends the joke sorts and the shuffles that repeat their round.
TEST(ProgramStateTest, EveryEntryGivesOneFigureAndOneTraceWhateverRanBefore) {
  std::vector<int> entries;
  for (int e = 0; e < kCatalogueSize; ++e)
    if (e != kSeparatorIndex) entries.push_back(e);
  std::vector<int> order = entries;
  order.insert(order.end(), entries.rbegin(), entries.rend());
  order.insert(order.end(), entries.begin(), entries.end());

  const std::vector<BatchRun> runs = RunInOneCall(
      {"--entry", Join(order), "--columns", "20", "--abort-after", "50000", "--trace", "--quiet"});
  ASSERT_EQ(runs.size(), order.size());
  std::map<int, const BatchRun*> first;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const BatchRun& run = runs[i];
    ASSERT_EQ(run.Entry, order[i]);
    const auto [seen, isFirst] = first.emplace(run.Entry, &run);
    if (isFirst) continue;
    const BatchRun& before = *seen->second;
    const std::string after = i == 0 ? "nothing" : "entry " + std::to_string(order[i - 1]);
    EXPECT_EQ(run.Figures, before.Figures) << "entry " << run.Entry << " after " << after;
    EXPECT_TRUE(Comparable(run.Entry, run.Trace) == Comparable(run.Entry, before.Trace))
        << "entry " << run.Entry << " after " << after << ": another trace";
  }
}

// What an entry left behind and the next one read: the skip list's level source
// (entry 234 drew its levels on from where the run before stopped), and the shearsort
// row count derived from the column count that entry 11 rounded to 1024.
TEST(ProgramStateTest, AnEntryAfterAnotherGivesTheFiguresOfItsRunAlone) {
  struct Row {
    const char* name;
    std::vector<int> entries;
    const char* columns;
  };
  const Row rows[] = {
      {"skipsort three times", {234, 234, 234}, "200"},
      {"shearsort after a power-of-two rounding", {11, 215}, "1000"},
  };
  for (const Row& row : rows) {
    const std::vector<BatchRun> together = RunInOneCall({"--entry", Join(row.entries), "--columns", row.columns});
    ASSERT_EQ(together.size(), row.entries.size()) << row.name;
    for (const BatchRun& run : together) {
      const std::vector<BatchRun> alone =
          RunInOneCall({"--entry", std::to_string(run.Entry), "--columns", row.columns});
      ASSERT_EQ(alone.size(), 1u) << row.name;
      EXPECT_EQ(run.Figures, alone[0].Figures) << row.name << ": entry " << run.Entry;
    }
  }
}

}  // namespace
}  // namespace ord
