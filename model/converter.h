#pragma once
// The converter's whole state: what the window (or the command-line tool)
// owns for the life of the program and hands to the import and the export.
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "text/lines.h"
#include "text/tokenizer.h"

namespace corvane {

// Where the progress lines go: the window's log box, standard output, or a
// list in memory.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Clear() = 0;
  virtual void Append(std::string_view line) = 0;
};

class MemoryLog : public LogSink {
 public:
  void Clear() override { lines.clear(); }
  void Append(std::string_view line) override { lines.emplace_back(line); }
  Lines lines;
};

struct Converter {
  explicit Converter(LogSink& log) : Memo1(log) {}

  Lines InList;         // the lines of the last opened e2k file
  Lines OutList;        // the command lines of the last export
  std::string FileName; // the last accepted file name
  LogSink& Memo1;
  Scanner scan;         // Tokens, SecHead, SecEnd
  Model model;
};

}  // namespace corvane
