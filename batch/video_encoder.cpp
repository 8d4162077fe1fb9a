// The video file on FFmpeg's libraries: libavformat writes the container, libavcodec
// encodes, libswscale turns the frames into the codec's pixel format.

#include "batch/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_map>

namespace ord {

namespace {

// H.264's constant quality: low enough that one-pixel lines stay sharp.
constexpr const char* kH264Quality = "18";
constexpr const char* kH264Preset = "medium";
// VP9's constant quality (with no bit rate cap), at the encoder's fastest: pictures of
// plain lines lose nothing visible, and the "good" deadline took six times as long
// (3.7 s against 0.67 s for 15 s of 400 x 300).
constexpr const char* kVp9Quality = "24";
constexpr const char* kVp9Deadline = "realtime";
constexpr const char* kVp9Speed = "8";
// Encoder threads: x264 takes 1.5 per core by itself and keeps a frame queue for each
// (nearly 1 GB at 1920 x 1080 on 15 cores); four encode as fast within half of that.
constexpr unsigned kMostEncoderThreads = 4;
constexpr std::size_t kGifColours = 256;
// The GIF's fixed palette for sets of more colours: levels of red, green and blue
// (6 x 7 x 6 = 252 entries; the eye tells greens apart best).
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;
constexpr std::uint32_t kOpaque = 0xFF000000u;  // a GIF entry without alpha is transparent

int EncoderThreads() {
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, kMostEncoderThreads));
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string Lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Level(std::uint32_t channel, int levels) {
  return int((channel * std::uint32_t(levels - 1) + 127) / 255);
}

std::uint32_t LevelValue(int level, int levels) { return std::uint32_t(level * 255 / (levels - 1)); }

std::uint8_t FixedPaletteIndex(std::uint32_t rgb) {
  const int r = Level((rgb >> 16) & 0xFF, kRedLevels);
  const int g = Level((rgb >> 8) & 0xFF, kGreenLevels);
  const int b = Level(rgb & 0xFF, kBlueLevels);
  return std::uint8_t((r * kGreenLevels + g) * kBlueLevels + b);
}

std::vector<std::uint32_t> FixedPalette() {
  std::vector<std::uint32_t> palette;
  for (int r = 0; r < kRedLevels; ++r)
    for (int g = 0; g < kGreenLevels; ++g)
      for (int b = 0; b < kBlueLevels; ++b)
        palette.push_back(LevelValue(r, kRedLevels) << 16 | LevelValue(g, kGreenLevels) << 8 |
                          LevelValue(b, kBlueLevels));
  return palette;
}

int SquaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// --- the temporary file on an interrupt ---
// A video cut short by Ctrl+C, a kill or a closed terminal removes its temporary file:
// the handler unlinks the one name kept here (unlink is safe in a handler), puts the
// signal's former handling back and raises it again, so the program ends as it would
// have.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
char gTemporaryName[PATH_MAX];
std::atomic<bool> gTemporaryKept{false};
struct sigaction gFormerHandlers[std::size(kCleanupSignals)];

void RemoveTemporaryOnSignal(int signal) {
  if (gTemporaryKept.exchange(false)) unlink(gTemporaryName);
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
    if (kCleanupSignals[i] == signal) sigaction(signal, &gFormerHandlers[i], nullptr);
  raise(signal);
}

// From now until ForgetTemporary, a signal of kCleanupSignals removes `path`.
void RemoveOnSignal(const std::string& path) {
  if (path.size() >= sizeof gTemporaryName) return;  // mkstemp made it: it fits
  gTemporaryKept = false;
  std::memcpy(gTemporaryName, path.c_str(), path.size() + 1);
  gTemporaryKept = true;
  struct sigaction action = {};
  action.sa_handler = &RemoveTemporaryOnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCleanupSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    struct sigaction current = {};
    sigaction(kCleanupSignals[i], nullptr, &current);
    // Installed already; or a signal the program was started to ignore (nohup), which
    // stays ignored.
    if (current.sa_handler == &RemoveTemporaryOnSignal || current.sa_handler == SIG_IGN) continue;
    gFormerHandlers[i] = current;
    sigaction(kCleanupSignals[i], &action, nullptr);
  }
}

void ForgetTemporary() { gTemporaryKept = false; }

}  // namespace

std::optional<VideoFormat> VideoFormatFor(const std::string& path) {
  const std::string name = Lowered(std::filesystem::path(path).filename().string());
  if (EndsWith(name, ".mp4")) return VideoFormat::Mp4;
  if (EndsWith(name, ".webm")) return VideoFormat::WebM;
  if (EndsWith(name, ".gif")) return VideoFormat::Gif;
  return std::nullopt;
}

bool NeedsEvenSize(VideoFormat format) { return format == VideoFormat::Mp4; }

struct VideoEncoder::Codec {
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  SwsContext* converter = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // The GIF's colour -> palette index, learnt as the frames come.
  std::unordered_map<std::uint32_t, std::uint8_t> index;

