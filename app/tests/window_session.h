#pragma once
// The window's behaviour on a fake platform, with a folder of its own for
// the files the commands read and write, and the small e2k models the tests
// import.
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/tests/fake_platform.h"
#include "app/window_commands.h"

namespace corvane::testing {

// One column and one beam on one story, a material, a section, a support.
// The beam's second point stands at x = 6.25.
extern const std::string_view kFrameE2k;
// The same with "6,25" for that coordinate, which the point section rejects.
std::string WithCommaInPoints();
// The same with "0,5" for the beam's angle, which the line assigns reject.
std::string WithCommaInAngle();

// The log of importing kFrameE2k, and the lines one export adds.
extern const Lines kImportLog;
extern const Lines kExportProgress;  // up to the save
extern const Lines kExportClosing;   // the two lines after the save

Lines Concat(std::initializer_list<Lines> parts);
// The closing lines of an export to `path`, the file named last.
Lines ExportClosing(const std::string& path);
// The log of an import that stopped: the lines so far, then the message's,
// its first line after "错误: ".
Lines StoppedWith(const Lines& soFar, std::string_view message);

class WindowSession {
 public:
  WindowSession();
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // A path in the session's folder, and a file written there.
  std::string Path(std::string_view name) const;
  std::string Write(std::string_view name, std::string_view bytes) const;

  // The two commands with the dialog answered with `file`; "" cancels.
  void Import(const std::string& file);
  void Export(const std::string& file);

  FakePlatform platform;
  WindowCommands commands{platform};
  // The building of the last import, null when there is none.
  const Building* building() const { return commands.building(); }

 private:
  std::string folder_;
};

std::string FileBytes(const std::string& path);

}  // namespace corvane::testing
