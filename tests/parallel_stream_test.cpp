// The legacy stream's long blocks are formatted in parts, at the same time;
// the stream must not depend on how many.
#include <gtest/gtest.h>

#include "bench/tower.h"
#include "reader/import.h"
#include "text/error.h"
#include "tests/test_support.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

Building TowerBuilding(const bench::TowerSize& size) {
  MemoryLog log;
  return ImportModel(SplitIntoLines(bench::TowerText(size)), log);
}

bench::TowerSize Tower(int stories, int bays_x, int bays_y, bool quirks) {
  bench::TowerSize size;
  size.stories = stories;
  size.bays_x = bays_x;
  size.bays_y = bays_y;
  size.quirks = quirks;
  return size;
}

TEST(ParallelStream, SameBytesAndLogWhateverTheThreads) {
  const struct {
    const char* what;
    bench::TowerSize size;
  } cases[] = {
      {"one story of one bay: fewer records than parts", Tower(1, 1, 1, false)},
      {"names defined twice, members and shells without lines or areas", Tower(5, 3, 4, true)},
      {"a tower of some thousand members", Tower(12, 6, 6, true)},
      {"a plain tower, blocks longer than the automatic split's parts", Tower(8, 12, 12, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Building building = TowerBuilding(c.size);
    MemoryLog inOrderLog;
    const Lines inOrder = BuildStream(building, inOrderLog, 1);
    ASSERT_GT(inOrder.size(), 30u);
    for (const std::int32_t threads : {0, 2, 3, 7}) {
      SCOPED_TRACE(threads);
      MemoryLog log;
      const Lines stream = BuildStream(building, log, threads);
      EXPECT_EQ(stream.Text(), inOrder.Text());
      EXPECT_TRUE(stream == inOrder);  // the same lines, not only the same text
      EXPECT_EQ(log.lines, inOrderLog.lines);
    }
  }
}

TEST(ParallelStream, OptionsChooseTheThreadsOfTheLegacyStreamOnly) {
  const Building building = TowerBuilding(Tower(3, 2, 2, true));
  MemoryLog log;
  StreamOptions two;
  two.threads = 2;
  EXPECT_EQ(BuildStream(building, two, log).Text(), BuildStream(building, log, 1).Text());
  StreamOptions current = two;
  current.elements = ElementSet::kCurrent;
  StreamOptions currentInOrder = current;
  currentInOrder.threads = 1;
  EXPECT_EQ(BuildStream(building, current, log).Text(), BuildStream(building, currentInOrder, log).Text());
}

class StreamedExport : public TestFolder {};

// The legacy export writes its stream to the file block by block; the file,
// the log and the warnings are those of the stream built whole and saved.
TEST_F(StreamedExport, SameFileLogAndWarningsAsTheStreamSavedWhole) {
  const Building building = TowerBuilding(Tower(4, 3, 3, true));
  MemoryLog wholeLog;
  SaveStream(BuildStream(building, wholeLog, 1), Path("whole.ans"), wholeLog);
  const std::vector<Warning> wholeWarnings = StreamWarnings(building);
  for (const Warning& warning : wholeWarnings) wholeLog.Append(WarningLine(warning));
  for (const std::int32_t threads : {0, 1, 2, 5}) {
    SCOPED_TRACE(threads);
    StreamOptions options;
    options.threads = threads;
    MemoryLog log;
    Write("streamed.ans", "an older file");
    const std::vector<Warning> warnings = ExportAnsys(building, Path("streamed.ans"), options, log);
    EXPECT_EQ(ReadFileBytes(Path("streamed.ans")), ReadFileBytes(Path("whole.ans")));
    EXPECT_EQ(log.lines, wholeLog.lines);
    EXPECT_EQ(warnings.size(), wholeWarnings.size());
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"streamed.ans", "whole.ans"}));
}

TEST_F(StreamedExport, AFileThatCannotBeMadeFailsAfterTheWholeLog) {
  const Building building = TowerBuilding(Tower(2, 2, 2, false));
  MemoryLog wholeLog;
  const Lines stream = BuildStream(building, wholeLog, 1);
  MemoryLog log;
  try {
    ExportAnsys(building, Path("missing/out.ans"), StreamOptions{}, log);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + Path("missing/out.ans") + "\". No such file or directory");
  }
  EXPECT_EQ(log.lines, wholeLog.lines);  // every step, no closing lines
}

TEST_F(StreamedExport, ReplacingFileAppearsWholeOnlyWhenCommitted) {
  Write("out.ans", "old");
  {
    ReplacingFile file(Path("out.ans"));
    file.Write("new ");
    file.Write("");
    file.Write("pieces");
    EXPECT_EQ(ReadFileBytes(Path("out.ans")), "old");
    file.Commit();
  }
  EXPECT_EQ(ReadFileBytes(Path("out.ans")), "new pieces");
  {
    ReplacingFile file(Path("out.ans"));
    file.Write("abandoned");
  }
  EXPECT_EQ(ReadFileBytes(Path("out.ans")), "new pieces");
  EXPECT_EQ(Listing(), std::vector<std::string>{"out.ans"});  // no part left behind
  ReplacingFile nothing(Path("empty.ans"));
  nothing.Commit();
  EXPECT_EQ(ReadFileBytes(Path("empty.ans")), "");
}

TEST(Lines, AppendAddsTheOtherListsLinesInOrder) {
  const struct {
    const char* what;
    Lines first, second, joined;
  } cases[] = {
      {"both with lines", {"a", "bc"}, {"", "d"}, {"a", "bc", "", "d"}},
      {"to an empty list", {}, {"x", "y"}, {"x", "y"}},
      {"an empty list", {"x"}, {}, {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = c.first;
    lines.Append(c.second);
    EXPECT_TRUE(lines == c.joined);
    EXPECT_EQ(lines.back(), c.joined.back());
  }
  Lines twice{"a", "b"};
  twice.Append(twice);
  EXPECT_TRUE(twice == (Lines{"a", "b", "a", "b"}));
}

}  // namespace
}  // namespace corvane::testing
