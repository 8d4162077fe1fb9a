// The frames of a recorded run: when each is due, where it is taken, how it is cut from
// the kept image.

#include "batch/video_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "engine/headless_host.h"
#include "engine/main_thread_queue.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "engine/trace.h"

namespace ord {

namespace {

constexpr const char* kProgram = "ordnarium-batch";

// The recording the engine's show hook reaches.
VideoRecorder* gRecording = nullptr;

void AtShowPoint() {
  if (gRecording) gRecording->ShowPoint();
}

// Peak memory per pixel of the frame, measured at 2048 x 2048 with four encoder
// threads (0.92 GB for H.264, 0.59 GB for VP9, 0.07 GB for a GIF), rounded up.
constexpr double kBytesPerPixelH264 = 220;
constexpr double kBytesPerPixelVp9 = 150;
constexpr double kBytesPerPixelGif = 12;

std::string Gigabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", bytes / (1024.0 * 1024 * 1024));
  return text;
}

}  // namespace

double VideoFrameMemory(int width, int height, VideoFormat format) {
  const double perPixel = format == VideoFormat::Mp4    ? kBytesPerPixelH264
                          : format == VideoFormat::WebM ? kBytesPerPixelVp9
                                                        : kBytesPerPixelGif;
  return double(width) * double(height) * perPixel;
}

std::string VideoMemoryProblem(int width, int height, VideoFormat format, const std::string& what) {
  const double bytes = VideoFrameMemory(width, height, format);
  if (bytes <= kVideoMemoryBudget) return {};
  const char* name = format == VideoFormat::Mp4 ? "an MP4 (H.264)" : format == VideoFormat::WebM ? "a WebM (VP9)" : "a GIF";
  return what + " would take about " + Gigabytes(bytes) + " of memory as " + name +
         ", above the budget of " + Gigabytes(kVideoMemoryBudget) + ": give a smaller size";
}

VideoFramePlan PlanVideoFrame(int columns, int rows, std::optional<std::pair<int, int>> size,
                              VideoFormat format) {
  VideoFrameLayout l;
  if (columns > kLargestVideoSide || rows > kLargestVideoSide)
    return {std::nullopt, "a set of " + std::to_string(columns) + "x" + std::to_string(rows) +
                              " does not fit a video (at most " + std::to_string(kLargestVideoSide) +
                              " pixels a side)"};
  const bool even = NeedsEvenSize(format);
  if (!size) {
    // One background column or row more where the codec needs even sizes.
    l.Width = columns + (even ? columns % 2 : 0);
    l.Height = rows + (even ? rows % 2 : 0);
    const std::string set = "a video of the set's " + std::to_string(columns) + "x" + std::to_string(rows);
    if (std::string problem = VideoMemoryProblem(l.Width, l.Height, format, set); !problem.empty())
      return {std::nullopt, problem};
    return {l, {}};
  }
  const auto [width, height] = *size;
  const std::string asked = std::to_string(width) + "x" + std::to_string(height);
  if (even && (width % 2 != 0 || height % 2 != 0))
    return {std::nullopt, "--video-size " + asked + ": an MP4 (H.264) needs an even width and height"};
  if (std::string problem = VideoMemoryProblem(width, height, format, "--video-size " + asked);
      !problem.empty())
    return {std::nullopt, problem};
  l.Width = width;
  l.Height = height;
  l.Scale = std::min(width / columns, height / rows);
  if (l.Scale < 1)
    return {std::nullopt, "--video-size " + asked + " is smaller than the set's " +
                              std::to_string(columns) + "x" + std::to_string(rows) +
                              " (every element takes at least one pixel)"};
  // Even margins keep each scaled element on whole blocks of the halved chroma.
  l.Left = (width - columns * l.Scale) / 2 / 2 * 2;
  l.Top = (height - rows * l.Scale) / 2 / 2 * 2;
  return {l, {}};
}

int VideoRunFrames(double seconds) {
  const double runSeconds = seconds - double(kVideoHoldFrames) / kVideoFramesPerSecond;
  return std::max(1, int(std::lround(runSeconds * kVideoFramesPerSecond)));
}

VideoRecorder::VideoRecorder(std::string path, std::optional<std::pair<int, int>> size,
                             double seconds, bool quiet, std::ostream& err)
    : path_(std::move(path)), size_(size), quiet_(quiet), err_(err) {
  format_ = VideoFormatFor(path_).value_or(VideoFormat::Mp4);
  runFrames_ = VideoRunFrames(seconds);
}

VideoRecorder::~VideoRecorder() {
  if (gRecording == this) {
    gRecording = nullptr;
    gShowHook = nullptr;
  }
}

std::string VideoRecorder::Open() { return encoder_.Open(path_, format_); }

