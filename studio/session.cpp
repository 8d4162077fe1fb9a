// Recording the chosen entries and replaying them together.

#include "studio/session.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/headless_host.h"
#include "engine/run_state.h"
#include "panel/parameter_prompts.h"
#include "batch/batch.h"

namespace ord {

namespace {

// Bounds both the value of a pasted key and the number of keys ParsePastedKeys accepts.
constexpr int kLargestKey = 65535;

std::string Quoted(const std::string& s) { return "„" + s + "“"; }

}  // namespace

// Collects characters into a token until a separator ends it. Empty tokens are skipped, so "3,, 5"
// gives 3 and 5. One bad token rejects the whole text, and message is written only when the result
// is nullopt.
std::optional<std::vector<int>> ParsePastedKeys(const std::string& text, std::string& message) {
  std::vector<int> keys;
  std::string token;
  const auto take = [&]() -> bool {
    if (token.empty()) return true;
    const bool digits = std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The digit and length tests come first, so std::stoi sees at most five digits and can neither
    // throw nor overflow. Leading zeros count towards the length: "00007" is 7, "000007" is
    // refused.
    if (!digits || token.size() > 5 || std::stoi(token) < 1 || std::stoi(token) > kLargestKey) {
      message = "Die eingefügten Schlüssel müssen ganze Zahlen von 1 bis 65.535 sein; " + Quoted(token) +
                " ist keine.";
      return false;
    }
    keys.push_back(std::stoi(token));
    token.clear();
    return true;
  };
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ';' || c == '\n' || c == '\r' || c == '\t') {
      if (!take()) return std::nullopt;
    } else {
      token += c;
    }
  }
  // The last key usually has no separator after it and is still waiting in token.
  if (!take()) return std::nullopt;
  if (keys.size() < 2 || keys.size() > std::size_t(kLargestKey)) {
    message = "Es braucht zwischen 2 und 65.535 eingefügte Schlüssel, nicht " +
              GermanGrouped(std::int64_t(keys.size())) + ".";
    return std::nullopt;
  }
  return keys;
}

