#pragma once
// Where the progress lines of an import or an export go: the window's log
// box, standard output, or a list in memory.
#include <string_view>

#include "text/lines.h"

namespace corvane {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Append(std::string_view line) = 0;
};

class MemoryLog : public LogSink {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  Lines lines;
};

}  // namespace corvane
