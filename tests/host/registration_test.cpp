// Registrations: type ids, signatures kept for listing and calling, and the
// argument arrays built from them.
#include <gtest/gtest.h>

#include <vector>

#include "host/status.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::HostTest;
using namespace hostapi;

// Handlers are registered as plain function pointers and can capture nothing, so they report
// through these globals. The object pointers are borrowed and are good only while the test still
// holds its references.
std::vector<OBJ_BASECLASS*> seenArgs;
CCpClient* seenClient = nullptr;

// The pointers are copied out of the argument array so that a test can compare them after the call
// has returned.
Status RecordArgs(CCpClient* client, OBJ_BASECLASS** const args, std::size_t count) {
  seenClient = client;
  seenArgs.assign(args, args + count);
  return 0;
}
// The handler is given no count and reads three entries regardless. This works only because the
// host supplies one entry per declared parameter, null for those left out.
Status ThreeArgs(CCpClient* client, OBJ_BASECLASS** const args) { return RecordArgs(client, args, 3); }
Status NoArgs(CCpClient* client, OBJ_BASECLASS** const) {
  seenClient = client;
  return 42;
}
// Answers the array's length times the number, as its status.
Status Length(CCpClient*, OBJ_BASECLASS** const args, OBJ_BASECLASS**) {
  // The casts rest on the host having checked the arguments against the registered codes: the
  // array object itself comes first, then the number.
  const auto* array = static_cast<const ArrayObject*>(args[0]);
  const auto* scale = static_cast<const NumberObject*>(args[1]);
  return static_cast<Status>(array->count * static_cast<std::uint32_t>(scale->value));
}
Status Op(OBJ_BASECLASS*, std::uint16_t, std::intptr_t, std::intptr_t, CCpClient*) { return 0; }

class RegistrationTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The globals outlive a single test, so they are cleared here. A null seenClient can then mean
    // that no handler has run.
    seenArgs.clear();
    seenClient = nullptr;
  }
  // Only the address of this zeroed record matters. It is handed over at registration and must
  // come back as the handler's client.
  CCpClient owner{};
};

TEST_F(RegistrationTest, BuiltInTypesHaveFixedIdsAndRegisteredOnesCountFrom32) {
  const struct {
    const char* name;
    std::uint8_t id;
  } cases[] = {{"MS", host::kMsTypeId}, {"cgram", host::kCgramTypeId}, {"Array", host::kArrayTypeId}};
  for (const auto& c : cases) {
    std::uint8_t id = 0;
    EXPECT_EQ(processor().LookupTypeId(c.name, &id), kOk) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  std::uint8_t first = 0, second = 0, found = 0;
  ASSERT_EQ(processor().RegisterObjectType("GCLAB", &Op, &owner, &first), kOk);
  ASSERT_EQ(processor().RegisterObjectType("OTHER", &Op, &owner, &second), kOk);
  EXPECT_EQ(first, 32);
  EXPECT_EQ(second, 33);
  // Names are matched without regard to case, while TypeName gives back the spelling used at
  // registration.
  ASSERT_EQ(processor().LookupTypeId("gclab", &found), kOk);
  EXPECT_EQ(found, 32);
  EXPECT_EQ(processor().TypeName(32), "GCLAB");
  std::uint8_t again = 0;
  // The duplicate check ignores case as well and covers built-in types: "GCLab" collides with the
  // registered GCLAB, and "CGRAM" with the built-in cgram.
  EXPECT_EQ(processor().RegisterObjectType("GCLab", &Op, &owner, &again), host::kDuplicateName);
  EXPECT_EQ(processor().RegisterObjectType("CGRAM", &Op, &owner, &again), host::kDuplicateName);
  EXPECT_EQ(processor().LookupTypeId("NOSUCH", &found), host::kUnknownName);
  // The two duplicates and the failed lookup each leave an error pending; the calls that succeeded
  // leave none.
  EXPECT_EQ(Pending(), 3);
}

TEST_F(RegistrationTest, TypeIdsRunOutWithAStatusNotAWrap) {
  std::uint8_t id = 0;
  int registered = 0;
  Status status = kOk;
  // The loop ends at the first refusal, so the count equals the number of ids that can be given
  // out.
  for (;;) {
    std::string name = "T";
    name += std::to_string(registered);
    status = processor().RegisterObjectType(name.c_str(), &Op, &owner, &id);
    if (status != kOk) break;
    ++registered;
  }
  EXPECT_EQ(status, host::kNoTypeIdLeft);
  // Both ends of the range are usable, hence the + 1.
  EXPECT_EQ(registered, host::kLastRegisteredTypeId - host::kFirstRegisteredTypeId + 1);
  // The refused call must leave id alone, so it still holds the last number granted.
  EXPECT_EQ(id, host::kLastRegisteredTypeId);
}

// For a word that is refused, params stays empty and is not looked at.
struct PackedCase {
  std::uint32_t word;
  Status expected;
  std::vector<std::uint8_t> params;
};

void PrintTo(const PackedCase& c, std::ostream* os) { *os << "word " << c.word; }

// The parameter interface is added to the existing fixture. TestWithParam would bring in a second
// testing::Test base.
class PackedSignature : public RegistrationTest, public ::testing::WithParamInterface<PackedCase> {};

TEST_P(PackedSignature, IsDecodedOrRefused) {
  const PackedCase& c = GetParam();
  EXPECT_EQ(processor().RegisterPackedCommand("CMD", &NoArgs, c.word, &owner), c.expected);
  const host::CommandInfo* info = processor().FindCommand("cmd");
  if (c.expected == kOk) {
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->params, c.params);
    EXPECT_EQ(info->form, host::SignatureForm::Packed);
    EXPECT_EQ(info->packedWord, c.word);
  } else {
    // A refused word must leave no half-made command behind under that name.
    EXPECT_EQ(info, nullptr);
  }
}

