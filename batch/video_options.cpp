// The video options on CLI11, with their own checks: the file's extension names the
// format, the size is WxH, the length leaves room for the run and the finished set.

#include "batch/video_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/controls.h"
#include "panel/panel_state.h"
#include "batch/batch_options.h"
#include "batch/video_encoder.h"
#include "batch/video_recorder.h"

namespace ord {

namespace {

// Turns the video part of the command line into BatchOptions and acts on it. DefineVideoOptions
// registers the options, whose checks look at one text at a time. VideoOptionsProblem then
// compares the parsed options with one another and with the entries, and ApplyDisplayOptions
// passes the display choices on to the panel. For the size and the seconds, check and callback
// share one reader, so a text that passes its check also gives a value. An option not given stays
// unset, and both later steps take that as not asked for.
constexpr double kLongestSeconds = 3600;   // an hour of frames

// The whole text has to be digits: from_chars skips no blanks and takes no plus sign, and the end
// pointer shows whether anything is left over. "720p" stops at the p and is refused, a number too
// large for int fails through ec, and "-5" is read but falls below 1.
std::optional<int> ReadSide(const std::string& text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kLargestVideoSide) return std::nullopt;
  return value;
}

// Splits at the first x only. In "1280x720x2" the second part is "720x2", which ReadSide refuses,
// and a missing side as in "x720" arrives there as an empty text.
std::optional<std::pair<int, int>> ReadFrameSize(const std::string& text) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto width = ReadSide(text.substr(0, x));
  const auto height = ReadSide(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// Reading one more character after the number refuses "15s" but lets trailing blanks pass, since
// >> skips them. The range is tested as a negated "inside", so a NaN, for which every comparison
// is false, would be refused too.
std::optional<double> ReadSeconds(const std::string& text) {
  std::istringstream in(text);
  double seconds = 0;
  char rest = 0;
  if (!(in >> seconds) || in >> rest) return std::nullopt;
  if (!(seconds >= kShortestVideoSeconds && seconds <= kLongestSeconds)) return std::nullopt;
  return seconds;
}

// A word not in the list would give words.size(), an index no panel choice has, so callers need
// the option's check to have run on the same list first.
int IndexOf(const std::vector<std::string>& words, const std::string& word) {
  return int(std::find(words.begin(), words.end(), word) - words.begin());
}

// The position in these two lists is the value handed to the panel's handlers (white 0, black 1),
// so reordering the words changes what they select.
const std::vector<std::string> kBackgrounds = {"white", "black"};  // "Hintergrund"
const std::vector<std::string> kColourBy = {"start", "target"};    // "Farbgradient"
const std::vector<std::string> kPaces = {"steps", "length"};       // the race's paces
constexpr std::size_t kMostRacers = 4;
constexpr int kLastPalette = 3;                                    // "Linienmenge"

// Keeps the limits short in messages: 3 prints as "3", where std::to_string would give "3.000000".
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

// The callbacks hold `o` by reference, so it has to outlive the parsing of `app`. CLI11 runs an
// option's check before its callback; a check accepts by returning an empty string, and other text
// becomes the error shown.
void DefineVideoOptions(CLI::App& app, BatchOptions& o) {
  const char* group = "video (one entry; two to four: a race side by side)";
  app.add_option_function<std::string>(
         "--video", [&o](const std::string& v) { o.video = v; },
         "record the run as the processing window shows it: FILE.mp4 (H.264), .webm (VP9) "
         "or .gif")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (VideoFormatFor(text)) return {};
            return "takes a file ending in .mp4, .webm or .gif, not '" + text + "'";
          },
          ""))
      ->type_name("FILE")
      ->group(group);
  app.add_option_function<std::string>(
         "--video-size",
         [&o](const std::string& v) { o.videoSize = ReadFrameSize(v); },
         "frame size (default: the set's columns x rows; a race 1280x720); the set is scaled by the largest "
         "whole factor that fits and centred")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (ReadFrameSize(text)) return {};
            return "takes WIDTHxHEIGHT, each 1.." + std::to_string(kLargestVideoSide) + ", not '" +
                   text + "'";
          },
          ""))
      ->type_name("WxH")
      ->group(group);
  app.add_option_function<std::string>(
         "--video-seconds", [&o](const std::string& v) { o.videoSeconds = ReadSeconds(v); },
         "length of the video, the finished set's last 2 s included (default 15)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // The shortest length, 3 s, leaves one second for the run once the 2 s hold is taken
            // off: 30 frames. An hour leaves 3598 s, or 107940 frames.
            if (ReadSeconds(text)) return {};
            return "takes a number of seconds from " + Number(kShortestVideoSeconds) + " to " +
                   Number(kLongestSeconds) + ", not '" + text + "'";
          },
          ""))
      ->type_name("S")
      ->group(group);

  app.add_flag("--sound", o.sound,
               "an audio track: every call sounds the keys it touches (low keys low), in "
               "step with the frames; in a race each entry a voice, panned as its pane stands; "
               "AAC in .mp4, Opus in .webm (a GIF has no sound)")
      ->group(group);
  app.add_option_function<std::string>(
         "--video-pace", [&o](const std::string& v) { o.videoPace = v; },
         "a race's pace: steps (every entry the same calls per frame: the faster ends first; "
         "default) or length (each entry stretched to the video's length)")
      ->check(OneOf(kPaces))
      ->type_name("steps|length")
      ->group(group);
  app.add_flag("--highlight", o.highlight,
               "\"Vergleiche einfärben\": compared pairs highlighted (where the entry offers it)")
      ->group(group);
  app.add_flag("--real-moving", o.realMoving,
               "\"richtiges Bewegen\": moving elements lifted (where the entry offers it)")
      ->group(group);
  app.add_option_function<std::string>(
         "--background", [&o](const std::string& v) { o.background = IndexOf(kBackgrounds, v); },
         "\"Hintergrund\" (default white)")
      ->check(OneOf(kBackgrounds))
      ->type_name("white|black")
      ->group(group);
  // The callback stores the number as it stands, so the range is kept by the check alone. The
  // "0..3" of the type name and the help text are written out and have to follow kLastPalette by
  // hand.
  app.add_option_function<int>(
         "--palette", [&o](const int& v) { o.palette = v; },
         "\"Linienmenge\": 0 one colour, 1 red-blue, 2 red-green-blue (default), 3 colour wheel")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            const std::string range = "0.." + std::to_string(kLastPalette);
            int value = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // "2x" stops at the x and ends here, as does a number too large for int; "-1" is a
            // whole number and goes on to the range test.
            if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
              return "takes a number, not '" + text + "'";
            if (value < 0 || value > kLastPalette) return text + " is out of range " + range;
            return {};
          },
          ""))
      ->type_name("0..3")
      ->group(group);
  app.add_option_function<std::string>(
         "--colour-by", [&o](const std::string& v) { o.colourBy = IndexOf(kColourBy, v); },
         "\"Farbgradient\": colours by start or target position (default start)")
      ->check(OneOf(kColourBy))
      ->type_name("start|target")
      ->group(group);
}

