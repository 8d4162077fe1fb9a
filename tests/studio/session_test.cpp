// The studio's session without its window: the race of two recordings, the two paces,
// stepping to a visible change, and the refusals that change nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "batch/pane_renderer.h"
#include "studio/session.h"

namespace ord {
namespace {

StudioChoices Choices(std::vector<int> entries, int columns = 60) {
  StudioChoices c;
  c.Entries = std::move(entries);
  c.Columns = columns;
  c.Rows = columns;
  return c;
}

TEST(StudioSession, TheShorterRunIsDoneWhileTheOtherGoesOn) {
  StudioRecordings r = RecordChoices(Choices({36, 178}));
  ASSERT_TRUE(r.Message.empty()) << r.Message;
  ASSERT_EQ(r.Runs.size(), 2u);
  // Both ran on the same start set.
  ASSERT_EQ(r.Runs[0].Start.size(), r.Runs[1].Start.size());
  for (std::size_t i = 0; i < r.Runs[0].Start.size(); ++i) EXPECT_EQ(r.Runs[0].Start[i].Key, r.Runs[1].Start[i].Key);
  const std::uint64_t bubble = r.Runs[0].Calls(), quick = r.Runs[1].Calls();
  ASSERT_GT(bubble, quick + 10);
  Player p;
  p.Load(std::move(r.Runs));
  EXPECT_EQ(p.Length(), bubble);
  p.SeekTo(quick + 10);
  EXPECT_EQ(p.Cursor(1).Call(), quick);
  EXPECT_TRUE(p.Cursor(1).AtEnd());
  EXPECT_EQ(p.Cursor(0).Call(), quick + 10);
  EXPECT_NE(PaneStepLine(p.Runs()[1], p.Cursor(1)).find("fertig"), std::string::npos);
  EXPECT_EQ(PaneStepLine(p.Runs()[0], p.Cursor(0)).find("fertig"), std::string::npos);
  // Played on at a fixed rate both end at their own counts.
  p.SetPlaying(true);
  p.Advance(1.0, double(bubble));
  EXPECT_FALSE(p.Playing());
  EXPECT_EQ(p.Cursor(0).Call(), bubble);
  EXPECT_EQ(p.Cursor(1).Call(), quick);
  // The same length: each pane is as far through its own run.
  p.SetPace(Pace::Length);
  p.SeekTo(bubble / 2);
  EXPECT_EQ(p.Cursor(0).Call(), bubble / 2);
  EXPECT_EQ(p.Cursor(1).Call(), quick * (bubble / 2) / bubble);
}

TEST(StudioSession, StepsAndChangesMoveEveryPaneTogether) {
  StudioChoices c = Choices({36, 64}, 30);
  c.Highlight = true;
  StudioRecordings r = RecordChoices(c);
  ASSERT_TRUE(r.Message.empty()) << r.Message;
  Player p;
  p.Load(std::move(r.Runs));
  p.SeekTo(200);
  p.Step(-1);
  p.Step(-1);
  p.Step(-1);
  EXPECT_EQ(p.Position(), 197u);
  p.Step(1);
  EXPECT_EQ(p.Position(), 198u);
  // To the next change of any pane's picture: no pane drew between.
  p.StepToChange(true);
  const std::uint64_t next = p.Position();
  ASSERT_GT(next, 198u);
  bool drew = false;
  for (int i = 0; i < p.Panes(); ++i) drew = drew || p.Cursor(i).CallChangesPicture(p.PaneCall(i, next));
  EXPECT_TRUE(drew);
  for (std::uint64_t k = 199; k < next; ++k)
    for (int i = 0; i < p.Panes(); ++i) EXPECT_FALSE(p.Cursor(i).CallChangesPicture(p.PaneCall(i, k))) << k;
  p.StepToChange(false);
  EXPECT_LT(p.Position(), next);
}

TEST(StudioSession, RefusalsAreOneGermanMessageAndRecordNothing) {
  StudioChoices tooMany = Choices({36, 37, 38, 39, 40});
  StudioChoices badKeys = Choices({36});
  badKeys.PastedKeys = "5 3 x 1";
  StudioChoices oneKey = Choices({36});
  oneKey.PastedKeys = "7";
  const struct {
    const char* what;
    StudioChoices choices;
    std::uint64_t limit;
    const char* says;
  } cases[] = {
      {"five entries", tooMany, kRecordingCallLimit, "höchstens vier"},
      {"no entry", Choices({}), kRecordingCallLimit, "einen bis vier"},
      {"a key that is no number", badKeys, kRecordingCallLimit, "„x“"},
      {"one key", oneKey, kRecordingCallLimit, "zwischen 2 und 65.535"},
      {"a run too long", Choices({36, 178}), 500, "mehr als 500 Schritte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StudioRecordings r = RecordChoices(c.choices, c.limit);
    EXPECT_TRUE(r.Runs.empty());
    EXPECT_NE(r.Message.find(c.says), std::string::npos) << r.Message;
  }
}

TEST(StudioSession, PastedKeysAreTheStartSet) {
  StudioChoices c = Choices({36});
  c.PastedKeys = "5, 3; 8\n1 9";
  StudioRecordings r = RecordChoices(c);
  ASSERT_TRUE(r.Message.empty()) << r.Message;
  std::vector<int> keys;
  for (const TSortElement& e : r.Runs[0].Start) keys.push_back(e.Key);
  EXPECT_EQ(keys, (std::vector<int>{5, 3, 8, 1, 9}));
  RecordingCursor end(r.Runs[0]);
  end.SeekTo(r.Runs[0].Calls());
  std::vector<int> sorted;
  for (const ColumnState& s : end.State()) sorted.push_back(s.Key);
  EXPECT_EQ(sorted, (std::vector<int>{1, 3, 5, 8, 9}));
}

// The keys a call touched, as the sound hears them, read from the recording of a known
// run on 30 10 20: an insertion by moves (36) and a quicksort by exchanges (178), with
// and without the comparison highlight (the keys do not depend on what is drawn).
TEST(StudioSession, ARecordedCallGivesTheKeysItTouched) {
  const struct {
    int entry;
    bool highlight;
    std::uint64_t call;
    CallKeys keys;
  } cases[] = {
      {36, false, 1, {1, {20, 0}}},    // a read: the key it reads
      {36, false, 2, {}},              // the key held aside compared: no element touched
      {36, false, 5, {1, {30, 0}}},    // a move: the key it moves
      {36, false, 6, {1, {10, 0}}},    // the held key written back
      {36, false, 10, {1, {20, 0}}},
      {178, false, 1, {2, {30, 20}}},  // a comparison: both keys
      {178, false, 4, {2, {30, 20}}},  // an exchange: both keys, as they stood before
      {178, true, 1, {2, {30, 20}}},
      {178, true, 4, {2, {30, 20}}},
      {178, true, 7, {2, {20, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + (c.highlight ? " highlighted, call " : ", call ") + std::to_string(c.call));
    StudioChoices choices = Choices({c.entry});
    choices.PastedKeys = "30 10 20";
    choices.Highlight = c.highlight;
    const StudioRecordings r = RecordChoices(choices);
    ASSERT_TRUE(r.Message.empty()) << r.Message;
    const CallKeys keys = KeysOfCall(r.Runs[0], c.call);
    EXPECT_EQ(keys.Count, c.keys.Count);
    EXPECT_EQ(keys.Keys[0], c.keys.Keys[0]);
    EXPECT_EQ(keys.Keys[1], c.keys.Keys[1]);
  }
}

// Playing and single steps forward are heard, call by call; a seek is not.
TEST(StudioSession, PlayingAndSteppingAreHeardSeekingIsNot) {
  StudioChoices choices = Choices({178});
  choices.PastedKeys = "30 10 20";
  StudioRecordings r = RecordChoices(choices);
  ASSERT_TRUE(r.Message.empty()) << r.Message;
  Player p;
  p.Load(std::move(r.Runs));
  std::vector<CallKeys> heard;
  p.SetListener([&heard](int pane, const CallKeys& keys) {
    EXPECT_EQ(pane, 0);
    heard.push_back(keys);
  });
  p.SeekTo(3);
  EXPECT_TRUE(heard.empty());
  p.Step(1);  // the exchange
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (CallKeys{2, {30, 20}}));
  p.Step(-1);
  EXPECT_EQ(heard.size(), 1u);
  heard.clear();
  p.SetPlaying(true);
  p.Advance(1.0, 1000.0);  // to the end
  ASSERT_EQ(heard.size(), 4u);  // calls 4 to 7, comparisons and exchanges
  EXPECT_EQ(heard[3], (CallKeys{2, {20, 10}}));
}

// The window records in a thread of its own: the same recordings as in the foreground;
// a cancel stops a long run soon, keeps nothing of it and leaves the engine fit for the
// next recording; a recording still running when its owner goes is ended, not left.
TEST(StudioSession, ABackgroundRecordingCanBeCancelledAndLeavesNothingBehind) {
  const auto calls = [](const StudioRecordings& r) {
    std::vector<std::uint64_t> out;
    for (const Recording& run : r.Runs) out.push_back(run.Calls());
    return out;
  };
  const StudioRecordings front = RecordChoices(Choices({36, 178}));
  ASSERT_TRUE(front.Message.empty()) << front.Message;
  BackgroundRecording b;
  ASSERT_TRUE(b.Start(Choices({36, 178})));
  EXPECT_FALSE(b.Start(Choices({36})));
  StudioRecordings back = b.Take();
  EXPECT_FALSE(back.Cancelled);
  EXPECT_EQ(calls(back), calls(front));
  EXPECT_FALSE(b.Busy());

  // Bubble sorts of 8000 columns: seconds each, far longer than the wait for the start.
  const StudioChoices longRun = Choices({36, 40, 36, 40}, 8000);
  const auto waitForStart = [](const BackgroundRecording& r) {
    while (r.Now().Entry < 0 && !r.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  ASSERT_TRUE(b.Start(longRun));
  waitForStart(b);
  EXPECT_EQ(b.Now().Count, 4);
  b.Cancel();
  const StudioRecordings cancelled = b.Take();
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_TRUE(cancelled.Runs.empty());
  EXPECT_NE(cancelled.Message.find("abgebrochen"), std::string::npos) << cancelled.Message;
  ASSERT_TRUE(b.Start(Choices({36, 178})));
  EXPECT_EQ(calls(b.Take()), calls(front));
  {
    BackgroundRecording left;
    ASSERT_TRUE(left.Start(longRun));
    waitForStart(left);
  }
  EXPECT_EQ(calls(RecordChoices(Choices({36, 178}))), calls(front));
}

}  // namespace
}  // namespace ord
