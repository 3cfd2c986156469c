// The window's commands driven through the platform interface, with the
// dialogs answered by a fake and the files in a folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/settings.h"
#include "app/tests/window_session.h"

namespace corvane::testing {
namespace {

using Transcript = std::vector<std::string>;

const std::string kOpen = "open Etabs 文本文件|*.e2k";
const std::string kSave = "save Ansys命令流|*.ans";

// The stream of kFrameE2k as a complete import and export save it.
std::string ReferenceStream() {
  WindowSession session;
  session.Import(session.Write("frame.e2k", kFrameE2k));
  session.Export(session.Path("frame.ans"));
  return FileBytes(session.Path("frame.ans"));
}

TEST(WindowCommands, ImportThenExportSavesTheStreamAndLogsBoth) {
  WindowSession s;
  const std::string input = s.Write("frame.e2k", kFrameE2k);
  s.Import(input);
  EXPECT_EQ(s.cv().FileName, input);
  EXPECT_EQ(s.cv().InList, SplitIntoLines(kFrameE2k));
  EXPECT_EQ(s.cv().model.NFrame, 2);
  s.Export(s.Path("frame.ans"));
  EXPECT_EQ(s.cv().FileName, s.Path("frame.ans"));
  EXPECT_EQ(s.platform.log, Concat({kImportLog, kExportProgress, kExportClosing}));
  EXPECT_EQ(s.platform.transcript,
            Transcript({kOpen, "busy", "clear log", "idle", kSave, "busy", "idle"}));
  const std::string stream = FileBytes(s.Path("frame.ans"));
  EXPECT_EQ(stream, JoinLines(s.cv().OutList));
  EXPECT_NE(stream.find("\r\nL,3,4\r\n"), std::string::npos);
}

struct CancelCase {
  const char* name;
  std::function<void(WindowSession&)> click;
  std::string dialog;
};

TEST(WindowCommands, CancelLeavesEverythingAsItWas) {
  const CancelCase cases[] = {
      {"import", [](WindowSession& s) { s.Import(""); }, kOpen},
      {"export", [](WindowSession& s) { s.Export(""); }, kSave},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession s;
    s.Import(s.Write("frame.e2k", kFrameE2k));
    s.Export(s.Path("frame.ans"));
    const Lines in = s.cv().InList, out = s.cv().OutList, log = s.platform.log;
    const std::string file = s.cv().FileName;
    const std::int32_t frames = s.cv().model.NFrame, joints = s.cv().model.NJoint;
    s.platform.transcript.clear();
    c.click(s);
    EXPECT_EQ(s.platform.transcript, Transcript({c.dialog}));
    EXPECT_EQ(s.cv().FileName, file);
    EXPECT_EQ(s.cv().InList, in);
    EXPECT_EQ(s.cv().OutList, out);
    EXPECT_EQ(s.platform.log, log);
    EXPECT_EQ(s.cv().model.NFrame, frames);
    EXPECT_EQ(s.cv().model.NJoint, joints);
  }
}

TEST(WindowCommands, ExportBeforeAnyImportSavesOnlyTheFixedLines) {
  WindowSession s;
  s.Export(s.Path("empty.ans"));
  EXPECT_EQ(s.platform.transcript, Transcript({kSave, "busy", "idle"}));
  EXPECT_EQ(s.platform.log, Concat({kExportProgress, kExportClosing}));
  const std::string stream = FileBytes(s.Path("empty.ans"));
  EXPECT_EQ(stream, JoinLines(s.cv().OutList));
  EXPECT_EQ(stream.rfind("!Etabs Transfer into Ansys Data\r\nFINISH\r\n/CLEAR\r\n", 0), 0u);
  EXPECT_EQ(stream.find("\r\nK,"), std::string::npos);
  EXPECT_EQ(stream.find("\r\nL,"), std::string::npos);
  EXPECT_NE(stream.find("\r\n!Joint Output NUM = 0\r\n"), std::string::npos);
}

TEST(WindowCommands, ImportClearsTheLogEachTime) {
  WindowSession s;
  const std::string input = s.Write("frame.e2k", kFrameE2k);
  s.Import(input);
  s.Export(s.Path("frame.ans"));
  s.Import(input);
  EXPECT_EQ(s.platform.log, kImportLog);
  s.Import(input);
  EXPECT_EQ(s.platform.log, kImportLog);
  EXPECT_EQ(std::count(s.platform.transcript.begin(), s.platform.transcript.end(), "clear log"),
            3);
}

TEST(WindowCommands, ExportTwiceAppendsTheExportLinesTwice) {
  WindowSession s;
  s.Import(s.Write("frame.e2k", kFrameE2k));
  s.Export(s.Path("first.ans"));
  s.Export(s.Path("second.ans"));
  EXPECT_EQ(s.platform.log,
            Concat({kImportLog, kExportProgress, kExportClosing, kExportProgress, kExportClosing}));
  EXPECT_EQ(s.cv().FileName, s.Path("second.ans"));
  EXPECT_EQ(FileBytes(s.Path("first.ans")), FileBytes(s.Path("second.ans")));
}

struct UnreadableCase {
  const char* name;
  std::function<std::string(WindowSession&)> make;  // returns the chosen name
  const char* reason;
};

TEST(WindowCommands, FileThatCannotBeOpenedKeepsInListAndLog) {
  const UnreadableCase cases[] = {
      {"missing file", [](WindowSession& s) { return s.Path("missing.e2k"); },
       "No such file or directory"},
      {"a folder", [](WindowSession& s) { return s.Path(""); }, "Is a directory"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession s;
    s.Import(s.Write("frame.e2k", kFrameE2k));
    s.Export(s.Path("frame.ans"));
    const Lines in = s.cv().InList, log = s.platform.log;
    s.platform.transcript.clear();
    const std::string chosen = c.make(s);
    s.Import(chosen);
    EXPECT_EQ(s.platform.transcript,
              Transcript({kOpen, "busy", "idle",
                          "error Corvane|Cannot open file \"" + chosen + "\". " + c.reason + "."}));
    EXPECT_EQ(s.cv().FileName, chosen);
    EXPECT_EQ(s.cv().InList, in);
    EXPECT_EQ(s.platform.log, log);
  }
}

struct FailedSaveCase {
  const char* name;
  std::function<std::string(WindowSession&)> make;  // returns the chosen name
  const char* reason;
};

TEST(WindowCommands, SaveThatFailsLeavesTheTargetAndLogsNoClosingLines) {
  const FailedSaveCase cases[] = {
      {"a folder", [](WindowSession& s) { return s.Path(""); }, "Is a directory"},
      // The target exists, but the temporary file beside it gets a name
      // longer than a folder entry may be.
      {"existing file, no room for the temporary name",
       [](WindowSession& s) { return s.Write(std::string(240, 'a') + ".ans", "old stream\r\n"); },
       "File name too long"},
  };
  const std::string reference = ReferenceStream();
  for (const FailedSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession s;
    s.Import(s.Write("frame.e2k", kFrameE2k));
    const std::string target = c.make(s);
    const bool existed = std::filesystem::is_regular_file(target);
    s.platform.transcript.clear();
    s.Export(target);
    EXPECT_EQ(s.platform.transcript,
              Transcript({kSave, "busy", "idle",
                          "error Corvane|Cannot create file \"" + target + "\". " + c.reason + "."}));
    EXPECT_EQ(s.cv().FileName, target);
    EXPECT_EQ(s.platform.log, Concat({kImportLog, kExportProgress}));
    EXPECT_EQ(JoinLines(s.cv().OutList), reference);
    if (existed) {
      EXPECT_EQ(FileBytes(target), "old stream\r\n");
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s.Path(""))) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, existed ? 2u : 1u) << "a temporary file was left behind";
  }
}

TEST(WindowCommands, NumberErrorDuringImportLeavesTheLogUpToThatSection) {
  WindowSession s;
  const std::string input = s.Write("comma.e2k", WithCommaInPoints());
  s.Import(input);
  EXPECT_EQ(s.platform.transcript,
            Transcript({kOpen, "busy", "clear log", "idle",
                        "error Corvane|'6,25' is not a valid floating point value."}));
  EXPECT_EQ(s.platform.log, Lines(kImportLog.begin(), kImportLog.begin() + 4));
  EXPECT_EQ(s.cv().FileName, input);
  EXPECT_EQ(s.cv().InList, SplitIntoLines(WithCommaInPoints()));
  EXPECT_EQ(s.cv().model.NFrameSec, 1);
}

TEST(WindowCommands, BannerOpensTheUserGuideAndLogsNothing) {
  WindowSession s;
  s.form.Image2Click();
  EXPECT_EQ(s.platform.transcript,
            Transcript({"address " + std::string(settings::UserGuideAddress())}));
  EXPECT_TRUE(s.platform.log.empty());
  const std::string_view address = settings::UserGuideAddress();
  EXPECT_EQ(address.substr(0, 8), "file:///");
  EXPECT_TRUE(address.ends_with("/user-guide.html")) << address;
}

}  // namespace
}  // namespace corvane::testing
