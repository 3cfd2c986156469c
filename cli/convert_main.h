#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace corvane {

// The command-line tool: import INPUT, export to OUTPUT, as the window's two
// commands would do one after the other. Log lines go to `out` as they are
// made, the error to `err`. Returns the exit status: 0 done, 1 an error,
// 2 wrong arguments.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvane
