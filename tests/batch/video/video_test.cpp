// ordnarium-batch --video: the written file read back through FFmpeg's libraries, frame
// by frame, against the pictures the window shows of the start set and the result.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/run_state.h"
#include "engine/surface.h"
#include "batch/batch.h"

namespace ord::testing {
namespace {

namespace fs = std::filesystem;

struct BatchResult {
  int code;
  std::string out, err, trace;
};

BatchResult Batch(const std::vector<std::string>& args) {
  std::ostringstream out, err, trace;
  const int code = RunBatch(args, out, err, trace);
  return {code, out.str(), err.str(), trace.str()};
}

// A folder of its own for each test, removed afterwards.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ordnarium_video_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

using Picture = std::vector<std::uint32_t>;  // 0x00RRGGBB, row by row
using Planes = std::vector<std::uint8_t>;    // Y, U, V of a 4:2:0 picture

std::size_t PlanesSize(int width, int height) {
  return std::size_t(width * height + 2 * (width / 2) * (height / 2));
}

struct Video {
  int width = 0, height = 0;
  // One per frame; empty for the frames not kept.
  std::vector<Picture> frames;
  std::vector<Planes> planes;  // as decoded, for the 4:2:0 codecs
  std::string problem;
};

// Every frame of the file, turned into RGB; the pixels of those that `keep` names.
Video Decode(const std::string& path,
             const std::function<bool(std::size_t)>& keep = [](std::size_t) { return true; }) {
  Video v;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    v.problem = "cannot open " + path;
    return v;
  }
  avformat_find_stream_info(format, nullptr);
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) {
    v.problem = "no video stream";
    avformat_close_input(&format);
    return v;
  }
  AVCodecContext* context = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
  avcodec_open2(context, decoder, nullptr);
  v.width = context->width;
  v.height = context->height;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* converter = nullptr;
  const auto receive = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      if (!keep(v.frames.size())) {
        v.frames.emplace_back();
        if (frame->format == AV_PIX_FMT_YUV420P) v.planes.emplace_back();
        continue;
      }
      converter = sws_getCachedContext(converter, frame->width, frame->height,
                                       AVPixelFormat(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_0RGB32, SWS_POINT, nullptr, nullptr, nullptr);
      Picture p(std::size_t(frame->width) * std::size_t(frame->height));
      std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(p.data())};
      const int outStride[1] = {frame->width * 4};
      sws_scale(converter, frame->data, frame->linesize, 0, frame->height, out, outStride);
      for (std::uint32_t& px : p) px &= 0xFFFFFF;
      v.frames.push_back(std::move(p));
      if (frame->format == AV_PIX_FMT_YUV420P) {
        Planes planes;
        for (int plane = 0; plane < 3; ++plane) {
          const int w = plane == 0 ? frame->width : frame->width / 2;
          const int h = plane == 0 ? frame->height : frame->height / 2;
          for (int y = 0; y < h; ++y) {
            const std::uint8_t* line = frame->data[plane] + std::size_t(y) * std::size_t(frame->linesize[plane]);
            planes.insert(planes.end(), line, line + w);
          }
        }
        v.planes.push_back(std::move(planes));
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == stream) {
      avcodec_send_packet(context, packet);
      receive();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(context, nullptr);
  receive();
  sws_freeContext(converter);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return v;
}

// Where the set stands in the frame.
struct Layout {
  int width, height, scale, left, top;
};

constexpr std::uint32_t kWhite = 0xFFFFFF;  // the default background
constexpr std::uint32_t kBlack = 0x000000;  // the default line colour (the highlight)

// The window's picture of a set: each element a line of its colour up from the bottom
// row, as high as its key, on the background; scaled and placed as `l` says.
Picture PictureOf(const std::vector<std::pair<int, std::uint32_t>>& set, int rows, const Layout& l) {
  Picture p(std::size_t(l.width) * std::size_t(l.height), kWhite);
  for (std::size_t x = 0; x < set.size(); ++x)
    for (int y = rows - set[x].first; y < rows; ++y)
      for (int dy = 0; dy < l.scale; ++dy)
        for (int dx = 0; dx < l.scale; ++dx)
          p[std::size_t(l.top + y * l.scale + dy) * std::size_t(l.width) +
            std::size_t(l.left + int(x) * l.scale + dx)] = set[x].second;
  return p;
}

// The start set and the result of the batch's --keys output with their colours: an
// element keeps its colour, and the run's array holds every element once.
struct Sets {
  std::vector<std::pair<int, std::uint32_t>> start, result;
  int rows = 0;
};

Sets SetsOf(const std::string& out) {
  const nlohmann::json j = nlohmann::json::parse(out.substr(0, out.find('\n')));
  std::map<int, std::uint32_t> colourOf;  // by start position
  const int n = j["columns"];
  for (int i = 0; i < n; ++i) colourOf[Elements[std::size_t(i)].StartPos] = BgrToRgb(Elements[std::size_t(i)].Color);
  Sets s;
  s.rows = j["rows"];
  for (const auto& e : j["start"]) s.start.emplace_back(int(e[0]), colourOf.at(int(e[1])));
  for (const auto& e : j["result"]) s.result.emplace_back(int(e[0]), colourOf.at(int(e[1])));
  return s;
}

// A picture in the lossy codecs' own terms: its 4:2:0 planes (Y, then U and V of a
// quarter of the size each), converted as the encoder converts.
Planes ToPlanes(const Picture& p, int width, int height) {
  SwsContext* converter = sws_getContext(width, height, AV_PIX_FMT_0RGB32, width, height,
                                         AV_PIX_FMT_YUV420P, SWS_AREA | SWS_ACCURATE_RND,
                                         nullptr, nullptr, nullptr);
  Planes planes(PlanesSize(width, height));
  const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(p.data())};
  const int inStride[1] = {width * 4};
  std::uint8_t* out[3] = {planes.data(), planes.data() + width * height,
                          planes.data() + width * height + (width / 2) * (height / 2)};
  const int outStride[3] = {width, width / 2, width / 2};
  sws_scale(converter, in, inStride, 0, height, out, outStride);
  sws_freeContext(converter);
  return planes;
}

