#pragma once
// A video file written through FFmpeg's libraries: H.264 in MP4, VP9 in WebM or an
// animated GIF, chosen by the file's extension; MP4 and WebM may carry a stereo audio
// track (AAC, Opus). The frames go to a temporary file
// beside the one asked for, which takes its name only once the video is complete, so
// a failed or interrupted recording never leaves a half-written file under that name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ord {

enum class VideoFormat { Mp4, WebM, Gif };

// The format a file name asks for by its extension (.mp4, .webm, .gif; any case);
// nullopt for any other.
std::optional<VideoFormat> VideoFormatFor(const std::string& path);

// Whether the format's codec needs an even width and height (4:2:0 chroma in H.264).
bool NeedsEvenSize(VideoFormat format);

// The samples of an audio track: fills the next `frames` sample frames, interleaved
// stereo floats at 48 kHz.
using AudioPull = std::function<void(float* interleaved, std::size_t frames)>;

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();  // a video not finished is removed
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the temporary file beside `path`. Every call returns an empty string when
  // all went well and one line saying what failed otherwise.
  std::string Open(const std::string& path, VideoFormat format);
  // Sets the codec up for frames of width x height at framesPerSecond. `colours` are
  // all colours a frame may hold (0x00RRGGBB): a GIF of at most 256 of them keeps them
  // exactly; with more it takes the nearest of a fixed palette.
  std::string Start(int width, int height, int framesPerSecond,
                    const std::vector<std::uint32_t>& colours);
  // Before Start: the video gets an audio track as long as its frames, taken from
  // `pull` as they are written (the samples up to a frame's start just before it).
  void SetAudioSource(AudioPull pull) { audioPull_ = std::move(pull); }
  // One frame of width x height pixels 0x00RRGGBB, `stride` pixels per row.
  std::string AddFrame(const std::uint32_t* pixels, int stride);
  // Writes what the codec still holds and the file's end, and gives the file its name.
  std::string Finish();

 private:
  struct Codec;
  std::string Drain(bool flush);
  void ToPalette(const std::uint32_t* pixels, int stride);
  void Discard();
  std::string StartAudio();
  std::string WriteAudioUntil(std::int64_t sample, bool last);
  std::string SendAudio(bool flush);
  std::unique_ptr<Codec> codec_;
  AudioPull audioPull_;
  int framesPerSecond_ = 0;
  std::string path_, temporaryPath_;
  VideoFormat format_ = VideoFormat::Mp4;
  int width_ = 0, height_ = 0;
  std::int64_t framesSent_ = 0;
  bool finished_ = false;
  // The GIF's palette, sorted, and whether it holds every colour exactly.
  std::vector<std::uint32_t> palette_;
  bool exactPalette_ = false;
};

}  // namespace ord
