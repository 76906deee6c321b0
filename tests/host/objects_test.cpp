// Host objects: the value factory, attached objects, releasing through a
// plug-in type's operator entry, and copies.
#include <gtest/gtest.h>

#include <vector>

#include "host/status.hpp"
#include "hostapi/operation_codes.hpp"
#include "hostapi/operators.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::HostTest;
using namespace hostapi;

// A plug-in-style object type whose operator entry keeps a log.
struct Label : OBJ_BASECLASS {
  // Identifies a label in the operator log, where the pointer would be no use once the label is
  // deleted.
  int serial;
};
// Shared by the label functions and the fixture, because a plain operator function has no fixture
// to reach. SetUp replaces it as a whole before each test.
struct OperatorLog {
  std::vector<std::pair<int, std::uint16_t>> calls;  // (serial, code)
  // Goes up in NewLabel and down in the destroy branch of LabelOp, so a label declared on the
  // stack is not counted.
  int live = 0;
  int nextSerial = 1;
} opLog;

// Labels come from the heap because LabelOp ends them with delete. The caller gets the raw pointer
// and must attach it, adopt it or release it, or TearDown finds it still live.
Label* NewLabel(std::uint8_t type) {
  auto* label = new Label{};
  label->typeId = type;
  label->serial = opLog.nextSerial++;
  ++opLog.live;
  return label;
}

// The entry registered for the LABEL type. The host calls it with the object, a code and two
// integers whose meaning depends on the code.
Status LabelOp(OBJ_BASECLASS* object, std::uint16_t code, std::intptr_t a, std::intptr_t, CCpClient*) {
  auto* label = static_cast<Label*>(object);
  // Logged before the code is looked at, since the destroy branch frees the label that the serial
  // is read from.
  opLog.calls.emplace_back(label->serial, code);
  if (code == kOperatorDestroy) {
    delete label;
    --opLog.live;
    return 0;
  }
  // For a copy, `a` carries the address of an object pointer that receives the new label. Only the
  // type is taken over; the copy gets the next serial and counts as live.
  if (code == kOperatorCopy) {
    *reinterpret_cast<OBJ_BASECLASS**>(a) = NewLabel(label->typeId);
    return 0;
  }
  // Other codes are answered with a number of their own, so that a test can tell the operator's
  // answer from a refusal by the host.
  return 11076;
}

class ObjectsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Reset before the type is registered, so that serials and the live count of an earlier test
    // do not show up in this one.
    opLog = OperatorLog{};
    // The address of `owner` identifies the registering client, and DropClient later names the
    // same address. `labelType` receives the type number that NewLabel needs.
    ASSERT_EQ(processor().RegisterObjectType("LABEL", &LabelOp, &owner, &labelType), kOk);
  }
  void TearDown() override {
    HostTest::TearDown();
    // The processor must be gone before the count is read: labels still held by its variables are
    // only released here, through LabelOp.
    DestroyProcessor();
    EXPECT_EQ(opLog.live, 0) << "a label outlived the processor";
  }

  // Goes through the host's general operation entry, the one where the operands are plain integers
  // and pointers travel as addresses.
  Status Op(OBJ_BASECLASS* object, int code, std::intptr_t a = 0, std::intptr_t b = 0) {
    return processor().ObjectOperation(object, code, a, b);
  }
  OBJ_BASECLASS* At(OBJ_BASECLASS* data, std::intptr_t index) {
    // Address 1 is neither null nor a real object, so a null answer proves that the host wrote it
    // and did not just leave the variable alone.
    OBJ_BASECLASS* found = reinterpret_cast<OBJ_BASECLASS*>(std::uintptr_t{1});
    EXPECT_EQ(Op(data, kOpEnumerate, index, reinterpret_cast<std::intptr_t>(&found)), kOk);
    return found;
  }
  std::intptr_t Addr(OBJ_BASECLASS* o) { return reinterpret_cast<std::intptr_t>(o); }

  CCpClient owner{};
  std::uint8_t labelType = 0;
};