// How far a lossy frame is from the picture: the share of samples (brightness per pixel,
// colour per 2 x 2 block) off by more than the codec's rounding.
double ShareOff(const Planes& frame, const Planes& expected) {
  constexpr int kTolerance = 24;
  std::size_t off = 0;
  for (std::size_t i = 0; i < frame.size(); ++i)
    if (std::abs(int(frame[i]) - int(expected[i])) > kTolerance) ++off;
  return double(off) / double(frame.size());
}

// The lossy codecs may soften a pixel here and there; a wrong picture is off nearly
// everywhere a line stands.
constexpr double kLossyShare = 0.02;

// How a frame may differ from the picture.
enum class Fidelity {
  Exact,       // a GIF of at most 256 colours
  NearestOf,   // a GIF of more: each pixel the nearest of the fixed palette
  Lossy,       // H.264, VP9
};

// The fixed palette's largest step is a fifth of a channel's range: half of it, rounded up.
constexpr int kPaletteTolerance = 26;

// Frame i of the video against the picture.
void ExpectFrame(const Video& v, std::size_t i, const Picture& expected, Fidelity fidelity,
                 const std::string& what) {
  ASSERT_EQ(v.frames[i].size(), expected.size()) << what;
  if (fidelity == Fidelity::Exact) {
    EXPECT_TRUE(v.frames[i] == expected) << what << ": differs from the picture";
  } else if (fidelity == Fidelity::NearestOf) {
    std::size_t off = 0;
    for (std::size_t p = 0; p < expected.size(); ++p)
      for (int shift : {0, 8, 16})
        if (std::abs(int((v.frames[i][p] >> shift) & 0xFF) - int((expected[p] >> shift) & 0xFF)) >
            kPaletteTolerance) {
          ++off;
          break;
        }
    EXPECT_EQ(off, 0u) << what << ": pixels far from their colour";
  } else {
    ASSERT_EQ(v.planes.size(), v.frames.size()) << what << ": not a 4:2:0 video";
    EXPECT_LT(ShareOff(v.planes[i], ToPlanes(expected, v.width, v.height)), kLossyShare) << what;
  }
}