// The lowest byte is the first parameter and 0xFF ends the list. In 0x0001FF11 that reads 17, end,
// then 1, and a byte after the end makes the word invalid. With four parameters all the bytes are
// taken, so the list ends without a mark.
INSTANTIATE_TEST_SUITE_P(
    Words, PackedSignature,
    ::testing::Values(PackedCase{0x000000FFu, kOk, {}},                                        // no parameters
                      PackedCase{PackSignature({17, 0, 0, 0}), kOk, {17, 0, 0, 0}},            // four, no end mark
                      PackedCase{PackSignature({16, 0, 254, 254}), kOk, {16, 0, 254, 254}},    // MS, N, V, V
                      PackedCase{PackSignature({0, 18, 0}), kOk, {0, 18, 0}},                  // N, ARRAY, N
                      PackedCase{0x0001FF11u, host::kBadArgument, {}},                         // byte above the end
                      PackedCase{PackSignature({99}), host::kBadArgument, {}}));               // unknown type

TEST_F(RegistrationTest, CommandGetsOneEntryPerParameterWithNullForLeftOut) {
  const std::uint8_t codes[] = {kParamNumber, kParamString, kParamVarName};
  const HostString name{"THREE", 5};
  // HostString carries its length beside the pointer, so the 5 has to match the name.
  const HostString help{"", 0};
  ASSERT_EQ(processor().RegisterArrayCommand(name, &ThreeArgs, 0, 3, codes, help, &owner), kOk);
  host::ObjectRef n = Number(1);
  ASSERT_EQ(processor().CallCommand("three", std::vector<OBJ_BASECLASS*>{n.get()}), kOk);
  EXPECT_EQ(seenClient, &owner);
  // One argument was given for three parameters, so the other two entries are filled with null and
  // the handler can still read all three.
  EXPECT_EQ(seenArgs, (std::vector<OBJ_BASECLASS*>{n.get(), nullptr, nullptr}));
  // More arguments than parameters are refused before the handler runs.
  seenClient = nullptr;
  std::vector<OBJ_BASECLASS*> four(4, n.get());
  EXPECT_EQ(processor().CallCommand("THREE", four), host::kBadArgument);
  // The pointer was cleared just before the call, so null here proves that the handler was not
  // entered.
  EXPECT_EQ(seenClient, nullptr);
  EXPECT_EQ(processor().CallCommand("NOSUCH", {}), host::kUnknownName);
}

