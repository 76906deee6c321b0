#include <gtest/gtest.h>

#include "platform/faults.hpp"

namespace {

TEST(Faults, ArmsByCallNumberByArgumentAndForEveryCall) {
  namespace f = platform::faults;
  f::Reset();
  f::Enter("op");  // call 1
  f::FailNthCall("op", 2);  // call 3
  EXPECT_FALSE(f::Enter("op"));
  EXPECT_TRUE(f::Enter("op"));
  EXPECT_FALSE(f::Enter("op"));

  f::FailCallWithArgument("lookup", "CGRAM");
  EXPECT_FALSE(f::Enter("lookup", "MS"));
  EXPECT_TRUE(f::Enter("lookup", "CGRAM"));
  EXPECT_TRUE(f::Enter("lookup", "CGRAM"));

  f::FailEveryCall("always");
  EXPECT_TRUE(f::Enter("always"));
  EXPECT_TRUE(f::Enter("always"));
  EXPECT_EQ(f::InjectedFailures("always"), 2u);
  EXPECT_EQ(f::CallCount("op"), 4u);

  f::Reset();
  EXPECT_FALSE(f::Enter("always"));
  EXPECT_EQ(f::CallCount("op"), 0u);
}

}  // namespace