constexpr int kShortVideoFrames = 90;  // --video-seconds 3 at 30 frames per second

TEST_F(VideoTest, FramesShowTheStartSetFirstAndTheResultLast) {
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> args;
    Layout layout;
    Fidelity fidelity;
  } rows[] = {
      {"H.264 at twice the set's size", "run.mp4",
       {"--entry", "178", "--columns", "32", "--rows", "24", "--video-size", "64x48"},
       {64, 48, 2, 0, 0}, Fidelity::Lossy},
      {"VP9 at twice the set's size", "run.webm",
       {"--entry", "178", "--columns", "32", "--rows", "24", "--video-size", "64x48"},
       {64, 48, 2, 0, 0}, Fidelity::Lossy},
      {"H.264 of an odd set: one more background column and row", "odd.mp4",
       {"--entry", "178", "--columns", "31", "--rows", "21"}, {32, 22, 1, 0, 0}, Fidelity::Lossy},
      {"GIF scaled by 3 and centred", "run.gif",
       {"--entry", "178", "--columns", "20", "--rows", "10", "--video-size", "64x40"},
       {64, 40, 3, 2, 4}, Fidelity::Exact},
      {"GIF of more than 256 colours", "many.gif",
       {"--entry", "178", "--columns", "300", "--rows", "20"}, {300, 20, 1, 0, 0},
       Fidelity::NearestOf},
      {"an aborted run ends on the picture it left", "aborted.gif",
       {"--entry", "178", "--columns", "20", "--rows", "10", "--abort-after", "40"},
       {20, 10, 1, 0, 0}, Fidelity::Exact},
      {"a parallel run, its calls made by workers", "parallel.gif",
       {"--entry", "126", "--columns", "32", "--rows", "16"}, {32, 16, 1, 0, 0}, Fidelity::Exact},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    for (const char* a : {"--keys", "--video-seconds", "3", "--video"}) args.push_back(a);
    args.push_back(PathOf(row.file));
    const BatchResult r = Batch(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // The progress line ends on the whole count.
    EXPECT_NE(r.err.find("90/90 frames\n"), std::string::npos) << r.err;
    const Sets sets = SetsOf(r.out);
    if (row.fidelity == Fidelity::NearestOf) {
      std::set<std::uint32_t> colours;
      for (const auto& e : sets.start) colours.insert(e.second);
      ASSERT_GT(colours.size(), 256u) << "the row needs a set of more colours";
    }
    const Video v = Decode(PathOf(row.file));
    ASSERT_EQ(v.problem, "");
    EXPECT_EQ(v.width, row.layout.width);
    EXPECT_EQ(v.height, row.layout.height);
    ASSERT_EQ(v.frames.size(), std::size_t(kShortVideoFrames));
    ExpectFrame(v, 0, PictureOf(sets.start, sets.rows, row.layout), row.fidelity, "first frame");
    ExpectFrame(v, v.frames.size() - 1, PictureOf(sets.result, sets.rows, row.layout), row.fidelity,
                "last frame");
    // The run moved the elements in between.
    EXPECT_NE(v.frames.front(), v.frames[kShortVideoFrames / 2]);
    EXPECT_EQ(Files(), std::vector<std::string>{row.file});  // no temporary file left
    fs::remove(PathOf(row.file));
  }
}