TEST_F(RegistrationTest, AnArgumentOfAnotherKindIsRefusedBeforeTheHandlerRuns) {
  const std::uint8_t codes[] = {kParamNumber, kParamString, kParamVarName};
  const HostString name{"THREE", 5};
  const HostString help{"", 0};
  ASSERT_EQ(processor().RegisterArrayCommand(name, &ThreeArgs, 0, 3, codes, help, &owner), kOk);
  host::ObjectRef n = Number(1);
  host::ObjectRef t = Text("t");
  host::ObjectRef v = Var("v");
  host::ObjectRef cgram = Chromatogram({});
  // Each of the first three rows has one argument of the wrong kind, each in a different place.
  // The last gives a single argument, so a short list is checked as well and not just padded with
  // nulls.
  const std::vector<OBJ_BASECLASS*> wrong[] = {
      {t.get(), t.get(), v.get()},  // a string for the number
      {n.get(), v.get(), v.get()},  // a variable name for the string
      {n.get(), t.get(), t.get()},  // a string for the variable name
      {cgram.get()},                // an object for the number
  };
  for (const auto& args : wrong) {
    seenClient = nullptr;
    EXPECT_EQ(processor().CallCommand("THREE", args), host::kBadArgument);
    EXPECT_EQ(seenClient, nullptr);
  }
  // After four refusals the same command accepts a correct list, so a refusal does not disable it.
  ASSERT_EQ(processor().CallCommand("THREE", std::vector<OBJ_BASECLASS*>{n.get(), t.get(), v.get()}), kOk);
  EXPECT_EQ(seenClient, &owner);

  // A method's own arguments are checked the same way.
  const std::uint8_t methodCodes[] = {host::kArrayTypeId, kParamNumber};
  ASSERT_EQ(processor().RegisterTypeMethod("LEN", &Length, 2, methodCodes, &owner), kOk);
  host::ObjectRef array = Array({1, 2});
  host::ObjectRef result;
  const std::vector<OBJ_BASECLASS*> textForNumber{t.get()};
  // Length would cast this string to a number object, so the refusal has to come before the
  // handler is called.
  EXPECT_EQ(processor().CallMethod("LEN", array.get(), textForNumber, &result), host::kBadArgument);
}

TEST_F(RegistrationTest, ArrayFormRefusesWhatItCannotHold) {
  const std::uint8_t codes[] = {kParamNumber, 200};
  const HostString name{"X", 1};
  const HostString empty{"", 0};
  const HostString noName{nullptr, 0};
  EXPECT_EQ(processor().RegisterArrayCommand(name, &NoArgs, 1, 1, codes, empty, &owner), host::kBadArgument);
  EXPECT_EQ(processor().RegisterArrayCommand(name, &NoArgs, 0, -1, codes, empty, &owner), host::kBadArgument);
  // A count of 2 takes in the code 200, which is no known type. The calls with a smaller count
  // never reach it.
  EXPECT_EQ(processor().RegisterArrayCommand(name, &NoArgs, 0, 2, codes, empty, &owner), host::kBadArgument);
  EXPECT_EQ(processor().RegisterArrayCommand(noName, &NoArgs, 0, 1, codes, empty, &owner), host::kBadArgument);
  // With a count of 0 the code pointer may be null, as there is nothing to read from it.
  EXPECT_EQ(processor().RegisterArrayCommand(name, &NoArgs, 0, 0, nullptr, empty, &owner), kOk);
  // Both registration forms share one set of names, again without regard to case, so "x" collides
  // with the "X" just registered.
  EXPECT_EQ(processor().RegisterPackedCommand("x", &NoArgs, 0xFF, &owner), host::kDuplicateName);
  // Four bad arguments and one duplicate name make five; the accepted registration adds nothing.
  EXPECT_EQ(Pending(), 5);
}

TEST_F(RegistrationTest, MethodIsFoundByNameAndOwningTypeAndGetsTheObjectFirst) {
  const std::uint8_t codes[] = {host::kArrayTypeId, kParamNumber};
  ASSERT_EQ(processor().RegisterTypeMethod("LEN", &Length, 2, codes, &owner), kOk);
  const host::MethodInfo* info = processor().FindMethod("len", host::kArrayTypeId);
  ASSERT_NE(info, nullptr);
  // The owning type is taken off the front of the codes, so only the number remains as a
  // parameter.
  EXPECT_EQ(info->params, std::vector<std::uint8_t>{kParamNumber});
  EXPECT_EQ(processor().FindMethod("LEN", host::kCgramTypeId), nullptr);
  host::ObjectRef array = Array({1, 2, 3});
  host::ObjectRef three = Number(3);
  host::ObjectRef result;
  // Three elements times 3 is 9, and the handler's status comes back unchanged.
  EXPECT_EQ(processor().CallMethod("LEN", array.get(), std::vector<OBJ_BASECLASS*>{three.get()}, &result), 9);
  // The method is looked up by the type of the object it is called on. LEN exists only for arrays,
  // so a number object gives an unknown name and not a bad argument.
  EXPECT_EQ(processor().CallMethod("LEN", three.get(), {}, &result), host::kUnknownName);
  EXPECT_EQ(processor().RegisterTypeMethod("LEN", &Length, 2, codes, &owner), host::kDuplicateName);
  const std::uint8_t unknownOwner[] = {99};
  EXPECT_EQ(processor().RegisterTypeMethod("M", &Length, 1, unknownOwner, &owner), host::kBadArgument);
  // A count of 0 leaves no code to name the owning type, so the method would belong to nothing.
  EXPECT_EQ(processor().RegisterTypeMethod("M", &Length, 0, codes, &owner), host::kBadArgument);
}

}  // namespace