  ~Codec() {
    sws_freeContext(converter);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

VideoEncoder::VideoEncoder() = default;

VideoEncoder::~VideoEncoder() {
  if (!finished_) Discard();
}

void VideoEncoder::Discard() {
  codec_.reset();
  ForgetTemporary();
  if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
  temporaryPath_.clear();
}

std::string VideoEncoder::Open(const std::string& path, VideoFormat format) {
  path_ = path;
  format_ = format;
  const std::string cannot = "cannot write '" + path + "': ";
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return cannot + "it is a folder";
  // A name of our own beside the file, so that the rename at the end stays on its disk.
  std::string pattern = path + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return cannot + std::strerror(errno);
  // mkstemp makes the file private; the video gets the rights any new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  const int changed = fchmod(fd, 0666 & ~mask);
  close(fd);
  temporaryPath_ = pattern;
  RemoveOnSignal(temporaryPath_);
  if (changed != 0) {
    const std::string why = std::strerror(errno);
    Discard();
    return cannot + why;
  }

  // FFmpeg's own log would add lines to ours; every failure comes back as a code.
  av_log_set_level(AV_LOG_QUIET);
  codec_ = std::make_unique<Codec>();
  const std::string url = "file:" + temporaryPath_;  // a colon in the name is no protocol
  const char* muxer = format == VideoFormat::Mp4 ? "mp4" : format == VideoFormat::WebM ? "webm" : "gif";
  int rc = avformat_alloc_output_context2(&codec_->format, nullptr, muxer, url.c_str());
  if (rc < 0) {
    Discard();
    return cannot + "no " + muxer + " writer: " + ErrorText(rc);
  }
  rc = avio_open(&codec_->format->pb, url.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) {
    Discard();
    return cannot + ErrorText(rc);
  }
  return {};
}

std::string VideoEncoder::Start(int width, int height, int framesPerSecond,
                                const std::vector<std::uint32_t>& colours) {
  if (!codec_) return "the video file is not open";
  width_ = width;
  height_ = height;
  Codec& c = *codec_;
  const AVCodec* encoder = nullptr;
  AVPixelFormat pixels = AV_PIX_FMT_YUV420P;
  const char* what = "";
  switch (format_) {
    case VideoFormat::Mp4:
      what = "H.264";
      encoder = avcodec_find_encoder_by_name("libx264");
      if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
      break;
    case VideoFormat::WebM:
      what = "VP9";
      encoder = avcodec_find_encoder_by_name("libvpx-vp9");
      if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_VP9);
      break;
    case VideoFormat::Gif:
      what = "GIF";
      encoder = avcodec_find_encoder(AV_CODEC_ID_GIF);
      pixels = AV_PIX_FMT_PAL8;
      break;
  }
  if (!encoder) return std::string("this FFmpeg has no ") + what + " encoder";

  c.context = avcodec_alloc_context3(encoder);
  if (!c.context) return "out of memory for the encoder";
  AVCodecContext& ctx = *c.context;
  ctx.width = width;
  ctx.height = height;
  ctx.time_base = AVRational{1, framesPerSecond};
  ctx.framerate = AVRational{framesPerSecond, 1};
  ctx.pix_fmt = pixels;
  if (pixels == AV_PIX_FMT_YUV420P) {
    // Tagged as converted, so that players turn it back into the same colours.
    ctx.color_range = AVCOL_RANGE_MPEG;
    ctx.colorspace = AVCOL_SPC_SMPTE170M;
    ctx.color_primaries = AVCOL_PRI_SMPTE170M;
    ctx.color_trc = AVCOL_TRC_SMPTE170M;
  }
  ctx.thread_count = EncoderThreads();
  if (c.format->oformat->flags & AVFMT_GLOBALHEADER) ctx.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (format_ == VideoFormat::Mp4) {
    av_dict_set(&options, "preset", kH264Preset, 0);
    av_dict_set(&options, "crf", kH264Quality, 0);
  } else if (format_ == VideoFormat::WebM) {
    av_dict_set(&options, "crf", kVp9Quality, 0);
    av_dict_set(&options, "b", "0", 0);
    av_dict_set(&options, "deadline", kVp9Deadline, 0);
    av_dict_set(&options, "cpu-used", kVp9Speed, 0);
    av_dict_set(&options, "row-mt", "1", 0);
  }
  int rc = avcodec_open2(&ctx, encoder, &options);
  av_dict_free(&options);
  if (rc < 0) return std::string("cannot start the ") + what + " encoder: " + ErrorText(rc);

  c.stream = avformat_new_stream(c.format, nullptr);
  if (!c.stream) return "out of memory for the video stream";
  c.stream->time_base = ctx.time_base;
  c.stream->avg_frame_rate = ctx.framerate;
  rc = avcodec_parameters_from_context(c.stream->codecpar, &ctx);
  if (rc < 0) return "cannot describe the video stream: " + ErrorText(rc);
  AVDictionary* muxing = nullptr;
  // The index at the front: players can start before the whole file has arrived.
  if (format_ == VideoFormat::Mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
  rc = avformat_write_header(c.format, &muxing);
  av_dict_free(&muxing);
  if (rc < 0) return "cannot write '" + path_ + "': " + ErrorText(rc);

  c.frame = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (!c.frame || !c.packet) return "out of memory for the frames";
  c.frame->format = pixels;
  c.frame->width = width;
  c.frame->height = height;
  rc = av_frame_get_buffer(c.frame, 0);
  if (rc < 0) return "out of memory for the frames: " + ErrorText(rc);
  if (pixels == AV_PIX_FMT_YUV420P) {
    // Area averaging: a block of one colour keeps its colour in the halved chroma.
    c.converter = sws_getContext(width, height, AV_PIX_FMT_0RGB32, width, height, pixels,
                                 SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!c.converter) return "cannot convert the frames for the encoder";
  } else {
    palette_ = colours;
    std::sort(palette_.begin(), palette_.end());
    palette_.erase(std::unique(palette_.begin(), palette_.end()), palette_.end());
    exactPalette_ = !palette_.empty() && palette_.size() <= kGifColours;
    if (!exactPalette_) palette_ = FixedPalette();
    for (std::size_t i = 0; i < palette_.size(); ++i) c.index.emplace(palette_[i], std::uint8_t(i));
  }
  return {};
}

void VideoEncoder::ToPalette(const std::uint32_t* pixels, int stride) {
  Codec& c = *codec_;
  auto* entries = reinterpret_cast<std::uint32_t*>(c.frame->data[1]);
  for (std::size_t i = 0; i < kGifColours; ++i)
    entries[i] = kOpaque | (i < palette_.size() ? palette_[i] : 0);
  const auto indexOf = [this, &c](std::uint32_t rgb) -> std::uint8_t {
    if (const auto it = c.index.find(rgb); it != c.index.end()) return it->second;
    std::uint8_t best = 0;
    if (exactPalette_) {
      // A colour no element has: the nearest entry.
      for (std::size_t i = 1; i < palette_.size(); ++i)
        if (SquaredDistance(palette_[i], rgb) < SquaredDistance(palette_[best], rgb)) best = std::uint8_t(i);
    } else {
      best = FixedPaletteIndex(rgb);
    }
    c.index.emplace(rgb, best);
    return best;
  };
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = pixels + std::size_t(y) * std::size_t(stride);
    std::uint8_t* out = c.frame->data[0] + std::size_t(y) * std::size_t(c.frame->linesize[0]);
    std::uint32_t last = row[0];
    std::uint8_t lastIndex = indexOf(last);
    for (int x = 0; x < width_; ++x) {
      if (row[x] != last) {
        last = row[x];
        lastIndex = indexOf(last);
      }
      out[x] = lastIndex;
    }
  }
}

std::string VideoEncoder::AddFrame(const std::uint32_t* pixels, int stride) {
  if (!codec_ || !codec_->context) return "the video is not started";
  Codec& c = *codec_;
  int rc = av_frame_make_writable(c.frame);
  if (rc < 0) return "out of memory for a frame: " + ErrorText(rc);
  if (format_ == VideoFormat::Gif) {
    ToPalette(pixels, stride);
  } else {
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(pixels)};
    const int sourceStride[1] = {stride * int(sizeof(std::uint32_t))};
    sws_scale(c.converter, source, sourceStride, 0, height_, c.frame->data, c.frame->linesize);
  }
  c.frame->pts = framesSent_++;
  rc = avcodec_send_frame(c.context, c.frame);
  if (rc < 0) return "cannot encode frame " + std::to_string(framesSent_) + ": " + ErrorText(rc);
  return Drain(false);
}