TEST_F(VideoTest, FifteenSecondsOfQuicksortOnFourHundredByThreeHundred) {
  const std::string file = PathOf("quicksort.mp4");
  const BatchResult r = Batch({"--entry", "178", "--columns", "400", "--rows", "300", "--keys",
                               "--quiet", "--video", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Sets sets = SetsOf(r.out);
  constexpr std::size_t kFrames = 15 * 30, kHold = 2 * 30;
  const Video v = Decode(file, [](std::size_t i) { return i == 0 || i >= kFrames - kHold; });
  ASSERT_EQ(v.problem, "");
  EXPECT_EQ(v.width, 400);
  EXPECT_EQ(v.height, 300);
  ASSERT_EQ(v.frames.size(), kFrames);
  const Layout own{400, 300, 1, 0, 0};
  ExpectFrame(v, 0, PictureOf(sets.start, sets.rows, own), Fidelity::Lossy, "first frame");
  const Picture sorted = PictureOf(sets.result, sets.rows, own);
  // The sorted set stands still for the last two seconds.
  ExpectFrame(v, kFrames - kHold, sorted, Fidelity::Lossy, "first frame of the last two seconds");
  ExpectFrame(v, v.frames.size() - 1, sorted, Fidelity::Lossy, "last frame");
  // The tolerance tells the two apart.
  EXPECT_GT(ShareOff(v.planes.front(), ToPlanes(sorted, v.width, v.height)), 10 * kLossyShare);
}

// The silent run leaves no trace, and recording changes nothing of the run.
TEST_F(VideoTest, TheRecordedRunIsTheRunWithoutVideo) {
  const std::vector<std::string> args = {"--entry", "178", "--columns", "40", "--keys", "--trace", "--quiet"};
  const BatchResult plain = Batch(args);
  std::vector<std::string> withVideo = args;
  withVideo.insert(withVideo.end(), {"--video-seconds", "3", "--video", PathOf("run.gif")});
  const BatchResult recorded = Batch(withVideo);
  ASSERT_EQ(plain.code, 0);
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  EXPECT_EQ(recorded.trace, plain.trace);
  const auto a = nlohmann::json::parse(plain.out), b = nlohmann::json::parse(recorded.out);
  for (const char* field : {"comparisons", "moves", "swaps", "start", "result", "sorted"})
    EXPECT_EQ(a[field], b[field]) << field;
}

// Frames are taken where the window shows the picture, so the display options show: a
// compared pair in the line colour (but for its top pixel), a lifted element as its
// bottom row only.
TEST_F(VideoTest, HighlightAndLiftedColumnsShowAsTheOptionsSay) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string settings;  // lines of a settings file, if any
    std::uint32_t background, line;
    bool highlight, lifted;
  } rows[] = {
      {"plain", {}, "", kWhite, kBlack, false, false},
      {"--highlight", {"--highlight"}, "", kWhite, kBlack, true, false},
      {"--real-moving", {"--real-moving"}, "", kWhite, kBlack, false, true},
      {"--highlight on black", {"--highlight", "--background", "black"}, "", kBlack, kWhite, true, false},
      {"the settings file's boxes", {}, "CheckBox15.Checked=1\nCheckBox24.Checked=1\n", kWhite, kBlack,
       true, true},
  };
  // Every key at least 2: only a lifted column shows background just above its bottom row.
  const std::vector<int> keys = {5, 3, 8, 2, 7, 4, 6, 9};
  const int rowCount = 9;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = PathOf("options.gif");
    std::vector<std::string> args = {"--entry", "178", "--start", "5,3,8,2,7,4,6,9", "--quiet",
                                     "--video-seconds", "3", "--video", file};
    args.insert(args.end(), row.args.begin(), row.args.end());
    if (!row.settings.empty()) {
      const std::string settings = PathOf("ordnarium.ini");
      std::ofstream(settings) << "[options]\n" << row.settings;
      args.insert(args.end(), {"--settings", settings});
    }
    const BatchResult r = Batch(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const Video v = Decode(file);
    ASSERT_EQ(v.width, int(keys.size()));
    ASSERT_EQ(v.height, rowCount);
    EXPECT_EQ(v.frames.front()[0], row.background);  // above the first line
    bool highlight = false, lifted = false;
    for (const Picture& f : v.frames) {
      for (int x = 0; x < v.width; ++x) {
        if (f[std::size_t((rowCount - 1) * v.width + x)] == row.line) highlight = true;
        if (f[std::size_t((rowCount - 2) * v.width + x)] == row.background) lifted = true;
      }
    }
    EXPECT_EQ(highlight, row.highlight);
    EXPECT_EQ(lifted, row.lifted);
  }
}

