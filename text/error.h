#pragma once
// The one error type of the converter. Its message is the sentence the user
// sees; the front ends add the closing full stop with UserMessage().
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Every message the converter raises is built here.
namespace errors {
Error NotAFloat(std::string_view word);    // '%s' is not a valid floating point value
Error NotAnInteger(std::string_view word); // '%s' is not a valid integer value
Error Overflow();                          // Floating point overflow
Error DivisionByZero();                    // Floating point division by zero
Error InvalidOperation();                  // Invalid floating point operation
Error RangeCheck();                        // Range check error
Error OutOfMemory();                       // Out of memory
Error CannotOpen(std::string_view file, std::string_view reason);
Error CannotCreate(std::string_view file, std::string_view reason);
Error OutputIsInput(std::string_view file);
Error ReportIsOutput(std::string_view file);
Error ReadOnly(std::string_view file);
Error UnknownUnit(std::string_view unit);  // '%s' is not a known unit
// The last import stopped on an error: there is no building to export.
Error NothingToExport();
}  // namespace errors

// The message with a full stop added to its first line unless that already
// ends in one; a second line (the place in the file) follows as it is.
std::string UserMessage(std::string_view message);

}  // namespace corvane