std::string VideoEncoder::Drain(bool flush) {
  Codec& c = *codec_;
  for (;;) {
    int rc = avcodec_receive_packet(c.context, c.packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return {};
    if (rc < 0) return std::string("cannot encode") + (flush ? " the last frames: " : ": ") + ErrorText(rc);
    av_packet_rescale_ts(c.packet, c.context->time_base, c.stream->time_base);
    c.packet->stream_index = c.stream->index;
    rc = av_interleaved_write_frame(c.format, c.packet);
    if (rc < 0) return "cannot write '" + path_ + "': " + ErrorText(rc);
  }
}

std::string VideoEncoder::Finish() {
  if (!codec_ || !codec_->context) return "the video is not started";
  Codec& c = *codec_;
  int rc = avcodec_send_frame(c.context, nullptr);
  if (rc < 0) return "cannot encode the last frames: " + ErrorText(rc);
  if (std::string problem = Drain(true); !problem.empty()) return problem;
  rc = av_write_trailer(c.format);
  if (rc < 0) return "cannot write '" + path_ + "': " + ErrorText(rc);
  rc = avio_closep(&c.format->pb);
  if (rc < 0) return "cannot write '" + path_ + "': " + ErrorText(rc);
  codec_.reset();
  std::error_code ec;
  ForgetTemporary();  // once renamed, the name is the user's file
  std::filesystem::rename(temporaryPath_, path_, ec);
  if (ec) {
    RemoveOnSignal(temporaryPath_);
    return "cannot write '" + path_ + "': " + ec.message();
  }
  temporaryPath_.clear();
  finished_ = true;
  return {};
}

}  // namespace ord
