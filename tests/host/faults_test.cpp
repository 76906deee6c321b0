// Every processor operation fails on demand, as a whole, by argument or at
// its n-th call, with the host's status and a pending error.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "host/status.hpp"
#include "hostapi/operation_codes.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::HostTest;
using namespace hostapi;
// The host's own processor: the fault checks are its operations'.
using Processor = host::CommandProcessor;

// Callbacks that do nothing, with the signatures the registrations take; what is tested is the
// status of registering them.
Status Handler(CCpClient*, OBJ_BASECLASS** const) { return 0; }
Status Method(CCpClient*, OBJ_BASECLASS** const, OBJ_BASECLASS**) { return 0; }
Status Op(OBJ_BASECLASS*, std::uint16_t, std::intptr_t, std::intptr_t, CCpClient*) { return 0; }

struct Operation {
  // Appended to "host." it names the fault site, and it is also the test's suffix, so it must be
  // unique and made of letters, digits or underscores.
  const char* name;
  // Performs the operation; true when it reported failure.
  std::function<bool(Processor&, OBJ_BASECLASS* cgram)> failed;
};

void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }

// One zeroed record owns all the registrations below. It is static, so the pointer handed over
// stays valid beyond a single test.
CCpClient owner{};

// Each entry runs twice on one processor, first unarmed and then armed, so it must succeed the
// first time with what SetUp prepared. AssignVariableObject is the odd one: it returns 0 on
// failure, hence its == 0 where the others have != 0.
const Operation kOperations[] = {
    {"SetNumericVariable", [](Processor& cp, OBJ_BASECLASS*) { return cp.SetNumericVariable("a", 1) != 0; }},
    {"SetStringVariable", [](Processor& cp, OBJ_BASECLASS*) { return cp.SetStringVariable("a$", "x") != 0; }},
    {"RegisterObjectType",
     [](Processor& cp, OBJ_BASECLASS*) {
       std::uint8_t id = 0;
       return cp.RegisterObjectType("T", &Op, &owner, &id) != 0;
     }},
    {"RegisterTypeMethod",
     [](Processor& cp, OBJ_BASECLASS*) {
       const std::uint8_t codes[] = {host::kCgramTypeId};
       return cp.RegisterTypeMethod("M", &Method, 1, codes, &owner) != 0;
     }},
    {"RegisterPackedCommand",
     [](Processor& cp, OBJ_BASECLASS*) { return cp.RegisterPackedCommand("C", &Handler, 0xFF, &owner) != 0; }},
    {"RegisterArrayCommand",
     [](Processor& cp, OBJ_BASECLASS*) {
       const HostString name{"A", 1}, help{"", 0};
       // The command takes no parameters, so its list of codes may be null.
       return cp.RegisterArrayCommand(name, &Handler, 0, 0, nullptr, help, &owner) != 0;
     }},
    {"GetNumericVariable",
     [](Processor& cp, OBJ_BASECLASS*) {
       double v = 0;
       return cp.GetNumericVariable("n", &v) != 0;
     }},
    {"GetStringVariable",
     [](Processor& cp, OBJ_BASECLASS*) {
       char b[16];
       return cp.GetStringVariable("t$", b, 16) != 0;
     }},
    {"ObjectOperation",
     [](Processor& cp, OBJ_BASECLASS* cgram) {
       OBJ_BASECLASS* out = nullptr;
       // Only the status counts here: a chromatogram with nothing attached still enumerates
       // successfully.
       return cp.ObjectOperation(cgram, kOpEnumerate, 0, reinterpret_cast<std::intptr_t>(&out)) != 0;
     }},
    {"AssignVariableObject",
     [](Processor& cp, OBJ_BASECLASS* cgram) {
       // An object the caller does not hold: the variable gets a reference of its own.
       return cp.AssignVariableObject("v", cgram) == 0;
     }},
    {"LookupTypeId",
     [](Processor& cp, OBJ_BASECLASS*) {
       std::uint8_t id = 0;
       return cp.LookupTypeId("MS", &id) != 0;
     }},
    {"CreateValueObject",
     [](Processor& cp, OBJ_BASECLASS*) {
       const double v = 1;
       OBJ_BASECLASS* made = nullptr;
       const bool failed = cp.CreateValueObject(0, kValueObjectMode, &v, &made) != 0;
       // On success the caller holds the new object and has to release it; on an injected failure
       // the pointer is still null.
       if (made != nullptr) cp.Release(made);
       return failed;
     }},
};

