#include "cli/convert_main.h"

#include <optional>
#include <ostream>

#include "cli/report.h"
#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace corvane {
namespace {

constexpr const char* kUsage = "usage: corvane-convert [--report FILE.json] [--strict] INPUT.e2k OUTPUT.ans";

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
    "What the stream cannot carry, and what the file names but does not\n"
    "define, is said in lines beginning with \"警告: \" (warning) after the\n"
    "import and after the export, with the count and the first names and\n"
    "their line numbers in INPUT. An error names the line it was met on.\n"
    "\n"
    "Options:\n"
    "  --report FILE.json  also write a report: input, units, the count of\n"
    "                      each kind of record, and every warning as an\n"
    "                      object with \"kind\" (a stable English name),\n"
    "                      \"count\" and \"items\" (\"name\" and \"line\")\n"
    "  --strict            exit with status 3 when there is any warning (the\n"
    "                      stream is still written)\n"
    "\n"
    "Exit status: 0 converted, 1 error, 2 wrong arguments, 3 converted with\n"
    "warnings under --strict.\n";

class StreamLog : public LogSink {
 public:
  explicit StreamLog(std::ostream& out) : out_(out) {}
  void Append(std::string_view line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
};

struct Arguments {
  std::vector<std::string> files;
  std::string report;
  bool strict = false;
  bool help = false;
};

// Options may stand before, between or after the two file names. Returns
// false for anything it does not understand.
bool ParseArguments(const std::vector<std::string>& args, Arguments& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--strict") {
      parsed.strict = true;
    } else if (arg == "--report") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      parsed.report = args[++i];
    } else if (arg.empty() || arg[0] == '-') {
      return false;
    } else {
      parsed.files.push_back(arg);
    }
  }
  return parsed.help ? args.size() == 1 : parsed.files.size() == 2;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Arguments parsed;
  if (!ParseArguments(args, parsed)) {
    err << kUsage << "\n";
    return 2;
  }
  if (parsed.help) {
    out << kUsage << "\n\n" << kHelp;
    return 0;
  }
  const std::string& input = parsed.files[0];
  const std::string& output = parsed.files[1];
  StreamLog log(out);
  ConversionReport report{input, output, nullptr, {}, {}};
  std::optional<Building> building;
  int status = 0;
  try {
    if (SameFile(input, output)) throw errors::OutputIsInput(output);
    if (!parsed.report.empty() && (SameFile(parsed.report, input) || SameFile(parsed.report, output)))
      throw errors::OutputIsInput(parsed.report);
    building = ImportModel(LoadLines(input), log);
    report.building = &*building;
    report.streamWarnings = StreamWarnings(*building);
    ExportAnsys(*building, output, log);
    if (parsed.strict && (!building->warnings.empty() || !report.streamWarnings.empty())) status = 3;
  } catch (const Error& error) {
    out << std::flush;
    report.error = UserMessage(error.what());
    err << report.error << "\n";
    status = 1;
  } catch (const std::bad_alloc&) {
    report.error = UserMessage(errors::OutOfMemory().what());
    err << report.error << "\n";
    status = 1;
  }
  if (!parsed.report.empty()) {
    try {
      WriteFileAtomically(parsed.report, ReportJson(report));
    } catch (const Error& error) {
      err << UserMessage(error.what()) << "\n";
      return 1;
    }
  }
  return status;
}

}  // namespace corvane
