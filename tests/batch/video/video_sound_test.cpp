// ordnarium-batch --video FILE --sound: the audio track read back through FFmpeg's
// libraries (codec, length against the frames, where the tones fall, the same samples
// on a second run), and the calls' place on the video's time line.

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "batch/batch.h"
#include "batch/video_recorder.h"
#include "batch/video_sound.h"
#include "engine/run_state.h"

namespace ord::testing {
namespace {

namespace fs = std::filesystem;

// Every call lands in the first frame that shows it (frame j shows call
// floor(j calls / frames)), in call order, inside that frame's samples.
TEST(VideoSoundTest, EachCallSoundsInTheFrameThatFirstShowsIt) {
  const int perFrame = SoundSamplesPerFrame();
  ASSERT_EQ(perFrame, 1600);
  const struct {
    std::uint64_t calls;
    int frames;
  } rows[] = {{1, 390}, {7, 390}, {390, 390}, {391, 390}, {1000, 390}, {123457, 390}, {5, 1}, {2000, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.calls) + " calls over " + std::to_string(row.frames) + " frames");
    const auto shownBy = [&](std::int64_t j) {
      return std::uint64_t((unsigned __int128)(j) * row.calls / unsigned(row.frames));
    };
    std::int64_t last = -1;
    for (std::uint64_t k = 1; k <= row.calls; ++k) {
      const std::int64_t sample = VideoSampleOfCall(k, row.calls, row.frames);
      const std::int64_t frame = sample / perFrame;
      ASSERT_GE(frame, 1) << "call " << k;
      ASSERT_LE(frame, row.frames) << "call " << k;
      ASSERT_GE(shownBy(frame), k) << "call " << k;
      ASSERT_LT(shownBy(frame - 1), k) << "call " << k;
      ASSERT_GE(sample, last) << "call " << k;  // in call order
      last = sample;
    }
    // A call the counting run did not make: the finished set's first frame.
    EXPECT_EQ(VideoSampleOfCall(row.calls + 1, row.calls, row.frames), std::int64_t(row.frames) * perFrame);
  }
}

// A run of a few calls, made twice (counted, then recorded), against a set whose keys
// are known: each call sounds the keys it touches (a write the key it leaves), in the
// frame that shows it; the voice's events give a mixer of several runs the same track
// as the one pulled frame by frame.
TEST(VideoSoundTest, CallsSoundTheKeysTheyTouch) {
  constexpr int kRows = 50, kFrames = 4;
  const int perFrame = SoundSamplesPerFrame();
  Elements.assign(8, TSortElement{});
  const auto setKeys = [] {
    for (int i = 0; i < 8; ++i) Elements[std::size_t(i)].Key = Word(i * 5);
  };
  struct Step {
    TraceOp op;
    int a, b;
  };
  // Four calls over four frames: one call a frame, each at its frame's start.
  const Step steps[] = {{TraceOp::VisibleCompare, 1, 6}, {TraceOp::KeyCompare, 0, 0},
                        {TraceOp::Write, 2, 44}, {TraceOp::Move, 3, 7}};
  VideoSound sound(kFrames, /*voice=*/1);
  const auto run = [&] {
    setKeys();
    sound.RunStarted();
    for (const Step& s : steps) {
      sound.Call(s.op, s.a, s.b);
      if (s.op == TraceOp::Write) Elements[2].Key = 44;  // the write, made after its call
    }
  };
  run();
  sound.BeginRecording(kRows);
  run();
  std::vector<float> pulled(std::size_t(kFrames + 1) * std::size_t(perFrame) * 2);
  for (int f = 0; f <= kFrames; ++f) sound.Pull(pulled.data() + std::size_t(f) * std::size_t(perFrame) * 2, std::size_t(perFrame));

  const std::vector<SoundEvent> events = sound.Events();
  ASSERT_EQ(events.size(), 3u);  // the key comparison touches no element
  const struct {
    std::int64_t sample;
    std::vector<int> keys;
  } expected[] = {{1 * perFrame, {5, 30}}, {3 * perFrame, {44}}, {4 * perFrame, {35}}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(events[i].Voice, 1);
    EXPECT_EQ(events[i].Sample, expected[i].sample);
    ASSERT_EQ(events[i].KeyCount, int(expected[i].keys.size()));
    for (std::size_t k = 0; k < expected[i].keys.size(); ++k) EXPECT_EQ(events[i].Keys[k], expected[i].keys[k]);
  }
  std::vector<SoundEvent> asVoiceZero = events;
  for (SoundEvent& e : asVoiceZero) e.Voice = 0;
  EXPECT_EQ(RenderSoundTrack({{0, kRows}}, asVoiceZero, std::size_t(kFrames + 1) * std::size_t(perFrame)), pulled);
}

struct Track {
  AVCodecID codec = AV_CODEC_ID_NONE;
  int audioStreams = 0;
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
  std::int64_t videoFrames = 0;
  double frameRate = 0;
  std::string problem;
};

float SampleAt(const AVFrame* f, int i, int channel) {
  switch (f->format) {
    case AV_SAMPLE_FMT_FLTP:
      return reinterpret_cast<const float*>(f->data[channel])[i];
    case AV_SAMPLE_FMT_FLT:
      return reinterpret_cast<const float*>(f->data[0])[i * f->ch_layout.nb_channels + channel];
    case AV_SAMPLE_FMT_S16P:
      return reinterpret_cast<const std::int16_t*>(f->data[channel])[i] / 32768.0f;
    case AV_SAMPLE_FMT_S16:
      return reinterpret_cast<const std::int16_t*>(f->data[0])[i * f->ch_layout.nb_channels + channel] / 32768.0f;
    default:
      return NAN;
  }
}

// The audio decoded and the video's frames counted.
Track ReadBack(const std::string& path) {
  Track t;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    t.problem = "cannot open " + path;
    return t;
  }
  avformat_find_stream_info(format, nullptr);
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++t.audioStreams;
  const AVCodec* decoder = nullptr;
  const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (audio < 0 || !decoder || video < 0) {
    t.problem = "no audio or no video stream";
    avformat_close_input(&format);
    return t;
  }
  t.frameRate = av_q2d(format->streams[video]->avg_frame_rate);
  AVCodecContext* context = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(context, format->streams[audio]->codecpar);
  t.codec = context->codec_id;
  avcodec_open2(context, decoder, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const auto receive = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      t.rate = frame->sample_rate;
      t.channels = frame->ch_layout.nb_channels;
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int ch = 0; ch < t.channels; ++ch) t.samples.push_back(SampleAt(frame, i, ch));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == video) ++t.videoFrames;
    if (packet->stream_index == audio) {
      avcodec_send_packet(context, packet);
      receive();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(context, nullptr);
  receive();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return t;
}