// All or nothing: recordings gather in a local list and reach out.Runs only after the last entry
// succeeds. Any refusal returns early with a Message and no runs; a cancel also sets Cancelled.
StudioRecordings RecordChoices(const StudioChoices& choices, std::uint64_t callLimit,
                               const RecordingWatch* watch) {
  StudioRecordings out;
  const auto cancelled = [watch] { return watch && watch->Cancelled && watch->Cancelled->load(); };
  const auto dropAll = [&out] {
    out.Runs.clear();
    out.Cancelled = true;
    out.Message = "Die Aufzeichnung wurde abgebrochen; die vorigen Aufzeichnungen bleiben.";
    return out;
  };
  if (choices.Entries.empty() || choices.Entries.size() > std::size_t(kMostPanes)) {
    out.Message = choices.Entries.empty() ? "Bitte zuerst einen bis vier Einträge wählen."
                                          : "Das Studio vergleicht höchstens vier Einträge; gewählt sind " +
                                                std::to_string(choices.Entries.size()) + ".";
    return out;
  }
  std::optional<std::vector<int>> keys;
  // Text made only of blanks and line breaks counts as nothing pasted, and the set is then built
  // from the chosen columns, rows, distribution and structure.
  if (!choices.PastedKeys.empty() &&
      std::any_of(choices.PastedKeys.begin(), choices.PastedKeys.end(), [](char c) { return c > ' '; })) {
    keys = ParsePastedKeys(choices.PastedKeys, out.Message);
    if (!keys) return out;
  }
  std::optional<int> threadLimit;
  if (!choices.ThreadLimit.empty()) {
    // The prompt's rule: a readable number of at least 1, anything else the preset.
    try {
      // std::stoi reads a leading number, so "4x" gives 4. It throws on unreadable or oversized
      // text, which leaves threadLimit unset, as does a number below 1.
      const int n = std::stoi(choices.ThreadLimit);
      if (n >= 1) threadLimit = n;
    } catch (...) {
    }
  }
  std::vector<Recording> runs;
  for (std::size_t index = 0; index < choices.Entries.size(); ++index) {
    const int entry = choices.Entries[index];
    if (cancelled()) return dropAll();
    if (watch && watch->Starting) watch->Starting(int(index), entry);
    BatchOptions o;
    o.entries = {entry};
    o.quiet = true;
    if (keys) {
      o.startKeys = keys;
    } else {
      o.columns = choices.Columns;
      o.rows = choices.Rows;
      o.values = choices.Distribution;
      o.structure = choices.Structure;
    }
    o.seed = choices.Seed;
    o.threadLimit = threadLimit;
    o.highlight = choices.Highlight;
    o.realMoving = choices.RealMoving;
    if (auto answer = choices.Parameters.find(entry); answer != choices.Parameters.end() && !answer->second.empty())
      if (const ParameterRow* row = ParameterRowForEntry(entry)) o.params.emplace_back(row->Key, answer->second);
    std::ostringstream err;
    std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
    if (!set) {
      out.Message = "Diese Startmenge lassen die Regeln des Bedienfelds nicht zu (" + Quoted(err.str().substr(
                        0, err.str().find('\n'))) + ").";
      return out;
    }
    set->Host->SetNumberFormat(NumberFormat{',', "."});
    // callLimit is handed to each entry's request separately; it is not a total shared by the
    // entries.
    RecordingRequest q{entry, set->Elements, set->Columns, set->Rows, set->RandomState, callLimit};
    // Each run of the recording from a fresh program, as the batch runs its entries.
    q.Prepare = [&o, host = set->Host] {
      std::ostringstream told;
      PrepareBatchStartSet(o, told);
      host->SetNumberFormat(NumberFormat{',', "."});
    };
    if (watch) q.Cancel = watch->Cancelled;
    RecordingResult r = RecordEntry(q, *set->Host);
    // An entry stopped by the cancel ended early: neither shown nor refused.
    if (cancelled()) return dropAll();
    if (!r.Recorded) {
      out.Message = r.Refusal;
      return out;
    }
    // An entry can deliver a recording and still have refused the set. Its own messages, joined by
    // blanks, then become the reason shown.
    if (r.Recorded->Refused) {
      std::string why;
      for (const std::string& m : r.Recorded->Messages) why += (why.empty() ? "" : " ") + m;
      out.Message = "Eintrag " + std::to_string(entry) + " lehnt diese Startmenge ab" +
                    (why.empty() ? "." : ": " + why);
      return out;
    }
    runs.push_back(std::move(*r.Recorded));
  }
  out.Runs = std::move(runs);
  return out;
}

// --- recording in the background ---

BackgroundRecording::~BackgroundRecording() {
  // The worker writes to members through this, so it must be joined before they are destroyed;
  // destroying a joinable std::thread would also end the program. Cancelling first shortens the
  // wait.
  if (!Busy()) return;
  Cancel();
  worker_.join();
}

bool BackgroundRecording::Start(StudioChoices choices, std::uint64_t callLimit) {
  if (Busy()) return false;
  // The members are reset before the thread exists, so no lock is needed here.
  cancelled_ = false;
  finished_ = false;
  // Entry stays -1 until the worker announces its first entry.
  progress_ = Progress{0, int(choices.Entries.size()), -1};
  result_ = StudioRecordings{};
  worker_ = std::thread([this, choices = std::move(choices), callLimit] {
    RecordingWatch watch;
    watch.Cancelled = &cancelled_;
    watch.Starting = [this](int index, int entry) {
      std::lock_guard<std::mutex> lock(mutex_);
      progress_.Index = index;
      progress_.Entry = entry;
    };
    StudioRecordings r = RecordChoices(choices, callLimit, &watch);
    // result_ and finished_ change under one lock, so whoever sees Finished() return true finds
    // the result complete.
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(r);
    finished_ = true;
  });
  return true;
}

bool BackgroundRecording::Finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

BackgroundRecording::Progress BackgroundRecording::Now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progress_;
}

