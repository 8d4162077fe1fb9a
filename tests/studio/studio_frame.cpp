// The panes' picture as the studio draws it, for the GUI test to compare the screen
// with: studio_frame ENTRIES COLUMNS ROWS WIDTH HEIGHT POSITION OUT.ppm
// (ENTRIES like 36,178; POSITION a call number or end-K).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "studio/session.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: studio_frame ENTRIES COLUMNS ROWS WIDTH HEIGHT POSITION OUT.ppm\n");
    return 2;
  }
  ord::StudioChoices c;
  std::stringstream entries(argv[1]);
  for (std::string e; std::getline(entries, e, ',');) c.Entries.push_back(std::stoi(e));
  c.Columns = std::stoi(argv[2]);
  c.Rows = std::stoi(argv[3]);
  const int width = std::stoi(argv[4]), height = std::stoi(argv[5]);
  ord::StudioRecordings r = ord::RecordChoices(c);
  if (!r.Message.empty()) {
    std::fprintf(stderr, "%s\n", r.Message.c_str());
    return 1;
  }
  ord::Player p;
  p.Load(std::move(r.Runs));
  const std::string at = argv[6];
  const std::uint64_t position =
      at.rfind("end-", 0) == 0 ? p.Length() - std::stoull(at.substr(4)) : std::stoull(at);
  p.SeekTo(position);
  std::vector<std::uint32_t> image(std::size_t(width) * std::size_t(height), ord::kPaneBackground);
  p.Render(image.data(), width, width, height);
  std::ofstream out(argv[7], std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (std::uint32_t px : image) {
    const char rgb[3] = {char(px >> 16), char(px >> 8), char(px)};
    out.write(rgb, 3);
  }
  std::printf("%llu\n", (unsigned long long)p.Length());
  return out ? 0 : 1;
}
