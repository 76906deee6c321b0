// The eight result commands as a macro calls them.
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>

#include "platform/local_memory.hpp"
#include "results_fixture.hpp"

namespace quillet::test {
namespace {

class ResultCommands : public ResultsTest {};

// A result's key is its time times 100, rounded to a whole number: 1.004 gives 100.4 and so 100,
// 1.006 gives 100.6 and so 101, hence two results although they lie 0.002 apart. The older-host
// array compares distances and would merge this pair, so the test is kept to the current host.
TEST_F(ResultCommands, RetentionTimesMergeAtOneHundredthOfAMinute) {
  QUILLET_CURRENT_HOST_ONLY();
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.004, 10), 0);
  ASSERT_EQ(AddResult(cg, 1.006, 20), 0);
  EXPECT_EQ(Count(cg), 2);

  // 1.0049 gives 100.49 and so key 100 again. The replacement takes over the new time as well as
  // the new abundance; the first time, 1.004, is not kept.
  auto other = Chromatogram({});
  ASSERT_EQ(AddResult(other, 1.004, 10), 0);
  ASSERT_EQ(AddResult(other, 1.0049, 30), 0);
  const StoreDump dump = Dump(other);
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_EQ(dump[0].retentionTime, 1.0049);  // the second replaced the first
  EXPECT_EQ(dump[0].abundance, 30);
}

TEST_F(ResultCommands, RepeatedAddRetResultResetsAbundanceAndEmptiesLists) {
  auto cg = Chromatogram({});
  // The count is taken before the first result, yet compared while the replacing result still
  // exists. That holds because a result without items owns no local block; its MW and ion items
  // do.
  const std::size_t blocksBefore = platform::LiveLocalBlocks();
  ASSERT_EQ(AddResult(cg, 2.501, 5), 0);
  ASSERT_EQ(AddMw(cg, 2.501, 500, 1, 2, 10), 0);
  ASSERT_EQ(AddIon(cg, 2.501, 300, 10), 0);
  // 2.501 and 2.5049 share key 250 and also lie within 0.01 of each other, so this replacement
  // happens under both host variants and the test needs no host restriction.
  ASSERT_EQ(AddResult(cg, 2.5049, 7), 0);
  EXPECT_EQ(Dump(cg), (StoreDump{{2.5049, 7, {}, {}}}));
  // The replaced result's blocks were freed, not lost.
  EXPECT_EQ(platform::LiveLocalBlocks(), blocksBefore);
}

TEST_F(ResultCommands, WalkIsInAscendingRetentionTime) {
  auto cg = Chromatogram({});
  for (double rt : {2.5, 1.0, 1.75}) ASSERT_EQ(AddResult(cg, rt, rt * 10), 0);
  const StoreDump dump = Dump(cg);
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[0].retentionTime, 1.0);
  EXPECT_EQ(dump[1].retentionTime, 1.75);
  EXPECT_EQ(dump[2].retentionTime, 2.5);
  // An earlier result shifts the numbers of all later ones.
  ASSERT_EQ(AddResult(cg, 0.5, 1), 0);
  // Numbers are positions in time order, not handles: 1.0 was first and is now second, at index 1,
  // because 0.5 went in before it. A macro that adds results while walking by number must allow
  // for this.
  EXPECT_EQ(Dump(cg)[1].retentionTime, 1.0);
}

