// Bad input files and unwritable outputs through the window's commands: the
// error box's text, the log the command leaves, and no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/tests/window_session.h"
#include "text/error.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

std::string ErrorLine(const std::string& text) { return "error Corvane|" + text; }

TEST(WindowBadInputs, ImportStopsWithTheMessageAndTheLogSoFar) {
  const std::string stories = "$ F\n\n$ STORIES - IN SEQUENCE FROM TOP\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n\n";
  // The second line of the box: where the import stopped, or what kind of
  // file it expected.
  const std::string not_e2k =
      "Range check error.\n这不是 ETABS 的 e2k 模型文件: 没有 \"$ STORIES - IN SEQUENCE FROM TOP\" 一节";
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
    Lines log;
  } cases[] = {
      {"empty file", "", not_e2k, {"导入ETABS模型"}},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
       "Range check error.\n这不是 ETABS 的 e2k 模型文件: 看来是二进制文件", {"导入ETABS模型"}},
      {"no story header", "$ F\n\n$ POINT COORDINATES\n  POINT 1  0 0\n\n", not_e2k, {"导入ETABS模型"}},
      {"story header on the first line", "$ STORIES - IN SEQUENCE FROM TOP\n  STORY BASE  ELEV 0\n\n",
       "Range check error.", {"导入ETABS模型"}},
      {"comma in a coordinate", WithCommaInPoints(),
       "'6,25' is not a valid floating point value.\n第 15 行: POINT \"2\"  6,25 0",
       Lines(kImportLog.begin(), kImportLog.begin() + 4)},
      {"coordinate too large to round", stories + "$ POINT COORDINATES\n  POINT 1  1E17 0\n\n",
       "Invalid floating point operation.\n第 8 行: POINT 1  1E17 0",
       {"导入ETABS模型", "导入楼层信息 NSTORY = 1", "导入材料信息 NMAT = 0", "导入框架截面信息 NFrameSec = 0"}},
      {"height of 1E400", "$ F\n\n$ STORIES - IN SEQUENCE FROM TOP\n  STORY S1  HEIGHT 1E400\n  STORY BASE  ELEV 0\n\n",
       "Floating point overflow.\n第 4 行: STORY S1  HEIGHT 1E400", {"导入ETABS模型"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowSession s;
    s.Import(s.Write("bad.e2k", c.bytes));
    ASSERT_FALSE(s.platform.transcript.empty());
    EXPECT_EQ(s.platform.transcript.back(), ErrorLine(c.error));
    // The log so far, then the message.
    EXPECT_EQ(s.platform.log, StoppedWith(c.log, c.error));
    EXPECT_EQ(s.building(), nullptr);
  }
}

// The fuzz target's finding: line assigns that stop on the angle of a member
// whose ends coincide, after a model of more members was imported. Nothing of
// either import is left to export.
TEST(WindowBadInputs, StoppedLineAssignsLeaveNothingToExport) {
  WindowSession s;
  s.Import(s.Write("frame.e2k", FileBytes(std::string(CORVANE_SOURCE_DIR) + "/examples/frame.e2k")));
  ASSERT_NE(s.building(), nullptr);
  ASSERT_EQ(s.building()->members.size(), 17u);
  s.Import(s.Write("stopped.e2k",
                   FileBytes(std::string(CORVANE_SOURCE_DIR) + "/fuzz/regressions/stopped-line-assigns-then-export.e2k")));
  EXPECT_EQ(s.platform.transcript.back(),
            ErrorLine("Invalid floating point operation.\n第 31 行: LINEASSIGN  \"C1\"  \"S1\"  SECTION \"R\"  ANG  0"));
  EXPECT_EQ(s.building(), nullptr);
  ASSERT_GE(s.platform.log.size(), 3u);
  EXPECT_EQ(s.platform.log[s.platform.log.size() - 3], "导入墙壳截面信息 NWsec = 1");
  EXPECT_EQ(s.platform.log.back(), "第 31 行: LINEASSIGN  \"C1\"  \"S1\"  SECTION \"R\"  ANG  0");
  EXPECT_FALSE(s.commands.canExport());
  s.Export(s.Path("out.ans"));
  EXPECT_EQ(s.platform.transcript.back(), ErrorLine(UserMessage(errors::NothingToExport().what())));
  EXPECT_FALSE(fs::exists(s.Path("out.ans")));
}

TEST(WindowBadInputs, FilesThatCannotBeOpenedLeaveTheLastImport) {
  WindowSession s;
  s.Import(s.Write("frame.e2k", kFrameE2k));
  const Lines log = s.platform.log;
  for (const std::string& name : {s.Path("missing.e2k"), s.Path("")}) {
    SCOPED_TRACE(name);
    s.Import(name);
    EXPECT_EQ(s.platform.transcript.back().rfind("error Corvane|Cannot open file \"" + name + "\". ", 0), 0u)
        << s.platform.transcript.back();
    ASSERT_NE(s.building(), nullptr);
    EXPECT_EQ(s.building()->members.size(), 2u);
    EXPECT_EQ(s.platform.log, log);
  }
}

TEST(WindowBadInputs, OutputsThatCannotBeWrittenLeaveNothingBehind) {
  WindowSession s;
  s.Import(s.Write("frame.e2k", kFrameE2k));
  fs::create_directories(s.Path("folder.ans"));
  s.Write("plain", "x");
  for (const std::string& target :
       {s.Path("no/such/folder/out.ans"), s.Path("folder.ans"), s.Path("plain/out.ans")}) {
    SCOPED_TRACE(target);
    s.Export(target);
    EXPECT_EQ(s.platform.transcript.back().rfind("error Corvane|Cannot create file \"" + target + "\". ", 0), 0u)
        << s.platform.transcript.back();
    EXPECT_EQ(s.platform.log.back(), "(10)生成节点约束");
  }
  // A read-only stream is refused, also for the superuser, and kept as it is.
  const std::string readOnly = s.Write("kept.ans", "kept\r\n");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  s.Export(readOnly);
  EXPECT_EQ(s.platform.transcript.back(),
            "error Corvane|The file \"" + readOnly + "\" is read-only; choose another name or make it writable.");
  EXPECT_EQ(FileBytes(readOnly), "kept\r\n");
  fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(s.Path("")))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace corvane::testing
