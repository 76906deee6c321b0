#include "sweep_rows.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "drawing_fixture.hpp"
#include "hostapi/operators.hpp"
#include "platform/dialog_front_ends.hpp"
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

// Runs `command` with OK (or Cancel) pressed as soon as its dialog opens.
hostapi::Status Pressing(platform::ImmediateFrontEnd::Press press, const std::function<hostapi::Status()>& command) {
  std::ostringstream notes;
  platform::ImmediateFrontEnd frontEnd(press, notes);
  const platform::ScopedDialogFrontEnd answering(&frontEnd);
  return command();
}

// Runs `command` with its dialog answered by the script `lines`.
hostapi::Status Playing(const char* lines, const std::function<hostapi::Status()>& command) {
  std::string error;
  const std::unique_ptr<platform::ScriptedFrontEnd> script = platform::ScriptedFrontEnd::FromText("sweep.ui", lines, &error);
  EXPECT_NE(script, nullptr) << error;
  if (script == nullptr) return 0xFFFF;
  const platform::ScopedDialogFrontEnd answering(script.get());
  return command();
}

// The option commands with their dialogs shown (the dialog flag 1), on
// values other than the defaults.
hostapi::Status RunOptionsWithDialog(SweepTest& t) {
  return t.Call("LCMSSetRunOptions", {1, 5, 0, 1, 1, 1, 0, 30, 1, 1, 1, "run.svx", 0});
}
hostapi::Status PkAlignWithDialog(SweepTest& t) {
  return t.Call("LCMSSetPkAlign", {0.5, 0.6, 0.3, 1.0, 1.2, 0.4, 1});
}
hostapi::Status RptOptionsWithDialog(SweepTest& t) {
  const host::ObjectRef options = t.Array({1, 1, 0, 1, 0, 0, 12.5, 2});
  return t.Call("LCMSSetRptOptions", {1, options, 1});
}

// What a user does in each dialog before OK: a check box, a box retyped,
// and for the peak alignment a refused OK with its message box first.
constexpr const char* kRunOptionsAnswer = "dialog 104\nclick 480\ntype 510 \"35\"\nfocus 440\npress OK\n";
constexpr const char* kPkAlignAnswer =
    "dialog 101\ntype 640 \"\"\npress OK\nmessage OK\ntype 640 \"2.5\"\ntype 600 \"1.5\"\nenter\n";
constexpr const char* kRptOptionsAnswer = "dialog 102\nclick 700\ntype 800 \"45\"\nfocus 830\npress OK\n";

using Press = platform::ImmediateFrontEnd::Press;

// Filtered raw data on and Run Sorvex off, as the command leaves them, so
// the dialog's OK changes both with the file.
hostapi::Status RunOptionsForSorvex(SweepTest& t) {
  return t.Call("LCMSSetRunOptions", {1, 5, 0, 1, 1, 1, 0, 30, 1, 1, 0, "s.svx", 1});
}

// Sorvex set up beside the world's folder (the same for every world of a
// test, and not among the files a run is checked not to change), the
// application's INI found there, and an existing data set whose name is
// longer than a short text keeps in place, so that storing it takes memory.
std::string SorvexFolder(const World& w) { return (w.folder.parent_path() / "sorvex").string() + "/"; }

hostapi::Status WithSorvex(SweepTest& t, World& w) {
  const std::string folder = SorvexFolder(w);
  std::filesystem::create_directories(folder);
  for (const char* name : {"sorvex.exe", "sorvex.mac", "a-sorvex-data-set-with-a-long-name.svx"})
    std::ofstream(folder + name) << "x";
  std::ofstream(folder + "QUILLETHOST.INI") << "[SORVEX]\r\nFILE=" << folder << "sorvex.exe\r\nMACROFILE=" << folder
                                              << "sorvex.mac\r\nPATH=" << folder << "\r\n";
  // A fresh instance: the options of the one before would keep the room a
  // longer file name took in an earlier run.
  t.ReloadUnconnected();
  if (hostapi::Status s = t.ConnectNow()) return s;
  return t.Processor().SetTextVariable("_EXEPATH$", folder);
}

// The user turns Run Sorvex on and types the long name before OK.
std::string LongSorvexAnswer(const World& w) {
  return "dialog 104\nclick 530\ntype 540 \"" + SorvexFolder(w) + "a-sorvex-data-set-with-a-long-name.svx\"\npress OK\n";
}

