// The view command: it shows the last building that was imported in full,
// and nothing before an import or after one that stopped on an error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/window_session.h"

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

}  // namespace
}  // namespace corvane::testing