// GETRETRESULT by number after results were added before, after and at the
// place read last, checked against the times in ascending order.
TEST_F(ResultCommands, ResultNumbersStayRightAroundTheLastOneRead) {
  auto cg = Chromatogram({});
  // The map stands in for the store: equal keys overwrite, as a replacement does, and its order is
  // ascending time. Result n is then the entry n - 1 steps from the beginning.
  std::map<int, double> model;  // key -> retention time
  auto add = [&](double rt) {
    ASSERT_EQ(AddResult(cg, rt, 1), 0);
    model[static_cast<int>(std::lround(rt * 100))] = rt;
  };
  auto expectAt = [&](int n) {
    // The variable is reset first, so a call that returns 0 without writing cannot pass on the
    // value left by the previous read.
    SetNumberVar("rt", -1);
    ASSERT_EQ(Call("GETRETRESULT", {cg, n, Var("rt")}), 0);
    EXPECT_EQ(NumberVar("rt"), std::next(model.begin(), n - 1)->second) << "result " << n;
  };
  for (int i = 1; i <= 10; ++i) add(i);
  expectAt(5);
  // The times are now 0.5, 1, 2 and so on to 10, so the 5 that was result 5 has become result 6. A
  // remembered place that was not moved along would give 4 for number 6.
  add(0.5);  // before the place read last
  expectAt(6);
  expectAt(5);
  expectAt(8);
  // With 7.5 between 7 and 8, results 9 and 10 are 7.5 and 8. The place read last, result 8 at 7
  // minutes, lies before the insertion and keeps its number.
  add(7.5);  // after it
  expectAt(9);
  expectAt(10);
  // A replacement leaves the count and all numbers alone, so result 10 must now read 7.999 in
  // place of 8.
  add(7.999);  // replaces the result read last (key 800)
  expectAt(10);
  // Everything moves up by one: 11 is 7.999, 12 is 9 and 10 is 7.5. The last read steps backwards
  // past the place just used.
  add(0.2);  // before it again
  expectAt(11);
  expectAt(12);
  expectAt(10);
}

// A result's abundance is rounded to the nearest whole number with halves going up, and held
// between 0 and 2147483647. Negative values and NaN become 0. Items follow another rule at the
// negative end, see ItemAbundanceCase.
struct AbundanceCase {
  double given;
  double stored;
};

// GoogleTest finds this overload through the namespace of the parameter type, so it must stay
// beside the struct; without it a failing case would be shown as raw bytes.
void PrintTo(const AbundanceCase& c, std::ostream* os) { *os << "abundance " << c.given; }

class ResultAbundance : public ResultsTest, public ::testing::WithParamInterface<AbundanceCase> {};

TEST_P(ResultAbundance, IsRoundedAndLimited) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, GetParam().given), 0);
  EXPECT_EQ(Dump(cg).at(0).abundance, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultAbundance,
                         ::testing::Values(AbundanceCase{-5, 0}, AbundanceCase{12.5, 13}, AbundanceCase{12.4, 12},
                                           AbundanceCase{3e10, 2147483647}, AbundanceCase{2147483647, 2147483647},
                                           AbundanceCase{0.49, 0},
                                           AbundanceCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// Unlike a result's abundance, an item's may be negative and is pinned at -2147483648 as well as
// at 2147483647. Adding 0.5 and cutting towards zero turns -5 into -4.5 and then -4, so negative
// whole numbers do not come back unchanged.
struct ItemAbundanceCase {
  double given;
  double stored;
};

void PrintTo(const ItemAbundanceCase& c, std::ostream* os) { *os << "abundance " << c.given; }

class ItemAbundance : public ResultsTest, public ::testing::WithParamInterface<ItemAbundanceCase> {};

// The same value goes through ADDMWITEM and ADDIONITEM, so the two commands must convert alike.
// The abundance is the last entry of a dumped item: index 3 for MW, index 1 for an ion.
TEST_P(ItemAbundance, IsRoundedAndPinnedToThe32BitRange) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, GetParam().given), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 300, GetParam().given), 0);
  const StoredResult r = Dump(cg).at(0);
  EXPECT_EQ(r.mw.at(0)[3], GetParam().stored);
  EXPECT_EQ(r.ion.at(0)[1], GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemAbundance,
                         ::testing::Values(ItemAbundanceCase{12.5, 13}, ItemAbundanceCase{12.4, 12},
                                           ItemAbundanceCase{-5, -4},  // plus 0.5, cut towards zero
                                           ItemAbundanceCase{3e10, 2147483647},
                                           ItemAbundanceCase{2147483646.6, 2147483647},
                                           ItemAbundanceCase{-3e10, -2147483648.0},
                                           ItemAbundanceCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST_F(ResultCommands, LeftOutItemAbundanceIsZero) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  // Both ways of leaving out an argument are covered: an explicit null here, and a shorter
  // argument list for ADDIONITEM below.
  ASSERT_EQ(Call("ADDMWITEM", {cg, 1.0, 500, 2, 3, nullptr}), 0);
  ASSERT_EQ(Call("ADDIONITEM", {cg, 1.0, 300}), 0);
  EXPECT_EQ(Dump(cg), (StoreDump{{1.0, 1, {{500, 2, 3, 0}}, {{300, 0}}}}));
}

// Charges are cut, not rounded, so 3.9 becomes 3, and those below 0 or above the 32-bit range
// become 0. This comes before the ordering: 3e9 and 7 become 0 and 7, stored as low 0 and high 7.
// Ordering first would leave 7 below 0.
struct ChargeCase {
  double a, b;
  double low, high;
};

void PrintTo(const ChargeCase& c, std::ostream* os) { *os << "charges " << c.a << " and " << c.b; }

class Charges : public ResultsTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charges, AreOrderedAndLimited) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, GetParam().a, GetParam().b, 1), 0);
  const auto item = Dump(cg).at(0).mw.at(0);
  EXPECT_EQ(item[1], GetParam().low);
  EXPECT_EQ(item[2], GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Cases, Charges,
                         ::testing::Values(ChargeCase{5, 2, 2, 5}, ChargeCase{-1, 3.9, 0, 3}, ChargeCase{4, 4, 4, 4},
                                           ChargeCase{3e9, 7, 0, 7}, ChargeCase{2147483647, 1, 1, 2147483647}));