std::string VideoRecorder::BeginRecording(int columns, int rows, HeadlessHost& host) {
  counted_ = calls_;
  columns_ = columns;
  rows_ = rows;
  const VideoFramePlan plan = PlanVideoFrame(columns, rows, size_, format_);
  if (!plan.Layout) return plan.Problem;
  layout_ = *plan.Layout;
  frame_.assign(std::size_t(layout_.Width) * std::size_t(layout_.Height), 0);

  // Every colour a frame can show: the elements' (the same set runs again), the
  // background and the line colour (the highlight and the counting sorts' lines).
  std::vector<std::uint32_t> colours = {BgrToRgb(BackgroundColor()), BgrToRgb(ForegroundColor())};
  for (int i = 0; i < columns; ++i) colours.push_back(BgrToRgb(Elements[std::size_t(i)].Color));
  if (std::string problem = encoder_.Start(layout_.Width, layout_.Height, kVideoFramesPerSecond, colours);
      !problem.empty())
    return problem;

  host.KeepPixels(true);
  // While workers make the calls, their frames are taken when the main thread pumps.
  host.OnProcessMessages = [this] {
    if (ConcurrentCounting.load(std::memory_order_relaxed)) CaptureDue();
  };
  gRecording = this;
  gShowHook = &AtShowPoint;
  recording_ = true;
  return {};
}

std::uint64_t VideoRecorder::CallOfFrame(int frame) const {
  // Frame j shows the run as call floor(j N / R) is made (frame 0: the start set).
  return std::uint64_t((unsigned __int128)(unsigned(frame)) * counted_ / unsigned(runFrames_));
}

void VideoRecorder::RunStarted() {
  calls_ = 0;
  if (!recording_) return;
  nextFrame_ = 0;
  nextCall_ = 0;
  due_ = 0;
  encoded_ = 0;
  AdvanceTo(0);
  CaptureDue();  // the start set as the run's first drawing left it
}

void VideoRecorder::AdvanceTo(std::uint64_t call) {
  int frame = nextFrame_;
  while (frame < runFrames_ && CallOfFrame(frame) <= call) ++frame;
  nextFrame_ = frame;
  nextCall_ = frame < runFrames_ ? CallOfFrame(frame) : UINT64_MAX;
  due_.store(frame, std::memory_order_release);
}

void VideoRecorder::Call() {
  const std::uint64_t call = ++calls_;
  if (!recording_) return;
  // What the calls before this one left and no drawing showed yet.
  if (OnMainThread()) CaptureDue();
  if (call >= nextCall_) AdvanceTo(call);
}

void VideoRecorder::ShowPoint() {
  if (OnMainThread()) CaptureDue();
}

void VideoRecorder::CaptureDue() {
  const int due = due_.load(std::memory_order_acquire);
  while (encoded_ < due) EncodeCurrentPicture();
}

void VideoRecorder::ComposeFrame() {
  const std::uint32_t background = BgrToRgb(BackgroundColor());
  std::fill(frame_.begin(), frame_.end(), background);
  const Surface& s = DrawSurface;
  if (s.Bits == nullptr || s.Width < columns_ || s.Height < rows_) return;
  const int scale = layout_.Scale;
  const std::size_t width = std::size_t(layout_.Width);
  for (int y = 0; y < rows_; ++y) {
    const std::uint32_t* source = s.Bits + std::size_t(y) * std::size_t(s.Stride);
    std::uint32_t* first = frame_.data() + std::size_t(layout_.Top + y * scale) * width + std::size_t(layout_.Left);
    std::uint32_t* out = first;
    for (int x = 0; x < columns_; ++x) out = std::fill_n(out, scale, source[x]);
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(first + std::size_t(copy) * width, first, std::size_t(columns_ * scale) * sizeof(std::uint32_t));
  }
}

void VideoRecorder::EncodeCurrentPicture() {
  ++encoded_;
  if (problem_.empty()) {
    ComposeFrame();
    problem_ = encoder_.AddFrame(frame_.data(), layout_.Width);
  }
  ShowProgress(false);
}

void VideoRecorder::ShowProgress(bool last) {
  if (quiet_) return;
  const int total = runFrames_ + kVideoHoldFrames;
  const int percent = int(std::int64_t(encoded_) * 100 / total);
  if (!last && percent == shownPercent_) return;
  shownPercent_ = percent;
  err_ << '\r' << kProgram << ": video " << path_ << ": " << encoded_ << '/' << total << " frames";
  if (last) err_ << '\n';
  err_.flush();
}

std::string VideoRecorder::Finish(HeadlessHost& host) {
  if (!recording_) return "the video was not recorded";
  CaptureDue();
  gRecording = nullptr;
  gShowHook = nullptr;
  host.OnProcessMessages = nullptr;
  recording_ = false;
  // A run that made fewer calls than the silent one (or was aborted sooner) ends on
  // its last picture; then the finished set stands still.
  while (encoded_ < runFrames_ + kVideoHoldFrames) EncodeCurrentPicture();
  ShowProgress(true);
  host.KeepPixels(false);
  if (!problem_.empty()) return problem_;
  return encoder_.Finish();
}

}  // namespace ord