// Options not given leave the panel as it is, so its own defaults hold. The two boxes can only be
// switched on from here, never off.
void ApplyDisplayOptions(const BatchOptions& o, PanelState& panel) {
  if (o.background) panel.RadioGroup1Click(*o.background);
  if (o.palette) panel.RadioGroup4Click(*o.palette);
  if (o.colourBy) panel.RadioGroup5Click(*o.colourBy);
  // The run's boxes have no rules of their own: their state is stored.
  if (o.highlight) Ctl.CheckBox15.SetChecked(true);
  if (o.realMoving) Ctl.CheckBox24.SetChecked(true);
}

// Returns the first problem found, so the order of the tests decides which message is seen.
// Without --video the other video options are refused rather than ignored; a new one needs its
// line in this block.
std::string VideoOptionsProblem(const BatchOptions& o) {
  if (!o.video) {
    if (o.sound) return "--sound needs --video FILE";
    if (o.videoSize) return "--video-size needs --video FILE";
    if (o.videoSeconds) return "--video-seconds needs --video FILE";
    if (o.highlight) return "--highlight needs --video FILE";
    if (o.realMoving) return "--real-moving needs --video FILE";
    if (o.background) return "--background needs --video FILE";
    if (o.palette) return "--palette needs --video FILE";
    if (o.colourBy) return "--colour-by needs --video FILE";
    if (o.videoPace) return "--video-pace needs --video FILE";
    return {};
  }
  if (o.sound && VideoFormatFor(*o.video) == VideoFormat::Gif)
    return "--sound: a GIF has no sound; record an .mp4 or a .webm";
  if (o.entries.size() > kMostRacers)
    return "--video races at most " + std::to_string(kMostRacers) + " entries, not " +
           std::to_string(o.entries.size());
  // Zero entries also count as fewer than two here.
  if (o.videoPace && o.entries.size() < 2) return "--video-pace needs two to four entries (a race)";
  // Told before any run: the frame size alone decides.
  if (o.videoSize) {
    const auto [width, height] = *o.videoSize;
    const std::string asked = std::to_string(width) + "x" + std::to_string(height);
    // Dereferencing the format relies on the check of --video having accepted the extension. At
    // 8192x8192 an MP4 is estimated at 220 bytes for each of 67108864 pixels, 13.75 GB against the
    // budget of 4 GB, and is refused; a GIF at 12 bytes a pixel comes to 0.75 GB and passes.
    if (std::string problem = VideoMemoryProblem(width, height, *VideoFormatFor(*o.video),
                                                 "--video-size " + asked);
        !problem.empty())
      return problem;
  }
  if (!o.sizes.empty()) return "--video records one run, not a growth table (--sizes)";
  return {};
}

}  // namespace ord