// Weight and abundance together decide whether an item is a duplicate; the charges do not count.
// Equal weights are listed by falling abundance, so the 500s stand as 20, 10, 5 whatever order
// they were added in. The refused duplicate still returns 0, and the entry already there keeps its
// charges 1 and 1.
TEST_F(ResultCommands, MwListIsByDescendingWeightThenAbundanceWithoutDuplicates) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  for (double mw : {400.0, 600.0, 500.0}) ASSERT_EQ(AddMw(cg, 1.0, mw, 1, 1, 10), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, 20), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, 5), 0);
  // Same weight and abundance, other charges: not added.
  ASSERT_EQ(AddMw(cg, 1.0, 500, 7, 9, 10), 0);
  const StoredResult r = Dump(cg).at(0);
  const std::vector<std::array<double, 4>> expected = {
      {600, 1, 1, 10}, {500, 1, 1, 20}, {500, 1, 1, 10}, {500, 1, 1, 5}, {400, 1, 1, 10}};
  EXPECT_EQ(r.mw, expected);
}

// Here the mass alone decides, unlike in the MW list: the second 300.1 is dropped although its
// abundance differs, and the call still returns 0. The caller gets no sign that 99 was not stored.
TEST_F(ResultCommands, IonListIsByDescendingMassAndKeepsTheFirstAbundance) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 300.1, 5), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 450, 6), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 300.1, 99), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 120, 7), 0);
  const std::vector<std::array<double, 2>> expected = {{450, 6}, {300.1, 5}, {120, 7}};
  EXPECT_EQ(Dump(cg).at(0).ion, expected);
}

// Items are never a reason to create a result. 1.0049 has key 100 and reaches the result at 1.004,
// while 1.006 has key 101 and raises 11012. A chromatogram without results raises the same
// message, and so do the two reading methods.
TEST_F(ResultCommands, ItemsReachTheResultWithTheSameKeyOnly) {
  QUILLET_CURRENT_HOST_ONLY();
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.004, 1), 0);
  EXPECT_EQ(AddIon(cg, 1.0049, 300, 1), 0);
  EXPECT_EQ(AddIon(cg, 1.006, 300, 1), 11012);
  EXPECT_EQ(LastRaisedText(), "Must add a result first. Use AddRetResult.");
  auto empty = Chromatogram({});
  EXPECT_EQ(AddMw(empty, 1.0, 500, 1, 1, 1), 11012);
  EXPECT_EQ(CallMethod("GETMWITEM", empty, {1.0, 1}).status, 11012);
  EXPECT_EQ(CallMethod("GETIONITEM", cg, {2.0, 1}).status, 11012);
}

