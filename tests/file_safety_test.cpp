// The files a run touches: the input is only read, the stream and the report
// are written only where they may be, and a refused run writes nothing.
// Input in UTF-16 with its byte-order mark reads as the same model.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "text/lines.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FileSafety : public TestFolder {
 protected:
  // Every file of the folder, links as links: its name, then its bytes and
  // permissions or where it leads.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      const std::string name = fs::relative(entry.path(), dir_).string();
      if (entry.is_symlink()) {
        files[name] = "-> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        const auto perms = static_cast<unsigned>(fs::status(entry.path()).permissions());
        files[name] = std::to_string(perms) + " " + ReadFileBytes(entry.path().string());
      } else {
        files[name] = "folder";
      }
    }
    return files;
  }
};

// Each target the input, the report the stream, a missing folder, a
// read-only target (refused also for the superuser, who could write it):
// a clear message, status 1, nothing printed and every file as it was.
TEST_F(FileSafety, RefusedRunsLeaveEveryFileAsItWas) {
  Write("in.e2k", ReadFileBytes(SourcePath("examples/frame.e2k")));
  Write("old.ans", "old stream\r\n");
  Write("old.json", "{}");
  Write("ro.ans", "kept stream\r\n");
  Write("ro.json", "{\"kept\": true}");
  fs::permissions(Path("ro.ans"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(Path("ro.json"), fs::perms::owner_read);
  fs::create_directories(Path("sub"));
  // A link to the input, where the system lets a test make one.
  std::error_code noLink;
  fs::create_symlink(Path("in.e2k"), Path("alias.e2k"), noLink);
  const std::string in = Path("in.e2k");
  const std::string viaSub = (dir_ / "sub" / ".." / "in.e2k").string();
  const auto isInput = [](const std::string& f) { return "The output file \"" + f + "\" is the input file"; };
  const auto isOutput = [](const std::string& f) { return "The report file \"" + f + "\" is the output file"; };
  const auto readOnly = [](const std::string& f) { return "The file \"" + f + "\" is read-only"; };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;  // how the message begins
  };
  std::vector<Case> cases = {
      {"the report is the input", {"--report", in, in, Path("new.ans")}, isInput(in)},
      {"the report is the input by another way", {"--report", viaSub, in, Path("new.ans")}, isInput(viaSub)},
      {"the report is the stream", {"--report", Path("old.ans"), in, Path("old.ans")}, isOutput(Path("old.ans"))},
      {"the report is the stream, neither made yet", {"--report", Path("sub/../new.ans"), in, Path("new.ans")},
       isOutput(Path("sub/../new.ans"))},
      {"the stream is the input", {"--report", Path("new.json"), in, viaSub}, isInput(viaSub)},
      {"the report's folder is missing", {"--report", Path("none/r.json"), in, Path("old.ans")},
       "Cannot create file \"" + Path("none/r.json") + "\". No such file or directory"},
      {"the stream's folder is missing", {"--report", Path("old.json"), in, Path("none/s.ans")},
       "Cannot create file \"" + Path("none/s.ans") + "\". No such file or directory"},
      {"the stream is read-only", {"--report", Path("old.json"), in, Path("ro.ans")}, readOnly(Path("ro.ans"))},
      {"the report is read-only", {"--report", Path("ro.json"), in, Path("old.ans")}, readOnly(Path("ro.json"))},
      {"the stream is read-only, in English", {"--lang", "en", in, Path("ro.ans")}, readOnly(Path("ro.ans"))},
  };
  // The input by its name relative to the working folder.
  if (const std::string relative = fs::relative(Path("in.e2k")).string(); !relative.empty())
    cases.push_back({"the stream is the input, relative", {in, relative}, isInput(relative)});
  if (!noLink) {
    cases.push_back({"the report is a link to the input", {"--report", Path("alias.e2k"), in, Path("new.ans")},
                     isInput(Path("alias.e2k"))});
    cases.push_back({"the stream is a link to the input", {in, Path("alias.e2k")}, isInput(Path("alias.e2k"))});
  }
  const std::map<std::string, std::string> before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    EXPECT_TRUE(run.err.ends_with(".\n")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Snapshot(), before);
  }
  // Writable again, so that the folder can be removed on every system.
  for (const char* name : {"ro.ans", "ro.json"}) fs::permissions(Path(name), fs::perms::owner_write, fs::perm_options::add);
}

