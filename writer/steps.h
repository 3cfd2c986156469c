#pragma once
// The writer steps of the export, each appending its block to OutList.
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/converter.h"
#include "text/format.h"

namespace corvane {

struct ExportContext {
  explicit ExportContext(Converter& c) : cv(c), m(c.model), out(c.OutList) {}

  Converter& cv;
  const Model& m;
  Lines& out;

  void Out(std::string_view line) { out.emplace_back(line); }
  // The line is formatted straight into the list's text.
  void Out(std::string_view pattern, std::initializer_list<FormatArg> args) {
    out.AddLine([&](std::string& text) { AppendFormat(text, pattern, args); });
  }
  void Log(std::string_view line) { cv.Memo1.Append(line); }
};

// A name from the e2k file made safe for a stream line that ANSYS runs:
// '$' (command separator), '!' (comment), ',' (field separator), '%'
// (substitution) and control bytes become '_'.
std::string SafeName(std::string_view name);

void WriteShellThicknesses(ExportContext& ctx);  // step (2)
void WriteFrameSections(ExportContext& ctx);     // step (4)
void WriteKeypoints(ExportContext& ctx);         // step (5)
void WriteFrameMembers(ExportContext& ctx);      // steps (6) to (8)
void WriteShells(ExportContext& ctx);            // steps (9) and (10)
void WriteConstraints(ExportContext& ctx);       // step (10)

}  // namespace corvane
