// A library opened when first needed: what the game logs when it is missing or incomplete,
// and that a present one gives working functions.
#include <gtest/gtest.h>

#include "engine/platform/RuntimeLibrary.h"

namespace {

using Cosine = double(double);

TEST(RuntimeLibrary, APresentLibraryGivesItsFunctions) {
  engine::RuntimeLibrary lib("the maths library", {"libnothere.so.9", "libm.so.6"});
  Cosine* cosine = nullptr;
  lib.bind(cosine, "cos");
  ASSERT_TRUE(lib.ok()) << lib.why();
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.why(), "");
}

TEST(RuntimeLibrary, AMissingLibraryOrFunctionIsNotOkAndSaysWhich) {
  struct Case {
    const char* file;
    const char* symbol;
    const char* reasonStart;
  };
  const Case cases[] = {
      {"libtarnvale-missing.so.1", "cos", "the test library cannot be loaded: "},
      {"libm.so.6", "tarnvale_no_such_function", "the test library lacks tarnvale_no_such_function"},
  };
  for (const Case& c : cases) {
    engine::RuntimeLibrary lib("the test library", {c.file});
    Cosine* fn = nullptr;
    lib.bind(fn, c.symbol);
    EXPECT_FALSE(lib.ok()) << c.file;
    EXPECT_EQ(fn, nullptr) << c.file;
    EXPECT_EQ(lib.why().rfind(c.reasonStart, 0), 0u) << lib.why();
  }
}

}  // namespace
