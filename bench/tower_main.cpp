// Writes a generated tower model to a file, for converting it by hand or
// under a profiler.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/tower.h"

// Takes a size, a file name and an optional --quirks in whatever order, writes the model straight
// into the file and prints its counts; exits with 2 for bad arguments, 1 for a failed write.
int main(int argc, char** argv) {
  corvane::bench::TowerSize size;
  std::string path;
  bool sized = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quirks") {
      size.quirks = true;
    } else if (!sized && corvane::bench::ParseTowerSize(arg, size)) {
      // From here on a second size is read as the file name: "10x4 20x4" writes to "20x4".
      sized = true;
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      path = arg;
    } else {
      // Dropping the path makes the check after the loop print the usage.
      path.clear();
      break;
    }
  }
  if (!sized || path.empty()) {
    std::fputs("usage: corvane-tower SIZE FILE [--quirks]\n"
               "  SIZE  stories x bays in x x bays in y, for example 60x40x40\n",
               stderr);
    return 2;
  }
  std::ofstream file(path, std::ios::binary);
  const auto counts = corvane::bench::WriteTower(file, size);
  // Also catches a failed open, and flushes so that errors in buffered text show before the counts
  // are printed.
  if (!file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: %lld lines, %lld plan points, %lld joints, %lld members, %lld shells\n",
              path.c_str(), static_cast<long long>(counts.text_lines),
              static_cast<long long>(counts.points), static_cast<long long>(counts.joints),
              static_cast<long long>(counts.members), static_cast<long long>(counts.shells));
  return 0;
}
