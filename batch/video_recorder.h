#pragma once
// ordnarium-batch --video: one run recorded as the processing window shows it. The
// primitives draw into the headless host's kept image, laid out and drawn by the same
// code as the window's (colours, palettes, the comparison highlight, "richtiges
// Bewegen", the background); the frames are cut from that image while the run goes on.
//
// A silent first run counts the run's counted primitive calls N; the recorded run
// then takes its frames evenly spread over those calls, so that the run fills the
// video's length whatever N is, and the finished set stands still for the last two
// seconds.

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/video_encoder.h"

namespace ord {

class HeadlessHost;

inline constexpr int kVideoFramesPerSecond = 30;
inline constexpr int kVideoHoldFrames = 2 * kVideoFramesPerSecond;  // the finished set
inline constexpr double kDefaultVideoSeconds = 15;
inline constexpr double kShortestVideoSeconds = 3;  // at least a second of the run
// The largest frame side: H.264's levels end there, and a frame and the kept image of
// that size already take a quarter of a gigabyte each.
inline constexpr int kLargestVideoSide = 8192;

// The memory a recording may take for its frames: our frame, the host's kept image and
// the encoder's queue of frames (x264 holds some forty of them). A larger frame size is
// refused with its estimate rather than driving the machine into swap.
inline constexpr double kVideoMemoryBudget = 4.0 * 1024 * 1024 * 1024;  // 4 GB

// The estimated memory of frames of width x height in the format, in bytes.
double VideoFrameMemory(int width, int height, VideoFormat format);

// One line when frames of width x height in the format would take more than the budget
// (`what` names the size: "--video-size 8192x8192"), else empty.
std::string VideoMemoryProblem(int width, int height, VideoFormat format, const std::string& what);

// Where the set's columns x rows stand in a frame: each element `Scale` pixels wide,
// each key step `Scale` pixels high, with the background around.
struct VideoFrameLayout {
  int Width = 0, Height = 0;
  int Scale = 1;
  int Left = 0, Top = 0;
};

// The frame for a set of columns x rows: without a size asked for, the set's own size
// (one more background column or row where the codec needs even sizes); with one, the
// largest whole scale that fits, centred. An error line instead when the size cannot
// hold the set or the codec.
struct VideoFramePlan {
  std::optional<VideoFrameLayout> Layout;
  std::string Problem;
};
VideoFramePlan PlanVideoFrame(int columns, int rows, std::optional<std::pair<int, int>> size,
                              VideoFormat format);

// The number of frames that show the run (the hold comes after them) for a video of
// about `seconds`.
int VideoRunFrames(double seconds);

class VideoRecorder {
 public:
  VideoRecorder(std::string path, std::optional<std::pair<int, int>> size, double seconds,
                bool quiet, std::ostream& err);
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Creates the (temporary) file, so that a bad path is told before any run. Every
  // call returns an empty string when all went well and one line otherwise.
  std::string Open();
  // After the silent run, which counted the calls, on a set of columns x rows: the host
  // keeps its pixels, the frames are planned and the encoder started.
  std::string BeginRecording(int columns, int rows, HeadlessHost& host);
  // After the recorded run: the frames the run did not reach, the hold, the file under
  // its name.
  std::string Finish(HeadlessHost& host);

  // The batch's observers: a run starts (after its first drawing), a counted primitive
  // call is made.
  void RunStarted();
  void Call();
  // Called at every moment the window shows its picture (main thread).
  void ShowPoint();

 private:
  void AdvanceTo(std::uint64_t call);
  void CaptureDue();
  void EncodeCurrentPicture();
  void ComposeFrame();
  void ShowProgress(bool last);
  std::uint64_t CallOfFrame(int frame) const;

  std::string path_;
  std::optional<std::pair<int, int>> size_;
  VideoFormat format_ = VideoFormat::Mp4;
  bool quiet_ = false;
  std::ostream& err_;
  VideoEncoder encoder_;

  int runFrames_ = 0;
  int columns_ = 0, rows_ = 0;
  VideoFrameLayout layout_;
  std::vector<std::uint32_t> frame_;
  bool recording_ = false;
  std::uint64_t calls_ = 0;    // calls of the current run (made one at a time)
  std::uint64_t counted_ = 0;  // calls of the silent run
  // The next frame that is not yet due and the call that makes it due.
  int nextFrame_ = 0;
  std::uint64_t nextCall_ = 0;
  std::atomic<int> due_{0};  // frames whose call has been made
  int encoded_ = 0;          // frames taken (main thread)
  int shownPercent_ = -1;
  std::string problem_;      // the first encoding failure
};

}  // namespace ord
