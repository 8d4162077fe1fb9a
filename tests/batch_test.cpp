// The batch tool: arguments, exit codes, output, and runs that compare.

#include "run/batch.h"

#include <sstream>

#include "tests/test_support.h"

namespace ord::testing {
namespace {

// What one call of the tool leaves behind: its exit code and the text of its three streams, kept
// apart so that a test can tell output from errors.
struct BatchResult {
  int code;
  std::string out, err, trace;
};

// Runs the tool inside the test process, with string streams in place of the real ones. Each call
// gets fresh streams, so nothing carries over from an earlier result.
BatchResult Batch(std::vector<std::string> args) {
  std::ostringstream out, err, trace;
  const int code = RunBatch(args, out, err, trace);
  return {code, out.str(), err.str(), trace.str()};
}

// The value of a top-level JSON field of one output line, as text.
std::string Field(const std::string& line, const std::string& name) {
  // The quotes and the colon belong to the search text, so "start" does not match inside a longer
  // name. The first match in the line counts.
  const std::string key = "\"" + name + "\":";
  const std::size_t at = line.find(key);
  // A missing field gives an empty text, whereas an empty JSON string gives its two quotes.
  if (at == std::string::npos) return "";
  std::size_t from = at + key.size(), to = from;
  int depth = 0;
  bool quoted = false;
  for (; to < line.size(); ++to) {
    const char c = line[to];
    if (quoted) {
      // Steps over the escaped character, so that \" inside a string does not end it.
      if (c == '\\') ++to;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      // A closing bracket at depth 0 belongs to the enclosing object and ends its last field. In
      // {"a":[1,2],"b":3} the comma inside a stands at depth 1 and is passed, giving [1,2]; b
      // stops at the brace, giving 3.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  // The value stays raw JSON: strings keep their quotes and escapes, and the expected texts below
  // are written that way.
  return line.substr(from, to - from);
}

// A final newline adds no empty line, so the size equals the number of lines written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatchTest, BadArgumentsAndUnbuiltEntries) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } rows[] = {
      {{"--entry", "36", "--bogus"}, kBatchBadArguments, "unknown option '--bogus'"},
      {{"--entry", "36", "--columns", "70000"}, kBatchBadArguments, "--columns 70000 is out of range"},
      {{"--entry", "36", "--columns", "abc"}, kBatchBadArguments, "takes a number"},
      {{"--entry", "276"}, kBatchBadArguments, "unknown entry '276'"},
      {{"--entry", "257"}, kBatchBadArguments, "entry 257 is the separator"},
      {{"--entry", "36", "--param", "nope=1"}, kBatchBadArguments, "unknown parameter 'nope'"},
      {{"--entry", "36", "--start", "3,x"}, kBatchBadArguments, "--start takes keys"},
      {{"--columns", "5"}, kBatchBadArguments, "no entry given"},
      {{"--entry", "198"}, kBatchNotBuilt, "entry 198 is not built yet"},
      {{"--entry", "36", "--presort", "3"}, kBatchNotBuilt, "pre-sorting 3 is not built yet"},
  };
  for (const auto& row : rows) {
    const BatchResult r = Batch(row.args);
    EXPECT_EQ(r.code, row.code) << row.message;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    // Exactly one newline means that the message is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(BatchTest, EveryEntryOfOneCallWorksOnTheSameStartSetAndTheSameDraws) {
  // Entry 43 runs before and after 36, so the third run matches the first only if the run in
  // between changed neither the start set nor the draws.
  const BatchResult r = Batch({"--entry", "43,36,43", "--columns", "60", "--distinct", "9", "--keys"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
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

TEST(BatchTest, GivenStartSetTraceAndAbort) {
  BatchResult r = Batch({"--entry", "41", "--start", "3,1,2", "--keys", "--trace"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  // Each pair is a key and its start position. Key 3 began at position 0 and still carries that 0
  // when it ends up last.
  EXPECT_EQ(Field(r.out, "start"), "[[3,0],[1,1],[2,2]]");
  EXPECT_EQ(Field(r.out, "result"), "[[1,1],[2,2],[3,0]]");
  // at() throws on a trace that is too short, which fails the test instead of reading past the
  // end.
  EXPECT_EQ(Lines(r.trace).at(0), "C 0 2");
  EXPECT_EQ(Lines(r.trace).at(1), "S 0 2");

  r = Batch({"--entry", "36,178", "--columns", "300", "--abort-after", "50"});
  // An aborted run still counts as a success; the fields below tell that it was cut short, with
  // every element still present.
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  for (const std::string& line : Lines(r.out)) {
    EXPECT_EQ(Field(line, "aborted"), "true");
    EXPECT_EQ(Field(line, "permutation"), "true");
    // rfind with position 0 tests for a prefix. The doubled backslashes match the escaped newlines
    // of the raw JSON.
    EXPECT_EQ(Field(line, "report").rfind("\"Sortierung abgebrochen\\n\\n", 0), 0u);
  }
}

TEST(BatchTest, CsvHasAHeaderAndOneRowPerRun) {
  const BatchResult r = Batch({"--entry", "36,37", "--columns", "20", "--format", "csv"});
  ASSERT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(r.out.rfind("entry,item,columns,rows,sorted,permutation,stable,aborted,", 0), 0u);
  // The leading newline ties the number to the start of a row, where the entry column stands, so a
  // 36 among the other values does not count.
  EXPECT_NE(r.out.find("\n36,"), std::string::npos);
  EXPECT_NE(r.out.find("\n37,"), std::string::npos);
}

TEST(BatchTest, RefusedRunIsNoFailure) {
  // 176 declines an unsorted set of the first value distributions.
  const BatchResult r = Batch({"--entry", "176", "--columns", "30"});
  // The refusal shows in a field of the output, not in the exit code, and the set must still hold
  // its elements.
  EXPECT_EQ(r.code, kBatchOk) << r.err;
  EXPECT_EQ(Field(r.out, "refused"), "true");
  EXPECT_EQ(Field(r.out, "permutation"), "true");
}

}  // namespace
}  // namespace ord::testing
