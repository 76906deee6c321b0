/*
 * Builds small chromatogram states and runs one plug-in operation on each, handing back that
 * operation's status. The setup helpers fill the World before the fault counters are reset, so the
 * host calls they make are neither counted nor failed; what the actions do is. Control goes from a
 * sweep through SweepRows() to a row's setup, then to its action, on the same World. An action
 * runs once to count its calls and once more for each call failed, so it has to make the same
 * calls every time it starts from the same state.
 */
#include "sweep_rows.hpp"

#include <cstdint>

#include "drawing_fixture.hpp"
#include "hostapi/operators.hpp"
#include "platform/gdi.hpp"
#include "platform/ole_strings.hpp"

namespace quillet::test {
namespace {

// Two results, at 1 and 2 minutes, with items in both lists.
hostapi::Status WithResults(SweepTest& t, World& w) {
  // The results go in first because an item needs a result at its time to join: ADDMWITEM reports
  // 11012 when it finds none. A status other than 0 ends the setup at once and reaches the sweep's
  // check. The times are added in descending order, 2.0 with value 20 and then 1.0 with value 10.
  for (double rt : {2.0, 1.0})
    if (hostapi::Status s = t.AddResult(w.cg, rt, 10 * rt)) return s;
  // 600 and 400 leave a gap for AddMwItemMiddle, which adds 500 between them.
  for (double mw : {600.0, 400.0})
    if (hostapi::Status s = t.AddMw(w.cg, 1.0, mw, 1, 2, 10)) return s;
  // AddIonItemMiddle relies on the same kind of gap, adding 300 between 200 and 400.
  for (double mass : {400.0, 200.0})
    if (hostapi::Status s = t.AddIon(w.cg, 1.0, mass, 10)) return s;
  // The result at 2 minutes gets one item in each list against two at 1 minute, so the two results
  // differ in their counts.
  if (hostapi::Status s = t.AddMw(w.cg, 2.0, 800, 3, 4, 1)) return s;
  return t.AddIon(w.cg, 2.0, 90, 1);
}

// One result at 1 minute and no items.
hostapi::Status BareResult(SweepTest& t, World& w) { return t.AddResult(w.cg, 1.0, 5); }

// Unloads the connected state so that the action's ConnectNow() makes the look-ups and
// registrations itself. The World is not used. The host operation sweep reloads and connects again
// after a ServerMessage row, because the rows that follow need the commands registered.
hostapi::Status Fresh(SweepTest& t, World&) {
  t.ReloadUnconnected();
  return hostapi::kOk;
}

// The copy is released when this function returns, still inside the action, so the state taken
// afterwards does not include it.
hostapi::Status CopyChromatogram(SweepTest& t, World& w) {
  host::ObjectRef copy;
  return t.Processor().CopyObject(w.cg.get(), &copy);  // the copy goes with `copy`
}

// The operator gets the address of `name` as an integer and writes the string there; the caller
// then owns it. Starting from null separates "nothing written" from a string to free, and the
// string is freed whatever the status, so a failed run leaves none behind.
hostapi::Status DisplayName(SweepTest& t, World& w) {
  BSTR name = nullptr;
  const hostapi::Status status =
      t.Processor().CallOperator(t.LabelOf(w.cg), hostapi::kOperatorDisplayName, reinterpret_cast<std::intptr_t>(&name), 0);
  if (name != nullptr) SysFreeString(name);
  return status;
}

// The host's redraw of the plot: the label's draw operator on a recording
// device context.
hostapi::Status DrawLabels(SweepTest& t, World& w) {
  // `dc` has to outlive the DrawObject call, since the request is built on the handle it holds.
  ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
  const hostapi::LabelDrawRequest request = ScreenRequest(dc.get());
  // In the form of the interface revision the plug-in is built for.
  return t.Processor().DrawObject(t.LabelOf(w.cg), request);
}

// Keeps only the status of a method call; the rest of the call's result is dropped before the
// action ends.
hostapi::Status Method(SweepTest& t, const char* name, const host::ObjectRef& self, std::initializer_list<Arg> args) {
  return t.CallMethod(name, self, args).status;
}

// A row's name is also its key in the host operation sweep's Documented() table, so renaming a row
// means changing its entries there. Names must be unique: two rows sharing one would have their
// outcomes joined into a single string. A row making 3 calls of an operation runs 4 times for it,
// once to count and once per failed call.
const SweepRow kSweepRows[] = {
    // Server messages: create-client and create-instance on a fresh load.
    {"Connect", RowKind::ServerMessage, "OOCPSRV 2 and 3", Fresh, [](SweepTest& t, World&) { return t.ConnectNow(); }},
    // Commands.
    {"GetPeakVal", RowKind::Command, "GETPEAKVAL", nullptr,
     [](SweepTest& t, World& w) { return t.Call("GETPEAKVAL", {w.ms, 2, t.Var("mz"), t.Var("ab")}); }},
    {"AddRetResultFirst", RowKind::Command, "ADDRETRESULT", nullptr,
     [](SweepTest& t, World& w) { return t.AddResult(w.cg, 1.5, 12); }},
    {"AddRetResultNewKey", RowKind::Command, "ADDRETRESULT", WithResults,
     [](SweepTest& t, World& w) { return t.AddResult(w.cg, 3.0, 1); }},
    {"AddRetResultReplace", RowKind::Command, "ADDRETRESULT", WithResults,
     [](SweepTest& t, World& w) { return t.AddResult(w.cg, 1.0, 99); }},
    {"AddMwItemFirst", RowKind::Command, "ADDMWITEM", BareResult,
     [](SweepTest& t, World& w) { return t.AddMw(w.cg, 1.0, 500, 1, 1, 3); }},
    {"AddMwItemMiddle", RowKind::Command, "ADDMWITEM", WithResults,
     [](SweepTest& t, World& w) { return t.AddMw(w.cg, 1.0, 500, 1, 1, 3); }},
    {"AddIonItemFirst", RowKind::Command, "ADDIONITEM", BareResult,
     [](SweepTest& t, World& w) { return t.AddIon(w.cg, 1.0, 300, 3); }},
    {"AddIonItemMiddle", RowKind::Command, "ADDIONITEM", WithResults,
     [](SweepTest& t, World& w) { return t.AddIon(w.cg, 1.0, 300, 3); }},
    {"GetRetResult", RowKind::Command, "GETRETRESULT", WithResults,
     [](SweepTest& t, World& w) {
       // The four variables account for the four numeric writes Documented() expects to fail in
       // turn.
       return t.Call("GETRETRESULT", {w.cg, 2, t.Var("rt"), t.Var("ab"), t.Var("nmw"), t.Var("nion")});
     }},
    {"ClearRetResults", RowKind::Command, "CLEARRETRESULTS", WithResults,
     [](SweepTest& t, World& w) { return t.Call("CLEARRETRESULTS", {w.cg}); }},
    {"WriteResults", RowKind::Command, "LCMS_WRITERESULTS", WithResults,
     [](SweepTest& t, World& w) {
       // string() returns its text by value and the string_view only points at it, so this local
       // keeps the characters alive until the command returns.
       const std::string file = w.resultsFile.string();
       return t.Call("LCMS_WRITERESULTS", {std::string_view(file), w.cg, w.lc, w.lc, 0.2, 0});
     }},
    {"Description", RowKind::Command, "LCMSDescription", nullptr,
     [](SweepTest& t, World& w) { return t.Call("LCMSDescription", {w.cg, "QC-03"}); }},
    {"Help", RowKind::Command, "LCMSHelp", nullptr, [](SweepTest& t, World&) { return t.Call("LCMSHelp", {}); }},
    // The option commands, without their dialogs (the dialog flag 0).
    {"SetRunOptions", RowKind::Command, "LCMSSetRunOptions", nullptr,
     [](SweepTest& t, World&) {
       return t.Call("LCMSSetRunOptions", {1, 5, 0, 1, 1, 1, 0, 30, 0, 1, 1, "run.svx", 0});
     }},
    {"GetRunOptions", RowKind::Command, "LCMSGetRunOptions", nullptr,
     [](SweepTest& t, World&) {
       // Eleven of these variables take numeric writes and r11$ the single string write, matching
       // the 11 and 1 outcomes documented for this row.
       return t.Call("LCMSGetRunOptions", {t.Var("r1"), t.Var("r2"), t.Var("r3"), t.Var("r4"), t.Var("r5"),
                                           t.Var("r6"), t.Var("r7"), t.Var("r8"), t.Var("r9"), t.Var("r10"),
                                           t.Var("r11$"), t.Var("r12")});
     }},
    {"SetPkAlign", RowKind::Command, "LCMSSetPkAlign", nullptr,
     [](SweepTest& t, World&) { return t.Call("LCMSSetPkAlign", {0.5, 0.6, 0.3, 1.0, 1.2, 0.4, 0}); }},
    {"GetPkAlign", RowKind::Command, "LCMSGetPkAlign", nullptr,
     [](SweepTest& t, World&) {
       return t.Call("LCMSGetPkAlign",
                     {t.Var("a1"), t.Var("a2"), t.Var("a3"), t.Var("a4"), t.Var("a5"), t.Var("a6")});
     }},
    {"SetRptOptions", RowKind::Command, "LCMSSetRptOptions", nullptr,
     [](SweepTest& t, World&) {
       // Made in the action, after the counters are reset, so any watched call made while building
       // the array would count as this row's own.
       const host::ObjectRef options = t.Array({1, 1, 0, 1, 0, 0, 12.5, 2});
       return t.Call("LCMSSetRptOptions", {1, options, 0});
     }},
    {"GetRptOptions", RowKind::Command, "LCMSGetRptOptions", nullptr,
     [](SweepTest& t, World&) { return t.Call("LCMSGetRptOptions", {t.Var("orientation"), t.Var("rpt")}); }},
    // Methods.
    {"MsGetNumPeaks", RowKind::Method, "MS.GETNUMPEAKS", nullptr,
     [](SweepTest& t, World& w) { return Method(t, "GETNUMPEAKS", w.ms, {}); }},
    {"CgramGetNumPeaks", RowKind::Method, "CGRAM.GETNUMPEAKS", nullptr,
     [](SweepTest& t, World& w) { return Method(t, "GETNUMPEAKS", w.cg, {}); }},
    {"NumRetResults", RowKind::Method, "CGRAM.NUMRETRESULTS", WithResults,
     [](SweepTest& t, World& w) { return Method(t, "NUMRETRESULTS", w.cg, {}); }},
    {"GetMwItem", RowKind::Method, "CGRAM.GETMWITEM", WithResults,
     [](SweepTest& t, World& w) { return Method(t, "GETMWITEM", w.cg, {1.0, 2}); }},
    {"GetIonItem", RowKind::Method, "CGRAM.GETIONITEM", WithResults,
     [](SweepTest& t, World& w) { return Method(t, "GETIONITEM", w.cg, {1.0, 2}); }},
    {"GetClosestPeak", RowKind::Method, "CGRAM.GETCLOSESTPEAK", nullptr,
     [](SweepTest& t, World& w) { return Method(t, "GETCLOSESTPEAK", w.cg, {2.2}); }},
    // The label's operators, as the host calls them.
    {"LabelCopy", RowKind::LabelOperator, "GCLAB copy (COPYOBJ)", WithResults, CopyChromatogram},
    {"LabelDisplayName", RowKind::LabelOperator, "GCLAB display name", BareResult, DisplayName},
    {"LabelDraw", RowKind::LabelOperator, "GCLAB draw", WithResults, DrawLabels},
};

}  // namespace

// The rows hold std::function objects and are built at start-up, so this must not be called from
// another file's static initialiser, which could run before them.
std::span<const SweepRow> SweepRows() { return kSweepRows; }

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.name; }

}  // namespace quillet::test