// The loudest sample in [from, to) seconds of both channels, or of one (0 left, 1 right).
float Loudest(const Track& t, double from, double to, int channel = -1) {
  float loudest = 0;
  const std::size_t a = std::size_t(std::max(0.0, from * t.rate)) * 2;
  const std::size_t b = std::min(t.samples.size(), std::size_t(to * t.rate) * 2);
  for (std::size_t i = a; i < b; ++i)
    if (channel < 0 || int(i % 2) == channel) loudest = std::max(loudest, std::fabs(t.samples[i]));
  return loudest;
}

class VideoSoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ordnarium_video_sound_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Batch(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream out, errors, trace;
    const int code = RunBatch(args, out, errors, trace);
    if (err) *err = errors.str();
    return code;
  }
  fs::path dir_;
};

// Bubble sort on 64 columns: the frames from the second to the last of the run sound,
// the start set's frame and the finished set's two seconds are silent; the file is
// as long as its frames and a second run gives the same samples.
TEST_F(VideoSoundFileTest, TheTrackFollowsTheFramesInBothFormats) {
  const struct {
    const char* extension;
    AVCodecID codec;
  } rows[] = {{".mp4", AV_CODEC_ID_AAC}, {".webm", AV_CODEC_ID_OPUS}};
  constexpr double kSeconds = 5;
  const double holdSeconds = double(kVideoHoldFrames) / kVideoFramesPerSecond;
  const double frame = 1.0 / kVideoFramesPerSecond;
  // One entry, and a race of bubble sort (left pane) and quicksort (right pane).
  for (const char* entries : {"36", "36,178"})
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(entries) + row.extension);
    std::vector<Track> runs;
    for (const char* name : {"first", "second"}) {
      const std::string path = (dir_ / (std::string(name) + row.extension)).string();
      std::string err;
      ASSERT_EQ(Batch({"--entry", entries, "--columns", "64", "--quiet", "--video", path, "--sound",
                       "--video-seconds", "5"},
                      &err),
                0)
          << err;
      runs.push_back(ReadBack(path));
    }
    const Track& t = runs[0];
    ASSERT_EQ(t.problem, "");
    EXPECT_EQ(t.audioStreams, 1);
    EXPECT_EQ(t.codec, row.codec);
    EXPECT_EQ(t.rate, 48000);
    EXPECT_EQ(t.channels, 2);
    EXPECT_EQ(t.videoFrames, std::int64_t(kSeconds * kVideoFramesPerSecond));
    const double audioSeconds = double(t.samples.size() / 2) / t.rate;
    EXPECT_NEAR(audioSeconds, double(t.videoFrames) / t.frameRate, frame);

    // The start set's frame is silent, the run sounds, the tones die away within a
    // frame of the finished set and leave it silent.
    const double runEnd = kSeconds - holdSeconds;
    EXPECT_LT(Loudest(t, 0, frame - 0.005), 0.01f);
    EXPECT_GT(Loudest(t, frame, 2 * frame), 0.05f);
    EXPECT_GT(Loudest(t, runEnd - 2 * frame, runEnd), 0.05f);
    EXPECT_LT(Loudest(t, runEnd + 2 * frame, kSeconds), 0.01f);
    if (std::string(entries) != "36") {
      // Quicksort has long finished: only the left pane's voice sounds, on the left.
      const float left = Loudest(t, runEnd - 1, runEnd, 0), right = Loudest(t, runEnd - 1, runEnd, 1);
      EXPECT_GT(left, 0.05f);
      EXPECT_LT(right, 0.5f * left);
    }

    EXPECT_EQ(runs[1].samples, t.samples);
  }
}

TEST_F(VideoSoundFileTest, SoundNeedsAVideoThatCanCarryIt) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {"a GIF", {"--video", (dir_ / "run.gif").string(), "--sound"},
       "--sound: a GIF has no sound; record an .mp4 or a .webm"},
      {"no video", {"--sound"}, "--sound needs --video FILE"},
      {"a race as a GIF", {"--entry", "36,178", "--video", (dir_ / "race.gif").string(), "--sound"},
       "--sound: a GIF has no sound; record an .mp4 or a .webm"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"--quiet"};
    if (row.args[0] != "--entry") args.insert(args.end(), {"--entry", "36"});
    args.insert(args.end(), row.args.begin(), row.args.end());
    std::string err;
    EXPECT_EQ(Batch(args, &err), 2);
    EXPECT_EQ(err, "ordnarium-batch: " + row.message + "\n");
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

}  // namespace
}  // namespace ord::testing
