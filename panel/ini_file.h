#pragma once
// A small reader and writer of the section/key/value text format: "[section]" lines,
// then "Key=Value" lines. Section and key names match without regard to upper and
// lower case (ASCII); values are kept as text.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace ord {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }

  // Replaces the content by the file's. False when the path is not a file that can be
  // read (the object is then empty). Never fails on what the file holds: UTF-8 (with or
  // without a byte-order mark) and UTF-16 with a byte-order mark are read, lines may end
  // in LF, CR LF or CR CR LF; lines that are not a section or a key are skipped, keys
  // before the first section are dropped, a repeated key keeps its first value, and only
  // the first kMaxFileBytes are read, without the line cut there. What was skipped is
  // added to `skipped`, one line each, when given.
  bool Load(std::vector<std::string>* skipped = nullptr);
  // The same rules for a UTF-8 text already in memory.
  void Parse(std::string_view text, std::vector<std::string>* skipped = nullptr);

  // The value of a key, or nullopt when section or key is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Sets a value, appending section and key when they are new. Line breaks in names or
  // value become blanks, so a value can never start a line of its own.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // The file's content as Save writes it.
  std::string Text() const;
  // Writes Text() to Path() by way of a temporary file beside it (see
  // WriteFileAtomically). False when anything failed (the reason in error, when given);
  // the old file is then untouched.
  bool Save(std::error_code* error = nullptr) const;

  // A settings file is a few kilobytes; anything beyond this is not ours to read.
  static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

 private:
  struct Entry {
    std::string Key;
    std::string Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
    std::unordered_map<std::string, std::size_t> EntryIndex;  // lower-case key -> entry
  };

  const Section* FindSection(std::string_view name) const;
  Section& SectionNamed(std::string_view name);

  std::filesystem::path path_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> section
};

// Writes text to a new temporary file in target's folder, flushes it to disk and renames
// it over target, so a crash never leaves a half-written target. A symlinked target is
// written where the link points (the link stays), and an existing file keeps its mode
// and, where the system lets us, its owner. On failure the temporary file is removed,
// target keeps its old content and error (when given) holds the system's reason.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                         std::error_code* error = nullptr);

// The file a path names after following its symlinks (also a dangling last link); the
// path itself when it is no link.
std::filesystem::path ResolveSymlinks(const std::filesystem::path& path);

}  // namespace ord
