// --video with several entries: a race video of their recordings side by side, and the
// entries' lines as without it; the refusals of a race that cannot be.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"

namespace ord {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Batch(std::vector<std::string> args) {
  std::ostringstream out, err, trace;
  const int code = RunBatch(args, out, err, trace);
  return {code, out.str(), err.str()};
}

TEST(RaceVideo, SeveralEntriesRaceSideBySideInBothPaces) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ordnarium-race-test";
  std::filesystem::create_directories(dir);
  for (const char* pace : {"steps", "length"}) {
    SCOPED_TRACE(pace);
    const std::string path = (dir / (std::string("race-") + pace + ".gif")).string();
    const Outcome r = Batch({"--entry", "36,178", "--columns", "40", "--video", path, "--video-pace", pace,
                             "--video-seconds", "3", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    // One line per entry, as without the video.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    std::ifstream gif(path, std::ios::binary);
    std::string magic(6, '\0');
    gif.read(magic.data(), 6);
    EXPECT_EQ(magic, "GIF89a");
  }
  std::filesystem::remove_all(dir);
}

TEST(RaceVideo, ARaceThatCannotBeIsOneLineAndNoFile) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--entry", "36,37,38,39,40", "--video", "x.mp4"}, "at most 4 entries"},
      {{"--entry", "36", "--video", "x.mp4", "--video-pace", "length"}, "two to four entries"},
      {{"--entry", "36,178", "--video-pace", "steps"}, "--video-pace needs --video"},
      {{"--entry", "36,178", "--video", "x.mp4", "--video-pace", "fast"}, "--video-pace"},
  };
  for (const auto& c : cases) {
    const Outcome r = Batch(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("x.mp4"));
  }
}

}  // namespace
}  // namespace ord
