/*
 * Checks the fault switches that other tests arm: Enter counts a call and returns true when it is
 * to fail, while Note only counts. Counts, armed faults and recordings are shared state keyed by
 * operation name, so each test begins with Reset.
 */
#include <gtest/gtest.h>

#include "platform/faults.hpp"

namespace {

TEST(Faults, ArmsByCallNumberByArgumentAndForEveryCall) {
  namespace f = platform::faults;
  f::Reset();
  f::Enter("op");  // call 1
  // The number counts from the moment of arming: with one call already made, 2 means the third.
  // The fault fires once, so the fourth call passes.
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

TEST(Faults, NotesAreCountedNeverFailAndKeepTheirArgumentsOnlyWhenAsked) {
  namespace f = platform::faults;
  f::Reset();
  f::FailEveryCall("release");
  f::Note("release", "before");  // counted, not kept
  f::RecordArguments("release");
  f::Note("release", "b");
  f::Note("release", "a");
  EXPECT_TRUE(f::Enter("release", "c"));  // an Enter is kept too
  EXPECT_EQ(f::CallCount("release"), 4u);
  EXPECT_EQ(f::InjectedFailures("release"), 1u);  // only the Enter failed
  EXPECT_EQ(f::RecordedArguments("release"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(f::RecordedArguments("other").empty());

  f::Reset();
  f::Note("release", "d");
  // Reset also ends the recording, so "d" is counted but not kept.
  EXPECT_TRUE(f::RecordedArguments("release").empty());
  EXPECT_EQ(f::CallCount("release"), 1u);
}

}  // namespace