void BackgroundRecording::Cancel() {
  // The exchange lets only the first cancel of a recording go on to raise AbortRequested.
  // BuildStartSet clears that flag again, whereas cancelled_ stays set until the next Start.
  if (!Busy() || cancelled_.exchange(true)) return;
  // The run under way stops; one that starts later finds the cancel (RecordingRequest).
  AbortRequested = true;
}

// Blocks until the worker ends, so a caller that must not wait asks Finished() first. With no
// recording started it returns an empty result.
StudioRecordings BackgroundRecording::Take() {
  if (!Busy()) return {};
  // The join must come before the lock: the worker needs mutex_ to store its result, and holding
  // it here would leave both waiting for each other.
  worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = false;
  return std::move(result_);
}

// --- the player ---

void Player::Load(std::vector<Recording> runs) {
  // runs_ is filled first because the cursors and renderers are built on its elements.
  runs_ = std::move(runs);
  cursors_.clear();
  renderers_.clear();
  for (const Recording& r : runs_) {
    cursors_.push_back(std::make_unique<RecordingCursor>(r));
    renderers_.push_back(std::make_unique<PaneRenderer>(r));
  }
  changed_.assign(runs_.size(), {});
  // No picture exists yet, so the first Render has to update every pane whole.
  whole_.assign(runs_.size(), true);
  position_ = 0;
  playing_ = false;
}

std::uint64_t Player::Length() const {
  std::uint64_t n = 0;
  for (const Recording& r : runs_) n = std::max(n, r.Calls());
  return n;
}

std::uint64_t Player::PaneCall(int pane, std::uint64_t position) const {
  return PaneCallAt(pace_, position, runs_[std::size_t(pane)].Calls(), Length());
}

// Under another pace the same position can stand for other calls, so the cursors are brought up to
// date at once.
void Player::SetPace(Pace pace) {
  pace_ = pace;
  Sync();
}

void Player::SetPlaying(bool playing) {
  // Wiedergabe at the end starts again from the beginning.
  if (playing && Position() >= Length()) SeekTo(0);
  playing_ = playing && Length() > 0;
}

void Player::Advance(double seconds, double stepsPerSecond) {
  if (!playing_) return;
  // position_ keeps fractions of a step between calls: at 10 steps per second, a call covering
  // 0.02 s adds 0.2.
  position_ = std::min(double(Length()), position_ + seconds * stepsPerSecond);
  if (position_ >= double(Length())) playing_ = false;
  Sync(/*sounding=*/true);
}

void Player::SeekTo(std::uint64_t position) {
  position_ = double(std::min(position, Length()));
  Sync();
}

// Only the sign of delta counts: -5 goes back one step, just as -1 does. A step forward is heard,
// a step back is silent.
void Player::Step(int delta) {
  const std::uint64_t p = Position();
  if (delta < 0) {
    // The test for 0 keeps the unsigned position from wrapping round to a huge value.
    SeekTo(p == 0 ? 0 : p - 1);
  } else {
    position_ = double(std::min(p + 1, Length()));
    Sync(/*sounding=*/true);
  }
}

void Player::StepToChange(bool forward) {
  // The nearest position past (before) this one at which a pane's call changes its
  // picture, found pane by pane on a copy of its cursor.
  const std::uint64_t here = Position();
  // Stays empty when no pane changes in that direction, and the position is then left as it is.
  std::optional<std::uint64_t> best;
  const std::uint64_t length = Length();
  for (int i = 0; i < Panes(); ++i) {
    const Recording& r = runs_[std::size_t(i)];
    RecordingCursor c(r);
    c.SeekTo(PaneCall(i, here));
    const std::uint64_t from = c.Call();
    if (forward) {
      c.StepToChange();
    } else {
      c.StepBackToChange();
    }
    if (c.Call() == from) continue;
    // The position at which this pane reaches that call.
    std::uint64_t at = c.Call();
    if (pace_ == Pace::Length && r.Calls() > 0) {
      const auto n = (unsigned __int128)r.Calls();
      // Rounds up. With 3 calls in a length of 10, call 2 gives (2 * 10 + 3 - 1) / 3 = 7; position
      // 6 would reach only 6 * 3 / 10 = 1.8 calls. The product of two 64-bit counts may need 128
      // bits.
      at = std::uint64_t(((unsigned __int128)c.Call() * length + n - 1) / n);  // first P showing the call
      if (!forward && at >= here) continue;
    }
    if (forward ? at <= here : at >= here) continue;
    // Keeps the candidate nearest to here: with panes changing at 12 and 15, going forward from 10
    // picks 12.
    if (!best || (forward ? at < *best : at > *best)) best = at;
  }
  if (best) SeekTo(*best);
}