// The optional abundances, position 5 of ADDMWITEM and position 3 of ADDIONITEM, do not appear in
// the cases, because leaving them out is allowed and stores 0.
struct MissingCase {
  const char* command;
  int leftOut;  // argument position left out (0-based)
  hostapi::Status message;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.command << " without argument " << c.leftOut + 1; }

class MissingArgument : public ResultsTest, public ::testing::WithParamInterface<MissingCase> {};

// Arguments are checked in order: leaving out one position raises its own
// message even though every later one is left out too.
TEST_P(MissingArgument, RaisesTheMessageOfItsPosition) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  const StoreDump before = Dump(cg);
  std::vector<Arg> args = {Arg(cg), Arg(1.0), Arg(500.0), Arg(1.0), Arg(2.0), Arg(3.0)};
  // All later arguments are cleared too, so a check made out of turn would raise the message of a
  // later position and fail the case.
  for (std::size_t i = static_cast<std::size_t>(GetParam().leftOut); i < args.size(); ++i) args[i] = nullptr;
  const std::string command = GetParam().command;
  // The two GET commands are methods: the chromatogram is passed as their object, so position 1 is
  // the time and position 2 the number, and position 0 is tested separately in
  // MethodsWithoutChromatogramRaise11007.
  hostapi::Status status;
  if (command == "ADDMWITEM")
    status = Call(command, {args[0], args[1], args[2], args[3], args[4], args[5]});
  else if (command == "ADDIONITEM")
    status = Call(command, {args[0], args[1], args[2], args[3]});
  else if (command == "ADDRETRESULT")
    status = Call(command, {args[0], args[1], args[2]});
  else
    status = CallMethod(command, cg, {args[1], args[2]}).status;
  EXPECT_EQ(status, GetParam().message);
  EXPECT_EQ(LastRaisedId(), GetParam().message);
  // A refused call must leave the result added above untouched, with no item added and no
  // abundance changed.
  EXPECT_EQ(Dump(cg), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingArgument,
    ::testing::Values(MissingCase{"ADDRETRESULT", 0, 11007}, MissingCase{"ADDRETRESULT", 1, 11008},
                      MissingCase{"ADDRETRESULT", 2, 11014}, MissingCase{"ADDMWITEM", 0, 11007},
                      MissingCase{"ADDMWITEM", 1, 11008}, MissingCase{"ADDMWITEM", 2, 11011},
                      MissingCase{"ADDMWITEM", 3, 11047}, MissingCase{"ADDMWITEM", 4, 11048},
                      MissingCase{"ADDIONITEM", 0, 11007}, MissingCase{"ADDIONITEM", 1, 11008},
                      MissingCase{"ADDIONITEM", 2, 11013}, MissingCase{"GETMWITEM", 1, 11008},
                      MissingCase{"GETMWITEM", 2, 11015}, MissingCase{"GETIONITEM", 1, 11008},
                      MissingCase{"GETIONITEM", 2, 11015}));

// The handler is called directly with a null object entry. It must report 11007 by its status and
// leave the result pointer as it was, so that no half-made value reaches the host.
TEST_F(ResultCommands, MethodsWithoutChromatogramRaise11007) {
  for (const char* method : {"NUMRETRESULTS", "GETMWITEM", "GETIONITEM"}) {
    // A method reached without its object: the host passes a null first entry.
    const hostapi::MethodHandler handler = processor().FindMethod(method, host::kCgramTypeId)->handler;
    hostapi::OBJ_BASECLASS* args[3] = {nullptr, nullptr, nullptr};
    hostapi::OBJ_BASECLASS* result = nullptr;
    EXPECT_EQ(handler(client(), args, &result), 11007) << method;
    EXPECT_EQ(result, nullptr);
  }
  EXPECT_EQ(Call("CLEARRETRESULTS", {nullptr}), 11007);
}

