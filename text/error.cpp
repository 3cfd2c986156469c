/*
 * Builds the converter's error messages and turns them into the text shown to the user. The
 * functions in errors return an Error and throw nothing themselves, so raising it is left to the
 * caller. Their sentences carry no closing full stop, because UserMessage adds it later.
 */
#include "text/error.h"

#include <initializer_list>

namespace corvane {
namespace errors {
namespace {
// Copies the parts in order into one owned string, so the finished Error does not depend on the
// caller's views staying alive.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}
}  // namespace

Error NotAFloat(std::string_view word) {
  return Error(Joined({"'", word, "' is not a valid floating point value"}));
}
Error NotAnInteger(std::string_view word) {
  return Error(Joined({"'", word, "' is not a valid integer value"}));
}
Error Overflow() { return Error("Floating point overflow"); }
Error DivisionByZero() { return Error("Floating point division by zero"); }
Error InvalidOperation() { return Error("Invalid floating point operation"); }
Error RangeCheck() { return Error("Range check error"); }
Error OutOfMemory() { return Error("Out of memory"); }
// The reason comes last, so a full stop it already ends in is not doubled by UserMessage.
Error CannotOpen(std::string_view file, std::string_view reason) {
  return Error(Joined({"Cannot open file \"", file, "\". ", reason}));
}
Error CannotCreate(std::string_view file, std::string_view reason) {
  return Error(Joined({"Cannot create file \"", file, "\". ", reason}));
}
Error OutputIsInput(std::string_view file) {
  return Error(Joined({"The output file \"", file, "\" is the input file; choose another name"}));
}
Error ReportIsOutput(std::string_view file) {
  return Error(Joined({"The report file \"", file, "\" is the output file; choose another name"}));
}
Error ReadOnly(std::string_view file) {
  return Error(Joined({"The file \"", file, "\" is read-only; choose another name or make it writable"}));
}
Error UnknownUnit(std::string_view unit) {
  return Error(Joined({"'", unit, "' is not a known unit"}));
}

Error NothingToExport() {
  return Error("The last import did not complete, so there is no model to export; import the file again");
}

}  // namespace errors

std::string UserMessage(std::string_view message) {
  // The first line is the sentence; a second one, where there is one, says
  // where in the file the error was met.
  const size_t end = message.find('\n');
  // Without a line break, end is npos and substr takes the whole message.
  std::string text(message.substr(0, end));
  // The empty test must come first, since back() needs a character; an empty message becomes ".".
  if (text.empty() || text.back() != '.') text += '.';
  // The rest starts at the line break itself, so "A\nB" becomes "A.\nB".
  if (end != std::string_view::npos) text.append(message.substr(end));
  return text;
}

}  // namespace corvane