TEST_F(ObjectsTest, FactoryMakesNumbersAndArraysOnlyInValueMode) {
  OBJ_BASECLASS* made = nullptr;
  const double pi = 3.25;
  // The caller owns what the factory makes, so each result is adopted at once; `made` can then be
  // used again for the array.
  ASSERT_EQ(processor().CreateValueObject(kNumberTypeId, kValueObjectMode, &pi, &made), kOk);
  host::ObjectRef number = host::ObjectRef::Adopt(processor(), made);
  ASSERT_NE(host::AsNumber(number.get()), nullptr);
  EXPECT_EQ(host::AsNumber(number.get())->value, 3.25);

  const double values[] = {4, 3, 2, 1};
  const ArrayValues data{values, 4};
  ASSERT_EQ(processor().CreateValueObject(host::kArrayTypeId, kValueObjectMode, &data, &made), kOk);
  host::ObjectRef array = host::ObjectRef::Adopt(processor(), made);
  const ArrayObject* a = host::AsArray(array.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->elementKind, kArrayElementDouble);
  ASSERT_EQ(a->count, 4u);
  // The elements are untyped storage. The cast to double holds only because the element kind was
  // checked above.
  EXPECT_EQ(static_cast<const double*>(a->elements)[3], 1.0);

  // Cleared so that the last null check shows that none of the three refused calls wrote a result.
  made = nullptr;
  EXPECT_EQ(processor().CreateValueObject(kNumberTypeId, 11, &pi, &made), host::kBadArgument);
  EXPECT_EQ(processor().CreateValueObject(host::kCgramTypeId, kValueObjectMode, &pi, &made),
            host::kUnsupportedOperation);
  EXPECT_EQ(processor().CreateValueObject(kNumberTypeId, kValueObjectMode, nullptr, &made), host::kBadArgument);
  EXPECT_EQ(made, nullptr);
  // One pending error for each refusal: the wrong mode, a type the factory does not make, and the
  // missing value.
  EXPECT_EQ(Pending(), 3);
}

TEST_F(ObjectsTest, AttachedObjectsAreEnumeratedInOrderAndNullPastTheLast) {
  host::ObjectRef cgram = Chromatogram({{1.0, 10, 5}});
  host::ObjectRef other = Number(1);
  // Detach takes the pointer out of its ObjectRef, so no handle in the test releases the object
  // that now hangs on the chromatogram.
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(other.Detach())), kOk);
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(Text("x").Detach())), kOk);
  Label* label = NewLabel(labelType);
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(label)), kOk);
  EXPECT_EQ(At(cgram.get(), 2), label);
  // Three objects have the indices 0 to 2. Asking for index 3 still succeeds, and null is how a
  // caller walking the list learns that it has ended.
  EXPECT_EQ(At(cgram.get(), 3), nullptr);
  // The index travels as 16 bits: 65538 is index 2.
  EXPECT_EQ(At(cgram.get(), 65538), label);
  EXPECT_EQ(Attached(cgram).size(), 3u);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(ObjectsTest, DetachThenReleaseDestroysTheLabelThroughItsOperator) {
  host::ObjectRef cgram = Chromatogram({});
  Label* label = NewLabel(labelType);
  // Kept aside because the label no longer exists when the log is compared.
  const int serial = label->serial;
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(label)), kOk);
  ASSERT_EQ(Op(cgram.get(), kOpDetach, Addr(label)), kOk);
  EXPECT_TRUE(Attached(cgram).empty());
  // Detaching gives the label back without destroying it, so releasing it is up to whoever
  // detached it.
  EXPECT_EQ(opLog.live, 1);
  ASSERT_EQ(Op(label, kOpRelease), kOk);
  EXPECT_EQ(opLog.live, 0);
  // Exactly one entry, with the destroy code: neither attaching nor detaching called the operator.
  EXPECT_EQ(opLog.calls, (std::vector<std::pair<int, std::uint16_t>>{{serial, 0}}));
  // A second detach finds nothing there.
  host::ObjectRef n = Number(1);
  EXPECT_EQ(Op(cgram.get(), kOpDetach, Addr(n.get())), host::kNotAttached);
}

TEST_F(ObjectsTest, ReleasingAChromatogramReleasesItsLabels) {
  host::ObjectRef cgram = Chromatogram({});
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(NewLabel(labelType))), kOk);
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(NewLabel(labelType))), kOk);
  // The reference is moved into the variable, which leaves it as the only holder. Erasing the
  // variable then ends the chromatogram and, with it, both labels.
  ASSERT_EQ(processor().SetObjectVariable("c", std::move(cgram)), kOk);
  EXPECT_EQ(opLog.live, 2);
  EXPECT_TRUE(processor().EraseVariable("c"));
  EXPECT_EQ(opLog.live, 0);
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

TEST_F(ObjectsTest, AnUnattachedLabelReleasedAtOnceReachesItsOperator) {
  // A plug-in whose attach failed releases its new label straight away.
  Label* label = NewLabel(labelType);
  // The host has not met this object before, so the type number in its record is all that leads to
  // the operator.
  EXPECT_EQ(Op(label, kOpRelease), kOk);
  EXPECT_EQ(opLog.live, 0);
}

