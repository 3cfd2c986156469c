// The check box "新单元 BEAM188/SHELL181": its place on the form, the element
// types and the title the export asks of the writer, and its state kept
// between runs through the platform's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout.h"
#include "app/tests/window_session.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

using layout::Control;
using layout::Rect;

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The width and height of the control's parent: a panel, or the window's
// client area.
Rect ParentArea(const Control& control) {
  for (const Control* parent : layout::kControls) {
    if (parent->name == control.parent) return {0, 0, parent->bounds.width, parent->bounds.height};
  }
  return {0, 0, layout::kWindow.width, layout::kWindow.height};
}

TEST(Form, NoControlOverlapsAnotherOnTheSameParentOrLeavesIt) {
  const auto& controls = layout::kControls;
  for (size_t i = 0; i < std::size(controls); ++i) {
    const Control& a = *controls[i];
    const Rect area = ParentArea(a);
    EXPECT_TRUE(a.bounds.left >= 0 && a.bounds.top >= 0 &&
                a.bounds.left + a.bounds.width <= area.width &&
                a.bounds.top + a.bounds.height <= area.height)
        << a.name << " leaves its parent";
    for (size_t j = i + 1; j < std::size(controls); ++j) {
      const Control& b = *controls[j];
      if (a.parent == b.parent) {
        EXPECT_FALSE(Overlap(a.bounds, b.bounds)) << a.name << " and " << b.name;
      }
    }
  }
}

TEST(Form, CheckBoxFollowsTheButtonsInTabOrder) {
  const auto& controls = layout::kControls;
  const auto* box = std::find(std::begin(controls), std::end(controls), &layout::kCheckBox1);
  ASSERT_NE(box, std::end(controls));
  ASSERT_NE(box, std::begin(controls));
  EXPECT_EQ(box[-1], &layout::kButton3);
  EXPECT_EQ(layout::kCheckBox1.kind, layout::Kind::CheckBox);
  EXPECT_EQ(layout::kCheckBox1.caption, "新单元 BEAM188/SHELL181");
  EXPECT_EQ(layout::kCheckBox1.parent, "");
}

// The stream's lines that declare element types.
std::string ElementTypes(const Lines& stream) {
  std::string types;
  for (std::string_view line : stream) {
    if (line.starts_with("ET,")) types.append(line).append("\n");
  }
  return types;
}

TEST(WindowElements, CheckBoxChoosesTheElementTypesOfTheExport) {
  const struct {
    const char* what;
    std::vector<bool> clicks;  // the box's state after each click
    ElementSet elements;
    std::vector<std::string_view> present, absent;
  } cases[] = {
      {"never ticked", {}, ElementSet::kLegacy, {"BEAM44", "SHELL63"}, {"BEAM188", "SHELL181"}},
      {"ticked", {true}, ElementSet::kCurrent, {"BEAM188", "SHELL181"}, {"BEAM44", "SHELL63"}},
      {"ticked, then not", {true, false}, ElementSet::kLegacy, {"BEAM44", "SHELL63"}, {"BEAM188", "SHELL181"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowSession s;
    for (const bool click : c.clicks) s.commands.SetCurrentElements(click);
    s.Import(s.Write("frame.e2k", kFrameE2k));
    ASSERT_NE(s.building(), nullptr);
    s.Export(s.Path("frame.ans"));
    EXPECT_EQ(s.platform.transcript.back(), "idle");  // no error box
    StreamOptions expected;
    expected.elements = c.elements;
    expected.title = "frame.e2k";
    MemoryLog scratch;
    EXPECT_EQ(FileBytes(s.Path("frame.ans")), JoinLines(BuildStream(*s.building(), expected, scratch)));
    const std::string types = ElementTypes(s.commands.lastStream());
    for (std::string_view name : c.present) EXPECT_NE(types.find(name), std::string::npos) << types;
    for (std::string_view name : c.absent) EXPECT_EQ(types.find(name), std::string::npos) << types;
  }
}

TEST(WindowElements, TitleIsTheImportedFileNameWithoutItsFolder) {
  // Each import names a file in the session's folder; "missing/..." is not
  // there, "comma/..." holds a model whose import stops on an error.
  const struct {
    const char* what;
    std::vector<std::string> imports;
    std::string title;
  } cases[] = {
      {"no import", {}, ""},
      {"a file", {"frame.e2k"}, "frame.e2k"},
      {"Chinese names with blanks", {"模型 文件/楼 é.e2k"}, "楼 é.e2k"},
      {"a backslash belongs to a Linux file name", {"a\\b.e2k"}, "a\\b.e2k"},
      {"the later of two imports", {"frame.e2k", "deep/er/other.e2k"}, "other.e2k"},
      {"a file that cannot be opened", {"frame.e2k", "missing/x.e2k"}, "frame.e2k"},
      {"an import that stops", {"frame.e2k", "comma/frame.e2k"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowSession s;
    for (const std::string& name : c.imports) {
      const std::string path = s.Path(name);
      if (!name.starts_with("missing/")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        s.Write(name, name.starts_with("comma/") ? WithCommaInPoints() : std::string(kFrameE2k));
      }
      s.Import(path);
    }
    EXPECT_EQ(s.commands.streamOptions().title, c.title);
  }
}

TEST(WindowElements, CheckBoxIsKeptForTheNextRun) {
  FakePlatform platform;  // its settings outlive each run's commands
  {
    WindowCommands first(platform);
    EXPECT_FALSE(first.currentElements());
    first.SetCurrentElements(true);
    first.SetCurrentElements(true);  // no change, nothing saved
  }
  // Saved, and the open 3D views told.
  EXPECT_EQ(platform.transcript, (std::vector<std::string>{"setting elements=current", "views current"}));
  {
    WindowCommands second(platform);
    EXPECT_TRUE(second.currentElements());
    EXPECT_EQ(second.streamOptions().elements, ElementSet::kCurrent);
    second.SetCurrentElements(false);
  }
  EXPECT_EQ(platform.transcript.back(), "views legacy");
  WindowCommands third(platform);
  EXPECT_FALSE(third.currentElements());
  EXPECT_EQ(third.streamOptions().elements, ElementSet::kLegacy);
  EXPECT_EQ(platform.transcript.size(), 4u);
}

// A value someone else wrote, or an older program's, never ticks the box by
// accident, and reading it changes nothing.
TEST(WindowElements, OnlyTheWordCurrentReadBackTicksTheBox) {
  const struct {
    std::optional<std::string> stored;
    bool ticked;
  } cases[] = {
      {std::nullopt, false}, {"legacy", false}, {"current", true},  {"Current", false},
      {"current ", false},   {"", false},       {"1", false},       {"true", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(nothing stored)"));
    FakePlatform platform;
    if (c.stored) platform.settings["elements"] = *c.stored;
    WindowCommands commands(platform);
    EXPECT_EQ(commands.currentElements(), c.ticked);
    EXPECT_EQ(commands.streamOptions().elements, c.ticked ? ElementSet::kCurrent : ElementSet::kLegacy);
    EXPECT_TRUE(platform.transcript.empty());
  }
}

}  // namespace
}  // namespace corvane::testing
