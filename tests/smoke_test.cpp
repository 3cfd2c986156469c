#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace corvane::testing {
TEST(Smoke, EmptyExport) {
  Session s;
  EXPECT_FALSE(s.Stream().empty());
}
}  // namespace corvane::testing