// Moves each cursor to its pane's call for the current position. Short ways forward are stepped
// while the changed columns are collected; long ways and all ways back use SeekTo and mark the
// pane whole. The marks add up over several calls until Render uses them.
void Player::Sync(bool sounding) {
  // The calls heard of a stretch shown at once: the last ones.
  constexpr std::uint64_t kHeardCalls = 256;
  sounding = sounding && listener_;
  std::vector<int> scratch;
  for (int i = 0; i < Panes(); ++i) {
    RecordingCursor& c = *cursors_[std::size_t(i)];
    const std::uint64_t target = PaneCall(i, Position());
    const Recording& r = runs_[std::size_t(i)];
    std::vector<int>& changed = changed_[std::size_t(i)];
    // With a key interval of 1000, a cursor at 5000 and a target of 9000, the distance 4000
    // exceeds 2000: the cursor jumps to 8744 and the last 256 calls are stepped and heard.
    if (sounding && target > c.Call() + 2 * r.KeyInterval()) {
      // Too far to draw call by call: the picture whole, the last calls heard.
      c.SeekTo(target - kHeardCalls);
      changed.clear();
      whole_[std::size_t(i)] = true;
    }
    if (target >= c.Call() && target - c.Call() <= 2 * r.KeyInterval()) {
      // With 600 calls to go, the first 344 are stepped silently and the remaining 256 reach the
      // listener.
      if (sounding) {
        while (c.Call() + kHeardCalls < target) c.Step(whole_[std::size_t(i)] ? nullptr : &changed);
        while (c.Call() < target) {
          scratch.clear();
          const CallKeys keys = StepWithKeys(c, &scratch);
          if (!whole_[std::size_t(i)]) changed.insert(changed.end(), scratch.begin(), scratch.end());
          if (keys.Count > 0) listener_(i, keys);
        }
      }
      while (c.Call() < target) c.Step(whole_[std::size_t(i)] ? nullptr : &changed);
      // The list may hold a column many times and grows while nothing is rendered. Beyond four
      // entries per column it is dropped in favour of a whole update.
      if (changed.size() > std::size_t(4 * r.Columns)) {
        changed.clear();
        whole_[std::size_t(i)] = true;
      }
    } else {
      // A jump yields no list of changed columns, so the whole pane must be updated.
      c.SeekTo(target);
      changed.clear();
      whole_[std::size_t(i)] = true;
    }
  }
}

// Uses up the marks Sync left: afterwards no pane is whole and the lists are empty, so the next
// call updates only what has changed since.
void Player::Render(std::uint32_t* image, int stride, int width, int height) {
  const std::vector<PaneRect> grid = PaneGrid(Panes(), width, height);
  for (int i = 0; i < Panes(); ++i) {
    PaneRenderer& renderer = *renderers_[std::size_t(i)];
    const RecordingCursor& c = *cursors_[std::size_t(i)];
    if (whole_[std::size_t(i)]) {
      renderer.Update(c);
    } else {
      std::vector<int>& changed = changed_[std::size_t(i)];
      // std::unique removes only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7.
      std::sort(changed.begin(), changed.end());
      changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
      renderer.Update(c, &changed);
    }
    changed_[std::size_t(i)].clear();
    whole_[std::size_t(i)] = false;
    const PaneRect& g = grid[std::size_t(i)];
    renderer.Draw(c, image, stride, g.X, g.Y, g.Width, g.Height);
  }
}

}  // namespace ord