// A number is cut to a whole number before use: 1.9 reads entry 1, while 0.5 becomes 0 and is
// rejected. Both tests below set up three entries, which makes 3 the last valid number and 4 the
// first one too high.
struct NumberCase {
  double number;
  bool valid;
  int reads;  // the result or item read when valid
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "number " << c.number; }

class ResultNumber : public ResultsTest, public ::testing::WithParamInterface<NumberCase> {};

// Three results with one MW item and one ion each, at 1, 2 and 3 minutes.
TEST_P(ResultNumber, SelectsOrRejectsTheResult) {
  auto cg = Chromatogram({});
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(AddResult(cg, i, i * 10), 0);
  // The -1 shows whether the variable was written. That matters because GETRETRESULT returns 0 in
  // both outcomes, leaving the raised message and the variable as the evidence.
  SetNumberVar("rt", -1);
  EXPECT_EQ(Call("GETRETRESULT", {cg, GetParam().number, Var("rt")}), 0);  // returns 0 even when it raises
  if (GetParam().valid) {
    EXPECT_EQ(LastRaisedId(), 0);
    EXPECT_EQ(NumberVar("rt"), GetParam().reads);
  } else {
    EXPECT_EQ(LastRaisedId(), 11016);
    EXPECT_EQ(LastRaisedText(), "Invalid result number.");
    EXPECT_EQ(NumberVar("rt"), -1);
  }
}

TEST_P(ResultNumber, SelectsOrRejectsTheItem) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  for (int i = 1; i <= 3; ++i) {
    // The weights 999, 998, 997 and the masses 99, 98, 97 fall as i rises, which matches the
    // descending lists. Item n is therefore 1000 - n or 100 - n, which the checks below rely on.
    ASSERT_EQ(AddMw(cg, 1.0, 1000 - i, 1, 1, 1), 0);
    ASSERT_EQ(AddIon(cg, 1.0, 100 - i, 1), 0);
  }
  const MethodResult mw = CallMethod("GETMWITEM", cg, {1.0, GetParam().number});
  const MethodResult ion = CallMethod("GETIONITEM", cg, {1.0, GetParam().number});
  if (GetParam().valid) {
    ASSERT_EQ(mw.status, 0);
    ASSERT_EQ(ion.status, 0);
    EXPECT_EQ(mw.array().at(0), 1000 - GetParam().reads);
    EXPECT_EQ(ion.array().at(0), 100 - GetParam().reads);
  } else {
    // Unlike GETRETRESULT, the item methods return the message number as their status.
    EXPECT_EQ(mw.status, 11016);
    EXPECT_EQ(ion.status, 11016);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultNumber,
                         ::testing::Values(NumberCase{0, false, 0}, NumberCase{0.5, false, 0}, NumberCase{4, false, 0},
                                           NumberCase{-1, false, 0}, NumberCase{3e9, false, 0},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), false, 0},
                                           NumberCase{1.9, true, 1}, NumberCase{3, true, 3}));

// The raised and the returned status are held apart because GETRETRESULT raises a message but
// returns 0, whereas the other commands here return what they raised.
struct OrderCase {
  const char* name;
  bool withResult;  // a result at 1 minute with one MW item and one ion
  std::function<hostapi::Status(ResultsTest&, const host::ObjectRef&)> action;
  hostapi::Status raised;    // the one message raised
  hostapi::Status returned;  // the status the command returns
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make these helpers public, so the free functions and lambdas that build
// the cases can call them. The cases take a ResultsTest and cast it down, which is valid because
// the test body passes itself, a CheckOrder.
class CheckOrder : public ResultsTest, public ::testing::WithParamInterface<OrderCase> {
 public:
  using ResultsTest::Call;
  using ResultsTest::CallMethod;
  using ResultsTest::Var;
};

// Which check comes first where two could fail: the number range before the
// results are looked up, the cut whole number only after; every argument
// before the result is looked for.
TEST_P(CheckOrder, FirstFailingCheckDecides) {
  const OrderCase& c = GetParam();
  auto cg = Chromatogram({});
  if (c.withResult) {
    ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
    ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, 1), 0);
    ASSERT_EQ(AddIon(cg, 1.0, 300, 1), 0);
  }
  const StoreDump before = Dump(cg);
  // The label holding the results is an attached object. Comparing the count shows that a refused
  // command on an empty chromatogram did not leave a label behind, which the dump of results alone
  // might not show.
  const std::size_t attached = Attached(cg).size();
  EXPECT_EQ(c.action(*this, cg), c.returned);
  // Comparing the whole list also catches a command that raises the right message and then goes on
  // to raise a second one.
  EXPECT_EQ(RaisedIds(), std::vector<hostapi::Status>{c.raised});
  EXPECT_EQ(Dump(cg), before);
  EXPECT_EQ(Attached(cg).size(), attached);
}

