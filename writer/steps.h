#pragma once
// The writer steps of the export, each appending its block to the stream.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/building.h"
#include "text/format.h"
#include "text/lines.h"
#include "text/log.h"

namespace corvane {

struct ExportContext {
  ExportContext(const Building& b, LogSink& l) : building(b), log(l) {}

  const Building& building;
  Lines out;  // the stream
  LogSink& log;

  void Out(std::string_view line) { out.emplace_back(line); }
  // The line is formatted straight into the list's text.
  void Out(std::string_view pattern, std::initializer_list<FormatArg> args) {
    out.AddLine([&](std::string& text) { AppendFormat(text, pattern, args); });
  }
  void Log(std::string_view line) { log.Append(line); }
};

// The stream numbers records from 1 and writes 0 for "none": the number of
// the record at `index` of its vector, kNone giving 0.
inline std::int32_t Number(std::int32_t index) { return index + 1; }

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
