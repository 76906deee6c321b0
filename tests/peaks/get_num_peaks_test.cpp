// GETNUMPEAKS of spectra and chromatograms.
#include "host/status.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

using GetNumPeaks = quillet::test::PluginTest;

TEST_F(GetNumPeaks, CountsThePeaksOfEitherOwner) {
  struct Case {
    const char* what;
    host::ObjectRef object;
    double count;
  };
  // Both owners are also tried with no peaks, where the count is an ordinary 0 with status kOk and
  // not an error.
  Case cases[] = {
      {"spectrum", Spectrum({{100.0, 1.0}, {101.0, 2.0}, {102.0, 3.0}}), 3.0},
      {"spectrum without peaks", Spectrum({}), 0.0},
      {"chromatogram", Chromatogram({{1.0, 5.0, 5.0}, {2.0, 5.0, 5.0}}), 2.0},
      {"chromatogram without peaks", Chromatogram({}), 0.0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const quillet::test::MethodResult result = CallMethod("GETNUMPEAKS", c.object);
    // Stops the test here on failure, since the next line reads a number that exists only after
    // success.
    ASSERT_EQ(result.status, hostapi::kOk);
    EXPECT_EQ(result.number(), c.count);
  }
}

TEST_F(GetNumPeaks, NoObjectFailsWith11001ForBothOwners) {
  // The host never calls a method without its object; the handler is called
  // directly to show what it does when it gets none.
  for (std::uint8_t owner : {host::kMsTypeId, host::kCgramTypeId}) {
    SCOPED_TRACE(processor().TypeName(owner));
    const host::MethodInfo* method = processor().FindMethod("GETNUMPEAKS", owner);
    ASSERT_NE(method, nullptr);
    processor().BeginReport();
    hostapi::OBJ_BASECLASS* args[] = {nullptr};
    // Starts as null so that the check below shows the handler left no result object behind.
    hostapi::OBJ_BASECLASS* made = nullptr;
    EXPECT_EQ(method->handler(method->owner, args, &made), 11001);
    EXPECT_EQ(made, nullptr);
    // The text names a spectrum even when the owner is the chromatogram type.
    EXPECT_EQ(LastRaisedText(), "Expected spectrum: parameter 1");
  }
}

TEST_F(GetNumPeaks, ARefusedNumberObjectPassesTheHostsStatusOn) {
  host::ObjectRef chromatogram = Chromatogram({{1.0, 5.0, 5.0}});
  // Armed after the chromatogram exists, so building it cannot be what fails.
  platform::faults::FailEveryCall("host.CreateValueObject");
  const quillet::test::MethodResult result = CallMethod("GETNUMPEAKS", chromatogram);
  EXPECT_EQ(result.status, host::kInjectedFailure);
  EXPECT_FALSE(result.value);
}

}  // namespace
