// Times the conversion of a generated tower phase by phase: load (file to
// lines), import (lines to the building), export (building to the stream)
// and save (stream to the file), and compares the whole with the time the same
// machine needs to read the input file and write a file of the output's size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "bench/tower.h"
#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace fs = std::filesystem;
using corvane::bench::TowerSize;

namespace {

constexpr const char* kUsage =
    "usage: corvane-bench [SIZE] [--repeat N] [--dir DIR] [--keep] [--steps]\n"
    "  SIZE        stories x bays in x x bays in y, default 60x40x40\n"
    "  --repeat N  runs of every phase; the median is reported (default 3)\n"
    "  --dir DIR   where the model and the stream are written (default: a new\n"
    "              folder in the system's temporary folder, removed afterwards)\n"
    "  --keep      keeps the files\n"
    "  --steps     also times each section of the import and step of the export\n"
    "              (from the log lines, first run)\n"
    "  --convert PATH  the corvane-convert timed as a whole process (default: the\n"
    "              one beside this program; none: that part is left out)\n";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Processor time of the process so far (user and system), 0 when unknown.
double ProcessorSeconds() {
#if defined(__unix__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
  return 0;
#endif
}

// The peak resident memory of the process in bytes, 0 when unknown.
long long PeakMemory() {
#if defined(__linux__)
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
#endif
#if defined(__unix__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) return static_cast<long long>(usage.ru_maxrss) * 1024;
#endif
  return 0;
}

// Starts the peak count afresh from the present use, where the system
// allows it, so that the generator's memory does not count.
bool ResetPeakMemory() {
#if defined(__linux__)
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  refs.flush();
  return static_cast<bool>(refs);
#else
  return false;
#endif
}

// Reading the input in one piece, as fast as the library goes.
double TimeRead(const std::string& path) {
  const auto start = Clock::now();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
  const size_t got = std::fread(bytes.get(), 1, static_cast<size_t>(size), file);
  std::fclose(file);
  const auto end = Clock::now();
  if (got != static_cast<size_t>(size)) throw std::runtime_error("short read of " + path);
  return Seconds(start, end);
}

// Writing a new file of `size` bytes in one piece.
double TimeWrite(const std::string& path, size_t size) {
  std::unique_ptr<char[]> bytes(new char[size]);
  std::memset(bytes.get(), 'K', size);
  const auto start = Clock::now();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot create " + path);
  const size_t put = std::fwrite(bytes.get(), 1, size, file);
  const bool closed = std::fclose(file) == 0;
  const auto end = Clock::now();
  if (put != size || !closed) throw std::runtime_error("cannot write " + path);
  fs::remove(path);
  return Seconds(start, end);
}

// Has the system write out the file data it holds unwritten, outside the
// timed parts: each timed write then starts from none, rather than running
// into the system's limit on unwritten data left by the one before.
void WriteOutPendingData() {
#if defined(__unix__)
  sync();
#endif
}

// One run of corvane-convert as a child process, from start to exit.
struct WholeRun {
  double wall = 0, user = 0, system = 0;
  long long peak = 0;  // bytes
};

// The corvane-convert beside this program, "" when there is none.
std::string ConvertBeside(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  const fs::path convert = self.parent_path() / "corvane-convert";
  return fs::exists(convert, ec) ? convert.string() : "";
}

// Runs `convert INPUT OUTPUT` as a child with its log sent nowhere, and
// times it with the child's own figures (processor time and peak memory)
// as the system keeps them. The peak is the larger of the child's and of
// this process's resident memory when it started the child, which is the
// smaller: the phases' large blocks are returned to the system as they are
// freed.
WholeRun ConvertAsChild(const std::string& convert, const std::string& input, const std::string& output,
                        bool currentStream = false) {
  WholeRun run;
#if defined(__unix__)
  std::error_code ec;
  fs::remove(output, ec);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start " + convert);
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (currentStream)
      execl(convert.c_str(), convert.c_str(), "--elements", "current", input.c_str(), output.c_str(),
            static_cast<char*>(nullptr));
    else
      execl(convert.c_str(), convert.c_str(), input.c_str(), output.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost " + convert);
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(convert + " failed");
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.wall = Seconds(start, end);
  run.user = seconds(usage.ru_utime);
  run.system = seconds(usage.ru_stime);
  run.peak = static_cast<long long>(usage.ru_maxrss) * 1024;
#else
  (void)convert;
  (void)input;
  (void)output;
  (void)currentStream;
#endif
  return run;
}

struct Run {
  double load = 0, import = 0, exportStream = 0, save = 0, read = 0, write = 0;
  // Processor time (user and system) of the same phases.
  double loadCpu = 0, importCpu = 0, exportCpu = 0, saveCpu = 0;
  double Total() const { return load + import + exportStream + save; }
  double TotalCpu() const { return loadCpu + importCpu + exportCpu + saveCpu; }
  double Baseline() const { return read + write; }
  WholeRun whole;
  double wholeRead = 0, wholeWrite = 0;  // the baseline timed beside the whole process
  // The same for the current stream (--elements current), its baseline
  // writing a file of its own output's size.
  WholeRun current;
  double currentRead = 0, currentWrite = 0, currentMB = 0;
};

// The log with the time each line arrived: the import and the export log one
// line per section or step, so the gaps time the sections.
class TimingLog : public corvane::LogSink {
 public:
  void Append(std::string_view line) override { entries.push_back({std::string(line), Clock::now()}); }
  struct Entry {
    std::string line;
    Clock::time_point at;
  };
  std::vector<Entry> entries;
};

struct Sizes {
  long long peak = 0;
  size_t inLines = 0, outLines = 0;
  size_t joints = 0, usedJoints = 0, frames = 0, shells = 0;
  // Seconds from the previous log line (or the phase's start) to each line.
  std::vector<std::pair<std::string, double>> steps;
};

Run ConvertOnce(const std::string& input, const std::string& output, Sizes* sizes) {
  Run run;
  TimingLog log;
  // The stream goes to a new file, as the baseline's does: an older output
  // replaced at the save would add the freeing of its pages.
  std::error_code ec;
  fs::remove(output, ec);
  const double c0 = ProcessorSeconds();
  const auto t0 = Clock::now();
  auto lines = std::make_unique<corvane::Lines>(corvane::LoadLines(input));
  const double c1 = ProcessorSeconds();
  const auto t1 = Clock::now();
  const corvane::Building building = corvane::ImportModel(*lines, log);
  const double c2 = ProcessorSeconds();
  const auto t2 = Clock::now();
  // The lines of the file are no longer needed once the building is made,
  // as in the command-line tool; freeing them is left out of the phases.
  const size_t inLines = lines->size();
  lines.reset();
  const double c2e = ProcessorSeconds();
  const auto t2e = Clock::now();
  const corvane::Lines stream = corvane::BuildStream(building, log);
  const double c3 = ProcessorSeconds();
  const auto t3 = Clock::now();
  corvane::SaveLines(output, stream);
  const double c4 = ProcessorSeconds();
  const auto t4 = Clock::now();
  run.load = Seconds(t0, t1);
  run.import = Seconds(t1, t2);
  run.exportStream = Seconds(t2e, t3);
  run.save = Seconds(t3, t4);
  run.loadCpu = c1 - c0;
  run.importCpu = c2 - c1;
  run.exportCpu = c3 - c2e;
  run.saveCpu = c4 - c3;
  if (sizes) {
    Clock::time_point previous = t1;
    for (const auto& entry : log.entries) {
      if (entry.at >= t2e && previous < t2e) previous = t2e;  // the export starts afresh
      sizes->steps.push_back({entry.line, Seconds(previous, entry.at)});
      previous = entry.at;
    }
    sizes->peak = PeakMemory();
    sizes->inLines = inLines;
    sizes->outLines = stream.size();
    sizes->joints = building.joints.size();
    sizes->frames = building.members.size();
    sizes->shells = building.shells.size();
    for (const corvane::Joint& joint : building.joints) sizes->usedJoints += joint.connected ? 1 : 0;
  }
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char* phase, double seconds, double processor, double megabytes) {
  std::printf("  %-10s %9.3f s %9.1f MB/s %9.3f s\n", phase, seconds, megabytes / seconds, processor);
}

}  // namespace

int main(int argc, char** argv) {
  TowerSize size;
  size.stories = 60;
  size.bays_x = size.bays_y = 40;
  int repeat = 3;
  std::string dir;
  bool keep = false;
  bool steps = false;
  std::string convert = ConvertBeside(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--steps") {
      steps = true;
    } else if (arg == "--convert" && i + 1 < argc) {
      convert = argv[++i];
    } else if (arg == "--help" || arg == "-h" || !corvane::bench::ParseTowerSize(arg, size)) {
      std::fputs(kUsage, arg == "--help" || arg == "-h" ? stdout : stderr);
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }
  const bool ownDir = dir.empty();
  if (ownDir) {
#if defined(__unix__)
    const long id = static_cast<long>(getpid());
#else
    const long id = 0;
#endif
    dir = (fs::temp_directory_path() / ("corvane-bench-" + std::to_string(id))).string();
  }
  fs::create_directories(dir);
  const std::string input = (fs::path(dir) / "tower.e2k").string();
  const std::string output = (fs::path(dir) / "tower.ans").string();
  const std::string currentOutput = (fs::path(dir) / "tower-current.ans").string();
  const std::string scratch = (fs::path(dir) / "baseline.bin").string();

  corvane::bench::TowerCounts counts;
  {
    std::ofstream file(input, std::ios::binary);
    counts = corvane::bench::WriteTower(file, size);
    if (!file.flush()) {
      std::cerr << "cannot write " << input << "\n";
      return 1;
    }
  }
  const bool peakReset = ResetPeakMemory();

  std::vector<Run> runs;
  Sizes sizes;
  try {
    for (int r = 0; r < repeat; ++r) {
      WriteOutPendingData();
      Run run = ConvertOnce(input, output, r == 0 ? &sizes : nullptr);
      const size_t outBytes = static_cast<size_t>(fs::file_size(output));
      run.read = TimeRead(input);
      WriteOutPendingData();
      run.write = TimeWrite(scratch, outBytes);
      if (!convert.empty() && convert != "none") {
        WriteOutPendingData();
        run.whole = ConvertAsChild(convert, input, output);
        run.wholeRead = TimeRead(input);
        WriteOutPendingData();
        run.wholeWrite = TimeWrite(scratch, outBytes);
        WriteOutPendingData();
        run.current = ConvertAsChild(convert, input, currentOutput, true);
        const size_t currentBytes = static_cast<size_t>(fs::file_size(currentOutput));
        run.currentMB = static_cast<double>(currentBytes) / 1e6;
        run.currentRead = TimeRead(input);
        WriteOutPendingData();
        run.currentWrite = TimeWrite(scratch, currentBytes);
      }
      runs.push_back(run);
    }
  } catch (const std::exception& error) {
    std::cerr << "conversion failed: " << error.what() << "\n";
    return 1;
  }
  const double inMB = static_cast<double>(fs::file_size(input)) / 1e6;
  const double outMB = static_cast<double>(fs::file_size(output)) / 1e6;
  auto median = [&](double Run::*field) {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(run.*field);
    return Median(values);
  };
  auto medianOf = [&](auto f) {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(f(run));
    return Median(values);
  };
  const double total = medianOf([](const Run& r) { return r.Total(); });
  const double baseline = medianOf([](const Run& r) { return r.Baseline(); });

  std::printf("tower %dx%dx%d: %d stories, %d x %d bays\n", size.stories, size.bays_x, size.bays_y,
              size.stories, size.bays_x, size.bays_y);
  std::printf("  %lld plan points, %zu joints (%zu with a keypoint), %zu members, %zu shells\n",
              static_cast<long long>(counts.points), sizes.joints, sizes.usedJoints, sizes.frames,
              sizes.shells);
  std::printf("  input  %8.1f MB %9zu lines\n", inMB, sizes.inLines);
  std::printf("  output %8.1f MB %9zu lines\n", outMB, sizes.outLines);
  std::printf("median of %d runs:\n", repeat);
  std::printf("  %-10s %11s %14s %11s\n", "phase", "time", "throughput", "processor");
  PrintRow("load", median(&Run::load), median(&Run::loadCpu), inMB);
  PrintRow("import", median(&Run::import), median(&Run::importCpu), inMB);
  PrintRow("export", median(&Run::exportStream), median(&Run::exportCpu), outMB);
  PrintRow("save", median(&Run::save), median(&Run::saveCpu), outMB);
  PrintRow("total", total, medianOf([](const Run& r) { return r.TotalCpu(); }), inMB + outMB);
  std::printf("  %-10s %9.3f s   (read input %.3f s, write output %.3f s)\n", "baseline", baseline,
              median(&Run::read), median(&Run::write));
  std::printf("  total / baseline %.1f\n", total / baseline);
  if (!convert.empty() && convert != "none") {
    // One stream's whole process against the baseline timed beside it.
    const auto printWhole = [&](WholeRun Run::*whole, double Run::*read, double Run::*write, double streamMB) {
      const double wall = medianOf([&](const Run& r) { return (r.*whole).wall; });
      const double wholeBaseline = medianOf([&](const Run& r) { return r.*read + r.*write; });
      const double peak = medianOf([&](const Run& r) { return static_cast<double>((r.*whole).peak); }) / 1e6;
      std::printf("  %-10s %9.3f s   (processor: user %.3f s, system %.3f s)\n", "time", wall,
                  medianOf([&](const Run& r) { return (r.*whole).user; }),
                  medianOf([&](const Run& r) { return (r.*whole).system; }));
      std::printf("  %-10s %9.3f s   (read input %.3f s, write its output %.3f s, beside it)\n", "baseline",
                  wholeBaseline, median(read), median(write));
      std::printf("  whole / baseline %.1f\n", wall / wholeBaseline);
      std::printf("  peak memory %.1f MB = %.2f x (input + output)\n", peak, peak / (inMB + streamMB));
    };
    std::printf("whole process, corvane-convert from start to exit (median of %d runs):\n", repeat);
    printWhole(&Run::whole, &Run::wholeRead, &Run::wholeWrite, outMB);
    const double currentMB = medianOf([](const Run& r) { return r.currentMB; });
    std::printf("whole process, the current stream (--elements current, default mesh), %.1f MB out:\n", currentMB);
    printWhole(&Run::current, &Run::currentRead, &Run::currentWrite, currentMB);
  }
  if (steps) {
    std::printf("log lines of the first run, each after the time since the line before (an import\n"
                "section logs as it ends, an export step as it starts):\n");
    for (const auto& [line, seconds] : sizes.steps) std::printf("  %8.3f s  %s\n", seconds, line.c_str());
  }
  if (sizes.peak > 0) {
    std::printf("peak memory of the phases in this process %.1f MB = %.2f x (input + output)%s\n",
                static_cast<double>(sizes.peak) / 1e6,
                static_cast<double>(sizes.peak) / 1e6 / (inMB + outMB),
                peakReset ? "" : " (the generator's use included)");
  }
  if (!keep) {
    std::error_code ec;
    if (ownDir) {
      fs::remove_all(dir, ec);
    } else {
      fs::remove(input, ec);
      fs::remove(output, ec);
      fs::remove(currentOutput, ec);
    }
  }
  return 0;
}