// The number is captured by value, since the returned function is stored in the case table and
// runs long after this call has ended.
auto GetRetResultWith(double number) {
  return [number](ResultsTest& t, const host::ObjectRef& cg) {
    auto& self = static_cast<CheckOrder&>(t);
    return self.Call("GETRETRESULT", {cg, number, self.Var("rt")});
  };
}

auto GetItemWith(const char* method, double rt, double number) {
  return [method, rt, number](ResultsTest& t, const host::ObjectRef& cg) {
    return static_cast<CheckOrder&>(t).CallMethod(method, cg, {rt, number}).status;
  };
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pairs 0 and 0.5 separate the two number checks. On an empty chromatogram 0 fails the range
// check at once with 11016, but 0.5 passes it, so the missing results are met first: 11017 from
// GETRETRESULT, 11012 from the item methods. Where results exist, 0.5 ends in 11016, as the
// ResultNumber cases show.
const OrderCase kOrderCases[] = {
    {"GetRetResultZeroBeforeLabel", false, GetRetResultWith(0), 11016, 0},
    {"GetRetResultAboveRangeBeforeLabel", false, GetRetResultWith(3e9), 11016, 0},
    {"GetRetResultCutToZeroAfterLabel", false, GetRetResultWith(0.5), 11017, 0},
    {"GetMwItemZeroBeforeFind", false, GetItemWith("GETMWITEM", 1.0, 0), 11016, 11016},
    {"GetMwItemCutToZeroAfterFind", false, GetItemWith("GETMWITEM", 1.0, 0.5), 11012, 11012},
    {"GetIonItemNaNBeforeFind", false, GetItemWith("GETIONITEM", 1.0, kNaN), 11016, 11016},
    {"GetIonItemCutToZeroAfterFind", false, GetItemWith("GETIONITEM", 1.0, 0.5), 11012, 11012},
    {"GetMwItemFindBeforeCount", true, GetItemWith("GETMWITEM", 2.0, 5), 11012, 11012},
    {"GetIonItemCountAfterFind", true, GetItemWith("GETIONITEM", 1.0, 2), 11016, 11016},
    {"AddMwItemChargeBeforeFind", false,
     [](ResultsTest& t, const host::ObjectRef& cg) {
       // No result exists at 1 minute, so 11012 would come out if the lookup ran before the second
       // charge was checked.
       return static_cast<CheckOrder&>(t).Call("ADDMWITEM", {cg, 1.0, 500, 1, nullptr, 1});
     },
     11048, 11048},
    {"AddIonItemMassBeforeFind", false,
     [](ResultsTest& t, const host::ObjectRef& cg) {
       return static_cast<CheckOrder&>(t).Call("ADDIONITEM", {cg, 1.0, nullptr, 1});
     },
     11013, 11013},
    {"AddRetResultAbundanceBeforeLabel", false,
     [](ResultsTest& t, const host::ObjectRef& cg) {
       // The abundance is checked before anything is created; otherwise an empty label would stay
       // attached to the chromatogram.
       return static_cast<CheckOrder&>(t).Call("ADDRETRESULT", {cg, 1.0, nullptr});
     },
     11014, 11014},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CheckOrder, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& param) { return param.param.name; });