// A file replaced keeps its permissions: a stream only its owner may read
// stays so.
TEST_F(FileSafety, AReplacedFileKeepsItsPermissions) {
  for (const fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    Write("out.ans", "old");
    Write("out.json", "old");
    fs::permissions(Path("out.ans"), perms);
    fs::permissions(Path("out.json"), perms);
    // As the system keeps them (Windows keeps only whether a file is read-only).
    const fs::perms kept = fs::status(Path("out.ans")).permissions();
    const CliRun run = RunCli({"--report", Path("out.json"), SourcePath("examples/frame.e2k"), Path("out.ans")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(Path("out.ans")).permissions(), kept);
    EXPECT_EQ(fs::status(Path("out.json")).permissions(), kept);
    EXPECT_NE(ReadFileBytes(Path("out.ans")), "old");
  }
}

// --- UTF-16 input ---------------------------------------------------------

TEST(Utf16, BecomesUtf8) {
  const struct {
    std::string utf16le;  // without the mark
    std::string utf8;
  } cases[] = {
      {"A\0\r\0\n\0"s, "A\r\n"},
      {"\x7C\x69"s, "\xE6\xA5\xBC"},               // U+697C, a Chinese character
      {"\xE9\x00"s, "\xC3\xA9"},                   // U+00E9
      {"\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},   // a pair of surrogates: U+1F600
      {"\x3D\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},     // a lone high surrogate
      {"\x00\xDE"s, "\xEF\xBF\xBD"},               // a lone low surrogate
      {"A\0B"s, "A\xEF\xBF\xBD"},                  // an odd byte at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8FromUtf16(c.utf16le, false), c.utf8);
    std::string bigEndian = c.utf16le;
    for (size_t k = 0; k + 1 < bigEndian.size(); k += 2) std::swap(bigEndian[k], bigEndian[k + 1]);
    EXPECT_EQ(Utf8FromUtf16(bigEndian, true), c.utf8);
    // The mark is not part of the text.
    EXPECT_EQ(Utf8FromUtf16("\xFF\xFE" + c.utf16le, false), c.utf8);
  }
}

// The example in UTF-16 with its mark converts to the stream of the UTF-8
// file, in both streams; UTF-16 without the mark, or a binary file, is
// refused with a word on what the file looks like.
TEST_F(FileSafety, MarkedUtf16ReadsAsTheSameModel) {
  const std::string model = ReadFileBytes(SourcePath("examples/building.e2k"));
  // One name in three folders: the stream's title is the file's name.
  for (const char* folder : {"utf8", "le", "be"}) fs::create_directories(Path(folder));
  Write("utf8/m.e2k", model);
  Write("le/m.e2k", Utf16Of(model, false));
  Write("be/m.e2k", Utf16Of(model, true));
  for (const char* elements : {"legacy", "current"}) {
    SCOPED_TRACE(elements);
    const CliRun utf8 = RunCli({"--elements", elements, Path("utf8/m.e2k"), Path("utf8/m.ans")});
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    for (const char* folder : {"le", "be"}) {
      SCOPED_TRACE(folder);
      const std::string output = Path(std::string(folder) + "/m.ans");
      const CliRun run = RunCli({"--elements", elements, Path(std::string(folder) + "/m.e2k"), output});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(ReadFileBytes(output) == ReadFileBytes(Path("utf8/m.ans")));
      EXPECT_EQ(run.out.substr(0, run.out.rfind("输出文件: ")), utf8.out.substr(0, utf8.out.rfind("输出文件: ")));
    }
  }
  const std::string notE2k = "Range check error.\n这不是 ETABS 的 e2k 模型文件: ";
  const struct {
    const char* what;
    std::string bytes;
    std::string err;
  } refused[] = {
      {"UTF-16 without its mark", Utf16Of(model, false, false),
       notE2k + "看来是没有字节顺序标记的 UTF-16 文本 (请存为 UTF-8, 或带标记的 Unicode)\n"},
      {"big-endian UTF-16 without its mark", Utf16Of(model, true, false),
       notE2k + "看来是没有字节顺序标记的 UTF-16 文本 (请存为 UTF-8, 或带标记的 Unicode)\n"},
      {"a binary file", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0", 20),
       notE2k + "看来是二进制文件\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    Write("bad.e2k", c.bytes);
    const CliRun run = RunCli({Path("bad.e2k"), Path("bad.ans")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(fs::exists(Path("bad.ans")));
  }
  Write("bad.e2k", Utf16Of(model, false, false));
  EXPECT_EQ(RunCli({"--lang", "en", Path("bad.e2k"), Path("bad.ans")}).err,
            "Range check error.\nThis is not an ETABS e2k model file: it looks like UTF-16 text without a "
            "byte-order mark (save it as UTF-8, or as Unicode with the mark)\n");
}

// A file of stories and points only converts, with a warning of its own:
// --strict refuses it.
TEST_F(FileSafety, AModelWithoutElementsIsSaidSo) {
  Write("seed.e2k",
        "$ File\n\n$ STORIES - IN SEQUENCE FROM TOP\n  STORY \"S1\"  HEIGHT 3\n  STORY \"BASE\"  ELEV 0\n\n"
        "$ POINT COORDINATES\n  POINT \"1\"  0 0\n\n$ END OF MODEL FILE\n");
  const CliRun run = RunCli({"--strict", Path("seed.e2k"), Path("seed.ans")});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.out.find("\n警告: 模型没有框架单元和墙板单元: 命令流中没有单元\n"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(Path("seed.ans")));
  const CliRun english = RunCli({"--lang", "en", Path("seed.e2k"), Path("seed.ans")});
  EXPECT_NE(english.out.find("\nWarning: The model has no frame members and no shells: the stream holds no elements\n"),
            std::string::npos)
      << english.out;
}

}  // namespace
}  // namespace corvane::testing