class InjectedOperation : public HostTest, public ::testing::WithParamInterface<Operation> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The two read operations need variables that exist, or they would fail before any fault is
    // armed.
    ASSERT_EQ(processor().SetNumberVariable("n", 1), kOk);
    ASSERT_EQ(processor().SetTextVariable("t$", "x"), kOk);
    cgram = Chromatogram({});
  }
  // Keeps the chromatogram alive for the test, since the operations receive only its raw pointer.
  host::ObjectRef cgram;
};

TEST_P(InjectedOperation, FailsOnlyWhileArmedAndCountsAsPending) {
  const std::string function = std::string("host.") + GetParam().name;
  ASSERT_FALSE(GetParam().failed(processor(), cgram.get())) << "works when not armed";
  // The n-th call is counted from the arming: one call has already been made, yet 1 hits the next
  // one. CallCount below includes both calls and so reads 2.
  platform::faults::FailNthCall(function, 1);
  EXPECT_TRUE(GetParam().failed(processor(), cgram.get()));
  EXPECT_EQ(Pending(), 1);
  // Some entries repeat a registration under the same name, so a failure alone could have another
  // cause. The raised id and the injected count tie it to the fault.
  EXPECT_EQ(LastRaisedId(), host::kInjectedFailure);
  EXPECT_EQ(platform::faults::InjectedFailures(function), 1u);
  EXPECT_EQ(platform::faults::CallCount(function), 2u);
}

// The operation's name ends the test's name, as in
// FailsOnlyWhileArmedAndCountsAsPending/LookupTypeId.
INSTANTIATE_TEST_SUITE_P(EveryOperation, InjectedOperation, ::testing::ValuesIn(kOperations),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(HostTest, AFaultByArgumentHitsOnlyThatName) {
  platform::faults::FailCallWithArgument("host.LookupTypeId", "CGRAM");
  std::uint8_t id = 0;
  EXPECT_EQ(processor().LookupTypeId("MS", &id), kOk);
  EXPECT_EQ(processor().LookupTypeId("CGRAM", &id), host::kInjectedFailure);
  EXPECT_EQ(id, host::kMsTypeId);  // untouched by the failed call
  EXPECT_EQ(Pending(), 1);
}

TEST_F(HostTest, ObjectOperationFaultsByCode) {
  // The argument compared is the operation code written as decimal text; 8 is the code of
  // kOpEnumerate, so the attach below passes.
  platform::faults::FailCallWithArgument("host.ObjectOperation", "8");
  host::ObjectRef cgram = Chromatogram({});
  host::ObjectRef n = Number(1);
  OBJ_BASECLASS* out = nullptr;
  EXPECT_EQ(processor().ObjectOperation(cgram.get(), kOpEnumerate, 0, reinterpret_cast<std::intptr_t>(&out)),
            host::kInjectedFailure);
  // Detach hands the number's reference over to the attach; n must not release it as well.
  EXPECT_EQ(processor().ObjectOperation(cgram.get(), kOpAttach, reinterpret_cast<std::intptr_t>(n.Detach()), 0), kOk);
}

TEST_F(HostTest, PendingCountStopsAtItsLimit) {
  platform::faults::FailEveryCall("host.SetNumericVariable");
  // Starts one below the 16-bit limit: the first failure brings 0xFFFE to 0xFFFF, and the second
  // must leave it there, where a plain increment would wrap to 0 and lose the pending errors.
  processor().PendingCount() = 0xFFFE;
  processor().SetNumericVariable("a", 1);
  processor().SetNumericVariable("a", 1);
  EXPECT_EQ(Pending(), 0xFFFF);
}

}  // namespace