TEST_F(ResultCommands, GetRetResultWritesOnlyTheVariablesGiven) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.5, 42), 0);
  ASSERT_EQ(AddMw(cg, 1.5, 500, 1, 2, 3), 0);
  ASSERT_EQ(AddMw(cg, 1.5, 600, 1, 2, 3), 0);
  SetNumberVar("rt", -1);
  SetNumberVar("ab", -1);
  SetNumberVar("ions", -1);
  // A null output is skipped, not treated as an error, and does not shift the ones after it: the
  // third output still receives the number of MW items, 2.
  EXPECT_EQ(Call("GETRETRESULT", {cg, 1, nullptr, nullptr, Var("mw"), nullptr}), 0);
  EXPECT_EQ(NumberVar("mw"), 2);
  EXPECT_EQ(NumberVar("rt"), -1);
  EXPECT_EQ(NumberVar("ab"), -1);
  EXPECT_EQ(NumberVar("ions"), -1);
}

TEST_F(ResultCommands, GetRetResultStopsAtTheFirstFailedWriteAndStillReturnsZero) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.5, 42), 0);
  SetNumberVar("ab", -1);
  // A text variable cannot take a number: the second write fails.
  EXPECT_EQ(Call("GETRETRESULT", {cg, 1, Var("rt"), Var("name$"), Var("ab")}), 0);
  EXPECT_EQ(NumberVar("rt"), 1.5);
  EXPECT_EQ(NumberVar("ab"), -1);
}

// The calls go through the checks in their order: chromatogram, number, then results. As 0 is
// returned each time, a macro can learn of the failure from the raised message but not from the
// status.
TEST_F(ResultCommands, GetRetResultReportsEachFailureAndReturnsZero) {
  auto cg = Chromatogram({});
  EXPECT_EQ(Call("GETRETRESULT", {nullptr, 1, Var("rt")}), 0);
  EXPECT_EQ(LastRaisedId(), 11007);
  EXPECT_EQ(Call("GETRETRESULT", {cg, nullptr, Var("rt")}), 0);
  EXPECT_EQ(LastRaisedId(), 11018);
  EXPECT_EQ(Call("GETRETRESULT", {cg, 1, Var("rt")}), 0);
  EXPECT_EQ(LastRaisedId(), 11017);
  EXPECT_EQ(LastRaisedText(), "There are no retention time results.");
}

TEST_F(ResultCommands, GetMwItemGivesWeightChargesAbundance) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 945.7, 3, 1, 250), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 445.1, 60), 0);
  // The charges were given as 3 and 1 and come back as 1 and 3, because they are ordered when
  // stored. The array is weight, low charge, high charge, abundance; for an ion it is mass,
  // abundance.
  EXPECT_EQ(CallMethod("GETMWITEM", cg, {1.0, 1}).array(), (std::vector<double>{945.7, 1, 3, 250}));
  EXPECT_EQ(CallMethod("GETIONITEM", cg, {1.0, 1}).array(), (std::vector<double>{445.1, 60}));
  EXPECT_EQ(CallMethod("GETIONITEM", cg, {1.0, 2}).status, 11016);
}

TEST_F(ResultCommands, ClearRetResultsDropsTheLabelAndItsMemory) {
  auto cg = Chromatogram({});
  EXPECT_EQ(Count(cg), 0);
  EXPECT_EQ(Call("CLEARRETRESULTS", {cg}), 0);  // nothing to clear
  EXPECT_EQ(LastRaisedId(), 0);

  // The baseline is taken with the chromatogram already made and no label present, so equal counts
  // after the clearing mean that the label and both item blocks are gone.
  const std::size_t blocks = platform::LiveLocalBlocks();
  const std::size_t objects = processor().LiveObjects();
  ASSERT_EQ(AddResult(cg, 1.0, 1), 0);
  ASSERT_EQ(AddMw(cg, 1.0, 500, 1, 1, 1), 0);
  ASSERT_EQ(AddIon(cg, 1.0, 300, 1), 0);
  // The pointer is fetched while the label exists, because after the clearing there is no way to
  // reach it from the chromatogram; it then serves to ask the processor whether the object is
  // still known.
  hostapi::OBJ_BASECLASS* label = LabelOf(cg);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Attached(cg).size(), 1u);

  EXPECT_EQ(Call("CLEARRETRESULTS", {cg}), 0);
  EXPECT_EQ(Count(cg), 0);
  EXPECT_TRUE(Attached(cg).empty());
  EXPECT_FALSE(processor().Knows(label));
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
  EXPECT_EQ(processor().LiveObjects(), objects);

  // A new result makes a new label.
  ASSERT_EQ(AddResult(cg, 2.0, 1), 0);
  EXPECT_EQ(Count(cg), 1);
  EXPECT_NE(LabelOf(cg), nullptr);
}

