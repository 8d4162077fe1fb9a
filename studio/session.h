#pragma once
// The studio without its window: the choices of a comparison (entries, start set,
// parameters), the recordings made from them, and the replay position of every pane.
// No Qt here; the window and the tests drive it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/call_keys.h"
#include "batch/pane_renderer.h"
#include "batch/race_video.h"
#include "run/recording.h"

namespace ord {

inline constexpr int kMostPanes = 4;

struct StudioChoices {
  std::vector<int> Entries;
  // The start set, as the panel's fields take it (its rules clamp and derive).
  int Columns = 100, Rows = 100;
  int Distribution = 0, Structure = 0;
  std::optional<std::uint64_t> Seed;
  std::string PastedKeys;  // keys typed or pasted; empty: the set from the fields
  // An entry's parameter answer and the thread limit, as a prompt would take them;
  // empty: the prompt's preset.
  std::map<int, std::string> Parameters;
  std::string ThreadLimit;
  bool Highlight = false, RealMoving = false;
};

// Pasted keys: whole numbers 1..65535 separated by spaces, commas, semicolons or line
// breaks, at least two. Nullopt with a German message otherwise.
std::optional<std::vector<int>> ParsePastedKeys(const std::string& text, std::string& message);

struct StudioRecordings {
  std::vector<Recording> Runs;  // one per entry, in the order chosen
  std::string Message;          // German; set when nothing was recorded
  bool Cancelled = false;       // stopped on request: nothing recorded
};

// What a recording tells while it goes on, and how it is stopped: Starting is called
// before each entry (its place 0.. among the chosen, the entry); once Cancelled is set
// nothing more is recorded and what was is dropped. The one who sets the flag also
// aborts the running entry (BackgroundRecording does both).
struct RecordingWatch {
  std::function<void(int index, int entry)> Starting;
  const std::atomic<bool>* Cancelled = nullptr;
};

// Records every chosen entry on the same start set from the same random draws. One
// refusal (too many entries, bad keys, a run too long) refuses all.
StudioRecordings RecordChoices(const StudioChoices& choices,
                               std::uint64_t callLimit = kRecordingCallLimit,
                               const RecordingWatch* watch = nullptr);

// RecordChoices in a thread of its own, so that the window goes on answering while it
// records. The engine's state is global: one recording at a time in the process, and
// while it runs nothing else may touch the engine or its controls. One thread (the
// window's) starts, asks, cancels and takes.
class BackgroundRecording {
 public:
  BackgroundRecording() = default;
  // Cancels a recording still running and waits for its thread.
  ~BackgroundRecording();
  BackgroundRecording(const BackgroundRecording&) = delete;
  BackgroundRecording& operator=(const BackgroundRecording&) = delete;

  // Starts; false while an earlier recording runs or waits to be taken.
  bool Start(StudioChoices choices, std::uint64_t callLimit = kRecordingCallLimit);
  // Started and not taken yet.
  bool Busy() const { return worker_.joinable(); }
  // Its result waits to be taken.
  bool Finished() const;
  struct Progress {
    int Index = 0, Count = 0;  // the entry's place 0.. among Count chosen
    int Entry = -1;            // -1 before the first entry starts
  };
  Progress Now() const;
  // Stops the running entry through the engine's abort flag and records nothing more;
  // returns at once (Finished tells when it has stopped).
  void Cancel();
  bool CancelRequested() const { return cancelled_.load(); }
  // Waits for the end and hands the result over (Cancelled when it was stopped).
  StudioRecordings Take();

 private:
  mutable std::mutex mutex_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  bool finished_ = false;
  Progress progress_;
  StudioRecordings result_;
};

// The replay of up to four recordings: one position P in 0..Length() (the longest
// run's calls); pane i shows call min(P, N_i) with the step pace, P N_i / Length()
// with the length pace.
class Player {
 public:
  void Load(std::vector<Recording> runs);
  const std::vector<Recording>& Runs() const { return runs_; }
  int Panes() const { return int(runs_.size()); }
  std::uint64_t Length() const;
  std::uint64_t Position() const { return std::uint64_t(position_); }
  Pace GetPace() const { return pace_; }
  void SetPace(Pace pace);
  std::uint64_t PaneCall(int pane, std::uint64_t position) const;
  const RecordingCursor& Cursor(int pane) const { return *cursors_[std::size_t(pane)]; }

  bool Playing() const { return playing_; }
  void SetPlaying(bool playing);
  // Goes on by seconds x stepsPerSecond while playing; stops at the end.
  void Advance(double seconds, double stepsPerSecond);
  void SeekTo(std::uint64_t position);
  void Step(int delta);  // one position forward or back
  // To the next (previous) position at which some pane's picture changes.
  void StepToChange(bool forward);

  // While set, the calls that playing or a step forward shows are heard through it:
  // the keys each touched, pane by pane (a seek is silent). Of a long stretch shown at
  // once only its last calls are given (the sound keeps only the latest anyway).
  using CallListener = std::function<void(int pane, const CallKeys& keys)>;
  void SetListener(CallListener listener) { listener_ = std::move(listener); }

  // Draws the panes into an image of width x height (stride pixels a row).
  void Render(std::uint32_t* image, int stride, int width, int height);

 private:
  void Sync(bool sounding = false);
  std::vector<Recording> runs_;
  CallListener listener_;
  std::vector<std::unique_ptr<RecordingCursor>> cursors_;
  std::vector<std::unique_ptr<PaneRenderer>> renderers_;
  std::vector<std::vector<int>> changed_;  // columns drawn since the last render
  std::vector<bool> whole_;                // every column to be drawn at the next render
  double position_ = 0;
  Pace pace_ = Pace::Steps;
  bool playing_ = false;
};

}  // namespace ord
