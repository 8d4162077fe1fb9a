// The settings file where folders and files resist: a read-only program folder, a full
// file system, a symlinked file and a file only its owner may read. The read-only and
// full folders are small tmpfs mounts in a mount namespace of this test process alone
// (as root, or as a user where user namespaces are allowed); elsewhere those cases are
// skipped.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/controls.h"
#include "panel/ini_file.h"
#include "panel/panel_state.h"
#include "panel/settings_file.h"
#include "test_support.h"

namespace ord {
namespace {

namespace fs = std::filesystem;

// A tmpfs of this size holds a settings file and little else.
constexpr const char* kSmallTmpfs = "size=64k,mode=0755";

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ::close(fd);
  return ok;
}

// Enters a mount namespace of this process (once), so that mounts made here are seen by
// nobody else and vanish with the process. False where the system allows none.
bool PrivateMounts() {
  static const bool available = [] {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      WriteProcFile("/proc/self/setgroups", "deny");
      if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return available;
}

bool MountSmallTmpfs(const fs::path& folder) {
  return PrivateMounts() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, kSmallTmpfs) == 0;
}

// Fills the file system of folder until no byte more fits.
void FillUp(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  for (char c = 'x'; ::write(fd, &c, 1) == 1;) {
  }
  ::close(fd);
}

class SettingsSafetyTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/ordnarium-safety-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    program_ = bin_ / "ordnarium";
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    config_ = dir_ / "config" / "ordnarium" / "ordnarium.ini";
  }
  void TearDown() override {
    ::umount2(bin_.c_str(), MNT_DETACH);
    ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
    EngineTest::TearDown();
  }

  // A program folder holding a settings file with the brake at 77, that cannot be
  // written: by its mode for a user, as a read-only mount for root.
  bool ReadOnlyProgramFolder() {
    if (::geteuid() != 0) {
      WriteText(bin_ / "ordnarium.ini", "[options]\nSpinEdit1.Value=77\n");
      fs::permissions(bin_, fs::perms(0555));
      return true;
    }
    if (!MountSmallTmpfs(bin_)) return false;
    WriteText(bin_ / "ordnarium.ini", "[options]\nSpinEdit1.Value=77\n");
    return ::mount(nullptr, bin_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  // The session reads the file beside the program and writes the configuration folder;
  // the next session reads what this one wrote.
  void ExpectReadBesideWrittenElsewhere() {
    const SettingsFiles files = LocateSettingsFiles(program_);
    EXPECT_EQ(files.Load, bin_ / "ordnarium.ini");
    EXPECT_EQ(files.Save, config_);
    {
      PanelState panel;
      panel.FormCreate(files.Load, files.Save);
      EXPECT_TRUE(Ctl.CheckBox9.Checked());
      EXPECT_EQ(Ctl.SpinEdit1.Value(), 77) << "the file beside the program is read";
      panel.SpinEdit1Change(88);
      EXPECT_TRUE(panel.FormClose()) << panel.SettingsFailure();
    }
    EXPECT_EQ(ReadText(bin_ / "ordnarium.ini"), "[options]\nSpinEdit1.Value=77\n");
    IniFile written(config_);
    ASSERT_TRUE(written.Load());
    EXPECT_EQ(written.Read("options", "SpinEdit1.Value"), "88");
    const SettingsFiles next = LocateSettingsFiles(program_);
    EXPECT_EQ(next.Load, config_) << "the newer file is read next time";
    EXPECT_EQ(next.Save, config_);
  }

  fs::path dir_, bin_, program_, config_;
  WindowPositions positions_;
};

TEST_F(SettingsSafetyTest, ReadOnlyProgramFolderStillGivesItsFile) {
  if (!ReadOnlyProgramFolder()) GTEST_SKIP() << "no read-only folder can be made here";
  ExpectReadBesideWrittenElsewhere();
}

TEST_F(SettingsSafetyTest, FullProgramFolderStillGivesItsFileAndTheFailureIsNamed) {
  if (!MountSmallTmpfs(bin_)) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string old = "[options]\nSpinEdit1.Value=77\n";
  WriteText(bin_ / "ordnarium.ini", old);
  FillUp(bin_);
  ExpectReadBesideWrittenElsewhere();

  // Writing the full folder itself fails with its reason and leaves the old file.
  Ctl.CheckBox9.SetChecked(true);
  std::error_code error;
  EXPECT_FALSE(SaveSettings(bin_ / "ordnarium.ini", positions_, &error));
  EXPECT_EQ(error, std::errc::no_space_on_device);
  EXPECT_EQ(ReadText(bin_ / "ordnarium.ini"), old);
  PanelState panel;
  panel.FormCreate(bin_ / "ordnarium.ini");
  EXPECT_FALSE(panel.FormClose());
  const std::string message = panel.SettingsFailure();
  EXPECT_NE(message.find("nicht gespeichert"), std::string::npos) << message;
  EXPECT_NE(message.find((bin_ / "ordnarium.ini").string()), std::string::npos) << message;
  EXPECT_NE(message.find("kein Platz"), std::string::npos) << message;
  for (const auto& entry : fs::directory_iterator(bin_))
    EXPECT_TRUE(entry.path().filename() == "ordnarium.ini" || entry.path().filename() == "filler")
        << "left behind: " << entry.path();
}

// A folder of the settings file that cannot be made is named by the reason it cannot:
// no permission or a read-only disk, not a folder that is missing.
TEST_F(SettingsSafetyTest, AFolderThatCannotBeMadeNamesItsReason) {
  if (!ReadOnlyProgramFolder()) GTEST_SKIP() << "no read-only folder can be made here";
  const fs::path file = bin_ / "new" / "ordnarium.ini";
  std::error_code error;
  EXPECT_FALSE(SaveSettings(file, positions_, &error));
  EXPECT_TRUE(error == std::errc::read_only_file_system || error == std::errc::permission_denied)
      << error.message();
  const std::string message = SettingsFailureMessage(file, error, /*saving=*/true);
  EXPECT_EQ(message.find("nicht vorhanden"), std::string::npos) << message;
  EXPECT_TRUE(message.find("schreibgeschützt") != std::string::npos ||
              message.find("Berechtigung") != std::string::npos)
      << message;
  EXPECT_FALSE(fs::exists(bin_ / "new"));
}

TEST_F(SettingsSafetyTest, SymlinkedFileIsWrittenThroughTheLink) {
  fs::create_directory(dir_ / "dotfiles");
  const fs::path target = dir_ / "dotfiles" / "ordnarium.ini";
  const fs::path link = bin_ / "ordnarium.ini";
  fs::create_symlink("../dotfiles/ordnarium.ini", link);  // dangling until the first save
  Ctl.SpinEdit1.SetValue(55);
  ASSERT_TRUE(SaveSettings(link, positions_));
  Ctl.SpinEdit1.SetValue(66);
  ASSERT_TRUE(SaveSettings(link, positions_)) << "over the file the link points to";
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "../dotfiles/ordnarium.ini");
  IniFile written(target);
  ASSERT_TRUE(written.Load());
  EXPECT_EQ(written.Read("options", "SpinEdit1.Value"), "66");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "dotfiles"), fs::directory_iterator()), 1);
}

TEST_F(SettingsSafetyTest, SavedFileKeepsItsMode) {
  const fs::path file = bin_ / "ordnarium.ini";
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640)}) {
    WriteText(file, "[options]\n");
    fs::permissions(file, mode);
    ASSERT_TRUE(SaveSettings(file, positions_));
    EXPECT_EQ(fs::status(file).permissions(), mode);
  }
  // A new file gets the usual mode of the user's new files.
  const mode_t mask = ::umask(0022);
  ::umask(mask);
  fs::remove(file);
  ASSERT_TRUE(SaveSettings(file, positions_));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0666 & ~mask));
}

}  // namespace
}  // namespace ord