TEST_F(VideoTest, BadRequestsGetOneLineAndLeaveNoFile) {
  // A video of the same name from before stays as it was when a recording fails.
  const std::string old = PathOf("old.mp4");
  std::ofstream(old) << "an earlier video";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {"unknown extension", {"--entry", "178", "--video", PathOf("run.avi")},
       "--video takes a file ending in .mp4, .webm or .gif"},
      {"no such folder", {"--entry", "178", "--video", PathOf("missing/run.mp4")}, "cannot write '"},
      {"a folder", {"--entry", "178", "--video", dir_.string() + "/"}, "--video takes a file ending in"},
      {"too small for the set", {"--entry", "178", "--video", old, "--video-size", "100x100"},
       "--video-size 100x100 is smaller than the set's 256x256"},
      {"a set too wide for any frame", {"--entry", "178", "--columns", "9000", "--rows", "10", "--video", old},
       "a set of 9000x10 does not fit a video (at most 8192 pixels a side)"},
      {"odd size for H.264", {"--entry", "178", "--video", old, "--video-size", "513x512"},
       "--video-size 513x512: an MP4 (H.264) needs an even width and height"},
      {"five entries", {"--entry", "178,179,180,181,182", "--video", old}, "--video races at most 4 entries, not 5"},
      {"a growth table", {"--entry", "178", "--sizes", "64,128", "--video", old},
       "--video records one run, not a growth table (--sizes)"},
      {"size without a video", {"--entry", "178", "--video-size", "64x64"}, "--video-size needs --video FILE"},
      {"display option without a video", {"--entry", "178", "--highlight"},
       "--highlight needs --video FILE"},
      {"too short", {"--entry", "178", "--video", old, "--video-seconds", "2.5"},
       "--video-seconds takes a number of seconds from 3"},
      // The encoder's frame queue alone would take some 14 GB.
      {"frames beyond the memory budget", {"--entry", "178", "--video", old, "--video-size", "8192x8192"},
       "--video-size 8192x8192 would take about 13.8 GB of memory as an MP4 (H.264), above the "
       "budget of 4.0 GB: give a smaller size"},
      {"a set beyond the memory budget", {"--entry", "178", "--columns", "8000", "--rows", "8000", "--video", old},
       "a video of the set's 8000x8000 would take about"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"--quiet"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const BatchResult r = Batch(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("ordnarium-batch: " + row.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Files(), std::vector<std::string>{"old.mp4"});
  }
  std::ifstream in(old);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "an earlier video");
}

// A recording cut short by Ctrl+C, a kill or a closed terminal leaves no temporary file
// (nor the video) behind, and the program ends by the signal as it would have.
TEST_F(VideoTest, AnInterruptedRecordingRemovesItsTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string video = PathOf("long.mp4");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As started from a terminal, also where the test was started with the signal
      // ignored (in the background).
      struct sigaction current = {};
      sigaction(signal, nullptr, &current);
      if (current.sa_handler == SIG_IGN) std::signal(signal, SIG_DFL);
      // An hour of frames of a slow sort: the signal comes long before the end.
      const BatchResult r = Batch({"--entry", "36", "--columns", "600", "--video", video,
                                   "--video-seconds", "3600", "--quiet"});
      _exit(r.code == 0 ? 0 : 10 + r.code);
    }
    // The temporary file appears as the recording opens.
    bool opened = false;
    for (int tries = 0; tries < 6000 && !opened; ++tries) {
      opened = !Files().empty();
      if (!opened) usleep(5000);
    }
    ASSERT_TRUE(opened);
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ord::testing
