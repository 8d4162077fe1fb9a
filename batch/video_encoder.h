#pragma once
// A video file written through FFmpeg's libraries: H.264 in MP4, VP9 in WebM or an
// animated GIF, chosen by the file's extension. The frames go to a temporary file
// beside the one asked for, which takes its name only once the video is complete, so
// a failed or interrupted recording never leaves a half-written file under that name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ord {

enum class VideoFormat { Mp4, WebM, Gif };

// The format a file name asks for by its extension (.mp4, .webm, .gif; any case);
// nullopt for any other.
std::optional<VideoFormat> VideoFormatFor(const std::string& path);

// Whether the format's codec needs an even width and height (4:2:0 chroma in H.264).
bool NeedsEvenSize(VideoFormat format);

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
  // One frame of width x height pixels 0x00RRGGBB, `stride` pixels per row.
  std::string AddFrame(const std::uint32_t* pixels, int stride);
  // Writes what the codec still holds and the file's end, and gives the file its name.
  std::string Finish();

 private:
  struct Codec;
  std::string Drain(bool flush);
  void ToPalette(const std::uint32_t* pixels, int stride);
  void Discard();
  std::unique_ptr<Codec> codec_;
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