TEST_F(ResultCommands, ReleasingTheChromatogramFreesEverything) {
  const std::size_t blocks = platform::LiveLocalBlocks();
  {
    // The inner block ends the chromatogram's lifetime before the last check; no CLEARRETRESULTS
    // is called, so the release alone must free the items.
    auto cg = Chromatogram({});
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(AddResult(cg, i, 1), 0);
      ASSERT_EQ(AddMw(cg, i, 100 + i, 1, 1, 1), 0);
      ASSERT_EQ(AddIon(cg, i, 50 + i, 1), 0);
    }
    // Twenty results with one MW item and one ion each make 40 blocks. The results add none of
    // their own, so a change in how items are allocated shows up here.
    EXPECT_EQ(platform::LiveLocalBlocks(), blocks + 40);
  }
  EXPECT_EQ(platform::LiveLocalBlocks(), blocks);
}

}  // namespace
// ---- The older-host variant's sorted array ----

TEST_F(ResultCommands, OlderHostTimesCloserThanOneHundredthOfAMinuteAreOneResult) {
  QUILLET_OLDER_HOST_ONLY();
  // 1.004 and 1.012 have keys 100 and 101 in the current plug-in; here they
  // are 0.008 apart and so one result.
  auto cg = Chromatogram({});
  // The replacement also moves the stored time, from 1.004 to 1.012, and later distances are
  // measured from the new time. 1.03 is 0.018 away from it and so becomes a result of its own.
  ASSERT_EQ(AddResult(cg, 1.004, 10), 0);
  ASSERT_EQ(AddResult(cg, 1.012, 20), 0);
  EXPECT_EQ(Dump(cg), (StoreDump{{1.012, 20, {}, {}}}));
  // 0.01 apart or more: two, kept in ascending time whatever the order added.
  ASSERT_EQ(AddResult(cg, 0.5, 1), 0);
  ASSERT_EQ(AddResult(cg, 1.03, 2), 0);
  EXPECT_EQ(Count(cg), 3);
  EXPECT_EQ(AddIon(cg, 1.039, 300, 1), 0);      // reaches 1.03
  EXPECT_EQ(AddIon(cg, 1.041, 300, 1), 11012);  // 0.011 away from every result
  const StoreDump dump = Dump(cg);
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[0].retentionTime, 0.5);
  EXPECT_EQ(dump[1].retentionTime, 1.012);
  EXPECT_EQ(dump[2].retentionTime, 1.03);
}

TEST_F(ResultCommands, OlderHostFullStoreRefusesTheNextResultPlainly) {
  QUILLET_OLDER_HOST_ONLY();
  // The count is 16-bit: 65535 results fit, the next is refused with a
  // plain message instead of wrapping the count; replacing one still works.
  auto cg = Chromatogram({});
  // The step of 0.02 is twice the merging distance, so no two of these times fall together and the
  // count reaches exactly 65535.
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(AddResult(cg, i * 0.02, 1), 0) << i;
  EXPECT_EQ(Count(cg), 65535);
  EXPECT_EQ(AddResult(cg, 65535 * 0.02, 1), 11010);
  EXPECT_EQ(LastRaisedText(), "Cannot add the retention time result.");
  EXPECT_EQ(Count(cg), 65535);
  // 0.02 is the time added for i = 1, so this call replaces a result and needs no further place.
  // The limit must be applied to new entries alone, after looking for an existing one.
  EXPECT_EQ(AddResult(cg, 0.02, 9), 0);
  EXPECT_EQ(Count(cg), 65535);
}

}  // namespace quillet::test
