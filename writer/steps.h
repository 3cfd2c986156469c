#pragma once
// The writer steps of the export, each appending its block to the stream.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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
  // The same, the reals written through `memo`.
  void Out(std::string_view pattern, std::initializer_list<FormatArg> args, ScientificMemo& memo) {
    out.AddLine([&](std::string& text) { AppendFormat(text, pattern, args, &memo); });
  }
  void Log(std::string_view line) { log.Append(line); }

  // How OutInParts splits a block: into `parts` parts of at least
  // `smallestPart` records each, one of them formatted in the calling
  // thread.
  std::int32_t parts = 1;
  size_t smallestPart = 1;
  // The lists of the parts after the first, kept from block to block so
  // that their memory is touched once.
  std::vector<Lines> partLists;

  // Where the stream goes as it is written when it is not kept whole (a
  // file): OutInParts hands it each block as it ends, and `out` then
  // drops those lines. None: the whole stream stays in `out`.
  std::function<void(const Lines&)> passOn;
  void PassOn() {
    if (!passOn || out.empty()) return;
    passOn(out);
    out.clear();
  }
};

// A line formatted straight into the text of `out`.
inline void Out(Lines& out, std::string_view pattern, std::initializer_list<FormatArg> args) {
  out.AddLine([&](std::string& text) { AppendFormat(text, pattern, args); });
}
// The same, the reals written through `memo`.
inline void Out(Lines& out, std::string_view pattern, std::initializer_list<FormatArg> args, ScientificMemo& memo) {
  out.AddLine([&](std::string& text) { AppendFormat(text, pattern, args, &memo); });
}

// How many of the first `count` records `drawn` holds for: a part of a
// block that numbers what was drawn goes on from there.
template <class Record, class Drawn>
std::int32_t DrawnBefore(const std::vector<Record>& records, size_t count, Drawn drawn) {
  return static_cast<std::int32_t>(
      std::count_if(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count), drawn));
}

// Appends the lines of records 0 to count - 1 of a block, where
// `write(out, from, to)` appends those of records from to to - 1 to `out`
// and depends on nothing that an earlier call wrote. The range is split as
// ctx.parts and ctx.smallestPart say; the first part is written to the
// stream in the calling thread while each other is written to a list of
// its own in a thread of its own, and the lists follow in order, so the
// stream does not depend on the split; then the block is passed on, when
// the stream is. When parts fail, the error of the first of them is
// thrown, the one the records in order would meet first.
template <class Write>
void OutInParts(ExportContext& ctx, size_t count, Write write) {
  const size_t most = std::max<size_t>(count / std::max<size_t>(ctx.smallestPart, 1), 1);
  const size_t parts = std::min(static_cast<size_t>(std::max(ctx.parts, 1)), most);
  if (parts == 1) {
    write(ctx.out, 0, count);
    ctx.PassOn();
    return;
  }
  const auto bound = [&](size_t part) { return count / parts * part + std::min(part, count % parts); };
  std::vector<Lines>& lists = ctx.partLists;
  if (lists.size() < parts - 1) lists.resize(parts - 1);
  for (Lines& list : lists) list.clear();
  std::vector<std::exception_ptr> errors(parts);
  const auto run = [&](size_t part) {
    try {
      write(part == 0 ? ctx.out : lists[part - 1], bound(part), bound(part + 1));
    } catch (...) {
      errors[part] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(parts - 1);
  size_t started = 1;
  for (; started < parts; ++started) {
    try {
      workers.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest in this one
    }
  }
  run(0);
  for (size_t part = started; part < parts; ++part) run(part);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
  if (ctx.passOn) {
    ctx.PassOn();
    for (size_t part = 1; part < parts; ++part) ctx.passOn(lists[part - 1]);
  } else {
    for (size_t part = 1; part < parts; ++part) ctx.out.Append(lists[part - 1]);
  }
}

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