TEST_F(ObjectsTest, OperationsThatDoNotApplyAreRefused) {
  host::ObjectRef cgram = Chromatogram({});
  host::ObjectRef number = Number(1);
  OBJ_BASECLASS* out = nullptr;
  // The result address itself is valid, so the refusal comes from the object: a number has nothing
  // attached to enumerate.
  EXPECT_EQ(Op(number.get(), kOpEnumerate, 0, Addr(reinterpret_cast<OBJ_BASECLASS*>(&out))),
            host::kUnsupportedOperation);
  EXPECT_EQ(Op(cgram.get(), kOpEnumerate, 0, 0), host::kBadArgument);
  // An object attached to itself would hold its own reference.
  EXPECT_EQ(Op(cgram.get(), kOpAttach, Addr(cgram.get())), host::kBadArgument);
  EXPECT_EQ(Op(cgram.get(), 5), host::kUnsupportedOperation);
  EXPECT_EQ(Op(nullptr, kOpRelease), host::kBadArgument);
  // Lives on the stack, so the refused attach must leave it alone: LabelOp would call delete on
  // it.
  Label stranger{};
  stranger.typeId = 200;  // no such type
  EXPECT_EQ(Op(cgram.get(), kOpAttach, Addr(&stranger)), host::kUnknownObject);
  // Each of the six refusals above leaves one pending error, the one for a null object included.
  EXPECT_EQ(Pending(), 6);
}

TEST_F(ObjectsTest, OtherCodesOnALabelGoToItsOperator) {
  Label* label = NewLabel(labelType);
  host::ObjectRef held = host::ObjectRef::Adopt(processor(), label);
  processor().Retain(label);  // enter it into the table with two references
  EXPECT_EQ(Op(label, kOperatorDraw), 11076);
  // CallOperator reaches the operator without ObjectOperation. Both ways hand its answer back
  // unchanged.
  EXPECT_EQ(processor().CallOperator(label, 3, 0, 0), 11076);
  EXPECT_EQ(opLog.calls.size(), 2u);
  // Gives up the reference taken by Retain. `held` still has the other one, so the label stays
  // live until the handle goes out of scope.
  processor().Release(label);
  EXPECT_EQ(opLog.live, 1);
}

TEST_F(ObjectsTest, CopyOfAChromatogramCopiesPeaksTraceAndLabelsIndependently) {
  host::DataSet set;
  set.peaks = {host::ChromatogramPeak(1.5, 100, 20), host::ChromatogramPeak(2.0, 50, 10)};
  set.description = "run 1";
  set.trace = host::PlotTrace{{0.0, 1.0}, {5.0, 6.0}};
  host::ObjectRef cgram = processor().MakeChromatogram(set);
  // Made through NewLabel, so the copy of this label raises the live count to 2 by way of the
  // operator's copy branch.
  Label* label = NewLabel(labelType);
  ASSERT_EQ(Op(cgram.get(), kOpAttach, Addr(label)), kOk);

  host::ObjectRef copy;
  ASSERT_EQ(processor().CopyObject(cgram.get(), &copy), kOk);
  const host::DataContent* data = processor().DataOf(copy.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(copy.typeId(), host::kCgramTypeId);
  EXPECT_EQ(data->GetPeakCount(), 2);
  PeakRecord second{};
  ASSERT_EQ(data->GetPeak(2, &second), kOk);
  // Peaks are numbered from one, so number 2 is the peak at 2.0 minutes, and 2.0 * 60000 gives
  // 120000 ms.
  EXPECT_EQ(PeakPosition(second), 120000);
  EXPECT_EQ(data->description(), "run 1");
  ASSERT_TRUE(data->set().trace.has_value());
  EXPECT_EQ(data->set().trace->intensities, (std::vector<double>{5.0, 6.0}));
  ASSERT_EQ(data->attached().size(), 1u);
  // A different address with the same type: sharing the label would leave two owners for one
  // object.
  EXPECT_NE(data->attached()[0], label);
  EXPECT_EQ(data->attached()[0]->typeId, labelType);
  EXPECT_EQ(opLog.live, 2);

  cgram.Reset();  // the source and its label go; the copy keeps its own
  EXPECT_EQ(opLog.live, 1);
  EXPECT_EQ(processor().DataOf(copy.get())->attached().size(), 1u);
}

TEST_F(ObjectsTest, PeakRecordsAreByteExactAndNumberedFromOne) {
  const PeakRecord r = host::ChromatogramPeak(1.23456, 7.5, 8.25);
  EXPECT_EQ(PeakPosition(r), 74074);  // 1.23456 min = 74073.6 ms, rounded
  EXPECT_EQ(PeakArea(r), 7.5);
  EXPECT_EQ(PeakAbundance(r), 8.25);
  double area = 0;
  // Copied out bytewise because offset 21 is not aligned for a double. This pins the position of
  // the area in the record, which the accessor alone would not show.
  std::memcpy(&area, r.bytes + 21, sizeof area);
  EXPECT_EQ(area, 7.5);
  EXPECT_EQ(PeakPosition(host::SpectrumPeak(100.03, 1)), 2001);  // twentieths, rounded

  host::ObjectRef ms = Spectrum({{100, 5}});
  const host::DataContent* data = processor().DataOf(ms.get());
  PeakRecord out{};
  // With one peak only number 1 is valid, so 0 and 2 are the nearest wrong numbers on either side.
  EXPECT_EQ(data->GetPeak(0, &out), host::kBadArgument);
  EXPECT_EQ(data->GetPeak(2, &out), host::kBadArgument);
  EXPECT_EQ(data->GetPeak(1, &out), kOk);
  // Spectrum positions count twentieths: 100 * 20 = 2000.
  EXPECT_EQ(PeakPosition(out), 2000);
  EXPECT_EQ(processor().DataOf(Number(1).get()), nullptr);
}

TEST_F(ObjectsTest, SetDescriptionThroughTheDataObject) {
  host::ObjectRef cgram = Chromatogram({}, "old");
  // The text is set through the object record, as a plug-in would do it, and read back from the
  // host's side.
  auto* ref = static_cast<DataObjectRef*>(cgram.get());
  ref->data->SetDescription("new text");
  EXPECT_EQ(processor().DataOf(cgram.get())->description(), "new text");
  EXPECT_EQ(ref->data->GetPeakCount(), 0);
}

}  // namespace

