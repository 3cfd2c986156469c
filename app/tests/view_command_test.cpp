// The view command: it shows the last building that was imported in full,
// and nothing before an import or after one that stopped on an error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/window_session.h"
#include "app/window_commands.h"
#include "view/viewer.h"

namespace corvane::testing {
namespace {

struct ViewCase {
  const char* name;
  std::function<void(WindowSession&)> before;
  bool enabled;
  std::vector<std::string> transcript;
};

TEST(WindowCommands, ViewShowsTheLastCompleteImportOnly) {
  const ViewCase cases[] = {
      {"before any import", [](WindowSession&) {}, false, {}},
      {"after an import", [](WindowSession& s) { s.Import(s.Write("f.e2k", kFrameE2k)); }, true,
       {"view 2 members"}},
      {"after an import that stopped",
       [](WindowSession& s) {
         s.Import(s.Write("f.e2k", kFrameE2k));
         s.Import(s.Write("bad.e2k", WithCommaInAngle()));
       },
       false, {}},
      {"after a cancelled import", [](WindowSession& s) {
         s.Import(s.Write("f.e2k", kFrameE2k));
         s.Import("");
       }, true, {"view 2 members"}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSession s;
    c.before(s);
    EXPECT_EQ(s.commands.canViewModel(), c.enabled);
    s.platform.transcript.clear();
    s.commands.ViewModel();
    EXPECT_EQ(s.platform.transcript, c.transcript);
  }
}

// The view paints by the stream the window will write: a steel shape named
// without dimensions has no element in the legacy stream and one from the
// steel table in the current stream. Ticking the box repaints the views.
TEST(WindowCommands, ViewPaintsByTheStreamToBeWritten) {
  std::string model(kFrameE2k);
  const std::string rectangle = "SHAPE \"Rectangular\"  D 0.5  B 0.5";
  const size_t at = model.find(rectangle);
  ASSERT_NE(at, std::string::npos);
  model.replace(at, rectangle.size(), "SHAPE \"W14X99\"");
  WindowSession s;
  s.Import(s.Write("w.e2k", model));
  ASSERT_NE(s.building(), nullptr);
  const Building& b = *s.building();
  const auto unresolved = [](const view::Scene& scene) {
    return scene.counts[static_cast<int>(view::Category::kUnresolvedMember)];
  };
  EXPECT_EQ(unresolved(view::BuildScene(b, ItemsWritten(b, false))), 2);
  EXPECT_EQ(unresolved(view::BuildScene(b, ItemsWritten(b, true))), 0);
  // Without a list, the legacy stream's rules.
  EXPECT_EQ(unresolved(view::BuildScene(b)), 2);
  view::Viewer viewer(b, 100, 100, ItemsWritten(b, false));
  viewer.ShowWritten(ItemsWritten(b, true));
  EXPECT_EQ(unresolved(viewer.scene()), 0);

  s.platform.transcript.clear();
  s.commands.SetCurrentElements(true);
  s.commands.ViewModel();
  EXPECT_EQ(s.platform.transcript,
            (std::vector<std::string>{"setting elements=current", "views current", "view 2 members current"}));
}

}  // namespace
}  // namespace corvane::testing
