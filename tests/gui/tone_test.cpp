// The end beep goes through ALSA: with ALSA's default device pointed at a file, the
// samples written must be a 200 ms tone of 880 Hz; without a device nothing happens.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gui/tone.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 44100;  // what PlayTone asks the device for

bool AlsaInstalled() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library) dlclose(library);
  return library != nullptr;
}

// ALSA keeps the configuration it read; each test brings its own.
void ForgetAlsaConfiguration() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using FreeGlobal = int (*)();
  if (auto forget = reinterpret_cast<FreeGlobal>(dlsym(library, "snd_config_update_free_global")))
    forget();
  dlclose(library);
}

// An ALSA configuration whose default device writes raw samples to a file (or, with
// an empty path, one without any default device).
fs::path WriteAlsaConfig(const fs::path& folder, const fs::path& output) {
  const fs::path config = folder / "asound.conf";
  std::ofstream out(config);
  if (!output.empty()) {
    out << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" << output.string()
        << "\"\n  format \"raw\"\n}\n";
  }
  return config;
}

std::vector<std::int16_t> ReadSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  return samples;
}

class ToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!AlsaInstalled()) GTEST_SKIP() << "libasound.so.2 is not installed";
    folder_ = fs::temp_directory_path() / ("ordnarium-tone-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ForgetAlsaConfiguration();
  }
  void TearDown() override {
    unsetenv("ALSA_CONFIG_PATH");
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(ToneTest, EndBeepIsA200MillisecondToneOf880Hertz) {
  const fs::path raw = folder_ / "tone.raw";
  setenv("ALSA_CONFIG_PATH", WriteAlsaConfig(folder_, raw).c_str(), 1);
  ASSERT_TRUE(ord::PlayTone(880, 200));
  const std::vector<std::int16_t> samples = ReadSamples(raw);
  ASSERT_EQ(samples.size(), std::size_t(kSampleRate / 5));
  int crossings = 0;
  int loudest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    loudest = std::max(loudest, std::abs(int(samples[i])));
  }
  const double hertz = crossings / 2.0 / 0.2;
  EXPECT_NEAR(hertz, 880.0, 10.0);
  EXPECT_GT(loudest, 5000);  // audible, not silence
}

TEST_F(ToneTest, WithoutASoundDeviceTheBeepIsSkipped) {
  setenv("ALSA_CONFIG_PATH", WriteAlsaConfig(folder_, {}).c_str(), 1);
  EXPECT_FALSE(ord::PlayTone(880, 200));
  EXPECT_FALSE(ord::PlayTone(0, 0));  // the brake unit's call of the platform beep
}

}  // namespace