namespace {

using ReferencesTest = quillet::test::HostTest;

TEST_F(ReferencesTest, APluginCannotReleaseWhatAVariableHolds) {
  ASSERT_EQ(processor().SetObjectVariable("a", Array({1, 2})), hostapi::kOk);
  hostapi::OBJ_BASECLASS* held = ObjectVar("a");
  // The variable still counts on its reference, so the release is refused, and the array keeps
  // both its place and its contents.
  EXPECT_EQ(processor().ObjectOperation(held, hostapi::kOpRelease, 0, 0), host::kUnsupportedOperation);
  EXPECT_EQ(processor().LiveObjects(), 1u);
  EXPECT_EQ(host::AsArray(ObjectVar("a"))->count, 2u);
}

TEST_F(ReferencesTest, AnArgumentPassedOnGetsAReferenceOfItsOwn) {
  host::ObjectRef argument = Number(4);
  // A plug-in assigning (or attaching) an argument it was only lent.
  EXPECT_NE(processor().AssignVariableObject("kept", argument.get()), 0);
  host::ObjectRef cgram = Chromatogram({});
  ASSERT_EQ(processor().ObjectOperation(cgram.get(), hostapi::kOpAttach, reinterpret_cast<std::intptr_t>(argument.get()),
                                        0),
            hostapi::kOk);
  // Drops the test's own reference. The variable and the chromatogram must each hold one by now,
  // or the number would be gone here.
  argument.Reset();
  ASSERT_NE(ObjectVar("kept"), nullptr);
  EXPECT_EQ(host::AsNumber(ObjectVar("kept"))->value, 4.0);
  EXPECT_EQ(Attached(cgram).size(), 1u);
  cgram.Reset();
  // The last reference: the one held by the chromatogram went with it a line earlier.
  EXPECT_TRUE(processor().EraseVariable("kept"));
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

TEST_F(ReferencesTest, HostSideAttachPassesItsReferenceOn) {
  host::ObjectRef cgram = Chromatogram({});
  // The temporary hands over its only reference. An extra one taken here would leave the number
  // live after the chromatogram is reset.
  ASSERT_EQ(processor().Attach(cgram.get(), Number(1)), hostapi::kOk);
  EXPECT_EQ(processor().LiveObjects(), 2u);
  cgram.Reset();
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

}  // namespace

namespace {

TEST_F(ObjectsTest, ALabelTheHostKeepsInAVariableGoesWhenItsTypeIsDropped) {
  // Handed to the host straight from the plug-in, never seen by the table.
  ASSERT_EQ(processor().SetObjectVariable("lab", host::ObjectRef::Adopt(processor(), NewLabel(labelType))),
            kOk);
  // A name ending in $ does not take a number object, and the refusal must not leave an empty
  // variable of that name behind.
  EXPECT_EQ(processor().SetObjectVariable("x$", Number(1)), host::kWrongVariableKind);
  EXPECT_EQ(processor().FindVariable("x$"), nullptr);
  // Dropping the client takes its type away, so labels have to be destroyed while their operator
  // can still be called, even those that only a variable holds.
  processor().DropClient(&owner);
  EXPECT_EQ(opLog.live, 0);
  EXPECT_EQ(ObjectVar("lab"), nullptr);
  EXPECT_TRUE(processor().ObjectTypes().empty());
}

}  // namespace
