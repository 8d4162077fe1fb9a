#pragma once
// The settings file: one section "options" holding the stored controls, the two notice
// flags (engine/notices.h), the window positions and the algorithm parameters. Written
// at program end while "Einstellungen automatisch speichern und laden" is checked, read
// at start when it exists.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ord {

constexpr const char* kSettingsSection = "options";

// Screen positions of the two windows; kept here until the windows exist.
// A window position the settings file did not give: the window keeps its current place
// on that axis.
inline constexpr int kPositionUnset = -2147483647 - 1;

// The processing window shows each element this many pixels wide and each key step this
// many pixels high (1: one pixel column per element).
inline constexpr int kMinProcessingWindowZoom = 1;
inline constexpr int kMaxProcessingWindowZoom = 8;

struct WindowPositions {
  int Form1Left = 0;
  int Form1Top = 0;
  int Form2Left = 0;
  int Form2Top = 0;
  int Form2Zoom = kMinProcessingWindowZoom;  // key "Form2.zoom"; older files have none
};

// The path of the settings file for the program at programPath: beside the program
// (its file name with the extension ".ini") when its folder can be written, else in the
// user's configuration folder (see ConfigFolderSettingsPath). Draws two numbers from
// the program's random generator for the name of the probe file, which it deletes.
std::filesystem::path LocateSettingsFile(const std::filesystem::path& programPath);

// Where the settings are read from and where they are written to. They differ only when
// the program's folder cannot be written but holds a settings file: that file is still
// read (unless the one in the configuration folder is newer), and the settings are
// written to the configuration folder.
struct SettingsFiles {
  std::filesystem::path Load;
  std::filesystem::path Save;
};
// As LocateSettingsFile (one probe), with the file to read as above.
SettingsFiles LocateSettingsFiles(const std::filesystem::path& programPath);

// True when a probe file (two random numbers joined by ".", key "Test"=0 in section
// "Test") can be written into folder and deleted again. The probe never stays behind.
bool FolderWritable(const std::filesystem::path& folder);

// $XDG_CONFIG_HOME (when set and absolute), else $HOME/.config, then the folder
// "ordnarium" and the program's file name with the extension ".ini". Without either
// variable: the path beside the program.
std::filesystem::path ConfigFolderSettingsPath(const std::filesystem::path& programPath);

// Sets every stored control, flag, window position and parameter from the file, in the
// order of the key table; a missing key or an unreadable value leaves the current value.
// Spin edits take their maximum before their value; "NUMBER" becomes ColumnCount div 2
// afterwards. False (and nothing changed) when the file cannot be read. The lines of the
// file that were skipped are added to `skipped` when given (see IniFile::Load); the
// values that were not taken as written (unreadable, out of range, clamped) to `changed`.
bool LoadSettings(const std::filesystem::path& path, WindowPositions& positions,
                  std::vector<std::string>* skipped = nullptr,
                  std::vector<std::string>* changed = nullptr);

// Writes every key from the current state (keeping other keys of an existing file),
// creating the file's folder when needed. False when the file could not be written (the
// reason in error, when given); an old file then stays as it was.
bool SaveSettings(const std::filesystem::path& path, const WindowPositions& positions,
                  std::error_code* error = nullptr);

// Removes the settings file; true when none is left (else the reason in error).
bool DeleteSettings(const std::filesystem::path& path, std::error_code* error = nullptr);

// The German message shown when the settings file could not be written (saving) or
// removed: it names the file and the reason.
std::string SettingsFailureMessage(const std::filesystem::path& path, std::error_code error,
                                   bool saving);

}  // namespace ord
