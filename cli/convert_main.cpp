#include "cli/convert_main.h"

#include <ostream>

#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace corvane {
namespace {

constexpr const char* kUsage = "usage: corvane-convert INPUT.e2k OUTPUT.ans";

constexpr const char* kHelp =
    "Converts an ETABS model (.e2k text file of ETABS 9 or ETABS 2013 to 23)\n"
    "into an ANSYS command stream (.ans): keypoints, BEAM44 lines for columns,\n"
    "beams and braces, SHELL63 areas for walls and slabs, materials, beam\n"
    "sections, shell thicknesses and supports. The stream is in kN and m; a\n"
    "model exported in other units is converted.\n"
    "\n"
    "The progress lines are printed as the conversion goes. On an error the\n"
    "message goes to standard error and the exit status is 1; a failed import\n"
    "writes no output, and a failed save leaves an existing OUTPUT as it was.\n"
    "OUTPUT may not be INPUT itself.\n"
    "\n"
    "Exit status: 0 converted, 1 error, 2 wrong arguments.\n";

class StreamLog : public LogSink {
 public:
  explicit StreamLog(std::ostream& out) : out_(out) {}
  void Append(std::string_view line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
};

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage << "\n\n" << kHelp;
    return 0;
  }
  if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' ||
      args[1][0] == '-') {
    err << kUsage << "\n";
    return 2;
  }
  StreamLog log(out);
  try {
    if (SameFile(args[0], args[1])) throw errors::OutputIsInput(args[1]);
    const Building building = ImportModel(LoadLines(args[0]), log);
    ExportAnsys(building, args[1], log);
  } catch (const Error& error) {
    out << std::flush;
    err << UserMessage(error.what()) << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << UserMessage(errors::OutOfMemory().what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace corvane