// Keeps only the status of a method call; the rest of the call's result is dropped before the
// action ends.
hostapi::Status Method(SweepTest& t, const char* name, const host::ObjectRef& self, std::initializer_list<Arg> args) {
  return t.CallMethod(name, self, args).status;
}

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
       return t.Call("GETRETRESULT", {w.cg, 2, t.Var("rt"), t.Var("ab"), t.Var("nmw"), t.Var("nion")});
     }},
    {"ClearRetResults", RowKind::Command, "CLEARRETRESULTS", WithResults,
     [](SweepTest& t, World& w) { return t.Call("CLEARRETRESULTS", {w.cg}); }},
    {"WriteResults", RowKind::Command, "LCMS_WRITERESULTS", WithResults,
     [](SweepTest& t, World& w) {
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
       const host::ObjectRef options = t.Array({1, 1, 0, 1, 0, 0, 12.5, 2});
       return t.Call("LCMSSetRptOptions", {1, options, 0});
     }},
    {"GetRptOptions", RowKind::Command, "LCMSGetRptOptions", nullptr,
     [](SweepTest& t, World&) { return t.Call("LCMSGetRptOptions", {t.Var("orientation"), t.Var("rpt")}); }},
    // The option commands with their dialogs shown: OK pressed at once, or
    // the dialog worked by a script before OK.
    {"SetRunOptionsDialogOk", RowKind::Command, "LCMSSetRunOptions", nullptr,
     [](SweepTest& t, World&) { return Pressing(Press::Ok, [&] { return RunOptionsWithDialog(t); }); }},
    {"SetRunOptionsDialogScript", RowKind::Command, "LCMSSetRunOptions", nullptr,
     [](SweepTest& t, World&) { return Playing(kRunOptionsAnswer, [&] { return RunOptionsWithDialog(t); }); }},
    {"SetPkAlignDialogOk", RowKind::Command, "LCMSSetPkAlign", nullptr,
     [](SweepTest& t, World&) { return Pressing(Press::Ok, [&] { return PkAlignWithDialog(t); }); }},
    {"SetPkAlignDialogScript", RowKind::Command, "LCMSSetPkAlign", nullptr,
     [](SweepTest& t, World&) { return Playing(kPkAlignAnswer, [&] { return PkAlignWithDialog(t); }); }},
    {"SetRptOptionsDialogOk", RowKind::Command, "LCMSSetRptOptions", nullptr,
     [](SweepTest& t, World&) { return Pressing(Press::Ok, [&] { return RptOptionsWithDialog(t); }); }},
    {"SetRptOptionsDialogScript", RowKind::Command, "LCMSSetRptOptions", nullptr,
     [](SweepTest& t, World&) { return Playing(kRptOptionsAnswer, [&] { return RptOptionsWithDialog(t); }); }},
    {"SetRunOptionsDialogLongSorvexFile", RowKind::Command, "LCMSSetRunOptions", WithSorvex,
     [](SweepTest& t, World& w) {
       return Playing(LongSorvexAnswer(w).c_str(), [&] { return RunOptionsForSorvex(t); });
     }},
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

// The same commands with the dialog closed by Cancel: what a dialog that
// cannot go on must leave.
const std::pair<const char*, SweepStep> kCancelledDialogs[] = {
    {"SetRunOptionsDialogOk",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return RunOptionsWithDialog(t); }); }},
    {"SetRunOptionsDialogScript",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return RunOptionsWithDialog(t); }); }},
    {"SetPkAlignDialogOk",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return PkAlignWithDialog(t); }); }},
    {"SetPkAlignDialogScript",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return PkAlignWithDialog(t); }); }},
    {"SetRptOptionsDialogOk",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return RptOptionsWithDialog(t); }); }},
    {"SetRptOptionsDialogScript",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return RptOptionsWithDialog(t); }); }},
    {"SetRunOptionsDialogLongSorvexFile",
     [](SweepTest& t, World&) { return Pressing(Press::Cancel, [&] { return RunOptionsForSorvex(t); }); }},
};

}  // namespace

// The rows hold std::function objects and are built at start-up, so this must not be called from
// another file's static initialiser, which could run before them.
std::span<const SweepRow> SweepRows() { return kSweepRows; }

const SweepStep* CancelledDialog(const SweepRow& row) {
  for (const auto& [name, step] : kCancelledDialogs) {
    if (std::string_view(name) == row.name) return &step;
  }
  return nullptr;
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.name; }

}  // namespace quillet::test
