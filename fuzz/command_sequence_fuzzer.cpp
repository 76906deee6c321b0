// Random sequences of the result commands, with random arguments, through
// the loaded plug-in as the host calls it, checked after every command
// against a small model of the results: one result per retention time,
// MW items in descending weight (then abundance) without repeats, ions in
// descending mass without repeats, CLEARRETRESULTS forgetting everything.
// Each input is a fresh chromatogram; three bytes make one command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "host/plugin.hpp"
#include "host/processor.hpp"

namespace {

struct MwItem {
  double mw;
  int low, high, abundance;
};
struct IonItem {
  double mass;
  int abundance;
};
// Both vectors are kept in the order the plug-in should report, so index k here is item number k +
// 1 there.
struct Result {
  double rt = 0;
  int abundance = 0;
  std::vector<MwItem> mw;
  std::vector<IonItem> ion;
};
using Model = std::map<int, Result>;  // by result key: retention time x 100

// Opens the plug-in on the first call and shares that one session between inputs. The pointer is
// never deleted, so no destructor runs at exit.
host::Session& Session() {
  static host::Session* session = [] {
    auto* s = new host::Session;
    if (s->Open(QUILLET_PLUGIN_PATH) != hostapi::kOk) std::abort();
    return s;
  }();
  return *session;
}

// Turns C++ values into host objects for one call. Number and Var hand out raw pointers whose
// owners sit in kept_, so they stay valid until Command or Array has made its call and empties the
// list. Pointers from before that must not be used again.
class Caller {
 public:
  explicit Caller(host::CommandProcessor& cp) : cp_(cp) {}
  hostapi::OBJ_BASECLASS* Number(double v) { return Keep(cp_.MakeNumber(v)); }
  hostapi::OBJ_BASECLASS* Var(const char* name) { return Keep(cp_.MakeVarName(name)); }
  hostapi::Status Command(const char* name, std::vector<hostapi::OBJ_BASECLASS*> args) {
    const hostapi::Status status = cp_.CallCommand(name, args);
    kept_.clear();
    return status;
  }
  // The elements belong to the result object, so they are copied out before its reference ends
  // with this function.
  std::vector<double> Array(const char* method, hostapi::OBJ_BASECLASS* self, std::vector<hostapi::OBJ_BASECLASS*> args) {
    host::ObjectRef result;
    if (cp_.CallMethod(method, self, args, &result) != hostapi::kOk) std::abort();
    kept_.clear();
    const hostapi::ArrayObject* array = host::AsArray(result.get());
    if (array == nullptr) std::abort();
    const auto* e = static_cast<const double*>(array->elements);
    return std::vector<double>(e, e + array->count);
  }
  double NumberOf(const char* method, hostapi::OBJ_BASECLASS* self) {
    host::ObjectRef result;
    if (cp_.CallMethod(method, self, {}, &result) != hostapi::kOk) std::abort();
    const hostapi::NumberObject* n = host::AsNumber(result.get());
    if (n == nullptr) std::abort();
    return n->value;
  }

 private:
  hostapi::OBJ_BASECLASS* Keep(host::ObjectRef ref) {
    kept_.push_back(std::move(ref));
    return kept_.back().get();
  }
  host::CommandProcessor& cp_;
  std::vector<host::ObjectRef> kept_;
};

// Finds the slot by weight, then abundance, both descending. With 600/2 and 600/0 in the list
// (weight/abundance), 600/1 goes between them.
void InsertMw(std::vector<MwItem>& list, const MwItem& item) {
  std::size_t j = 0;
  while (j < list.size() && list[j].mw > item.mw) ++j;
  while (j < list.size() && list[j].mw == item.mw && list[j].abundance > item.abundance) ++j;
  // low and high take no part in the comparison: an item that differs only there is dropped and
  // the first one stays.
  if (j < list.size() && list[j].mw == item.mw && list[j].abundance == item.abundance) return;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), item);
}

void InsertIon(std::vector<IonItem>& list, const IonItem& item) {
  std::size_t j = 0;
  while (j < list.size() && list[j].mass > item.mass) ++j;
  // Mass alone decides a repeat, so a second ion of equal mass is dropped even if its abundance
  // differs.
  if (j < list.size() && list[j].mass == item.mass) return;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), item);
}

// Reads everything back through the plug-in and aborts on the first difference. The map runs in
// ascending key order, so result n must be the n-th smallest retention time. Exact comparison
// works because the multiples of 0.25, 50.5 and 100 used here have no rounding error in a double.
void Check(Caller& call, host::CommandProcessor& cp, hostapi::OBJ_BASECLASS* cg, const Model& model) {
  if (call.NumberOf("NUMRETRESULTS", cg) != static_cast<double>(model.size())) std::abort();
  int n = 0;
  for (const auto& [key, r] : model) {
    ++n;
    call.Command("GETRETRESULT", {cg, call.Number(n), call.Var("f_rt"), call.Var("f_ab"), call.Var("f_mw"),
                                  call.Var("f_ion")});
    if (cp.NumberVariable("f_rt") != r.rt || cp.NumberVariable("f_ab") != r.abundance) std::abort();
    if (cp.NumberVariable("f_mw") != static_cast<double>(r.mw.size())) std::abort();
    if (cp.NumberVariable("f_ion") != static_cast<double>(r.ion.size())) std::abort();
    for (std::size_t k = 0; k < r.mw.size(); ++k) {
      const std::vector<double> a = call.Array("GETMWITEM", cg, {call.Number(r.rt), call.Number(double(k + 1))});
      const MwItem& m = r.mw[k];
      // Comparing whole vectors also catches an array of the wrong length.
      if (a != std::vector<double>{m.mw, double(m.low), double(m.high), double(m.abundance)}) std::abort();
    }
    for (std::size_t k = 0; k < r.ion.size(); ++k) {
      const std::vector<double> a = call.Array("GETIONITEM", cg, {call.Number(r.rt), call.Number(double(k + 1))});
      if (a != std::vector<double>{r.ion[k].mass, double(r.ion[k].abundance)}) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::CommandProcessor& cp = Session().processor();
  host::ObjectRef chromatogram = cp.MakeChromatogram(host::DataSet{});
  hostapi::OBJ_BASECLASS* cg = chromatogram.get();
  Caller call(cp);
  Model model;
  constexpr std::size_t kMostCommands = 64;
  // One or two bytes left at the end are ignored, and input past 192 bytes is not read.
  for (std::size_t i = 0; i + 3 <= size && i / 3 < kMostCommands; i += 3) {
    const int op = data[i] % 4;
    // Just twelve retention times, 0.25 to 3.00, so commands often meet a result that already
    // exists. Index 3 gives rt 1.0 and key 100.
    const int index = data[i + 1] % 12;
    const double rt = 0.25 * (index + 1);  // whole hundredths: one key each
    const int key = 25 * (index + 1);
    const std::uint8_t p = data[i + 2];
    const bool present = model.count(key) != 0;
    hostapi::Status status = 0;
    switch (op) {
      case 0: {
        status = call.Command("ADDRETRESULT", {cg, call.Number(rt), call.Number(p)});
        if (status != 0) std::abort();
        // Adding at a retention time already in use replaces the result, and its MW items and ions
        // go with it.
        model[key] = Result{rt, p, {}, {}};
        break;
      }
      case 1: {
        // p = 16 gives weight 200, low 2, high 0, abundance 1. The pair can thus arrive reversed.
        const MwItem item{100.0 * (p % 7), (p >> 3) % 3, (p >> 5) % 4, (p >> 4) % 3};
        const int c1 = item.low, c2 = item.high;
        status = call.Command("ADDMWITEM", {cg, call.Number(rt), call.Number(item.mw), call.Number(c1),
                                            call.Number(c2), call.Number(item.abundance)});
        // Without a result at this retention time the command must return 11012, and the model
        // stays unchanged.
        if (status != (present ? 0 : 11012)) std::abort();
        // The model stores the pair in ascending order, so 2, 0 is expected back as 0, 2.
        if (present) InsertMw(model[key].mw, MwItem{item.mw, std::min(c1, c2), std::max(c1, c2), item.abundance});
        break;
      }
      case 2: {
        // Each byte gives a different pair: p = 100 is mass 50.5 with abundance 11.
        const IonItem item{50.5 * (p % 9), p / 9};
        status = call.Command("ADDIONITEM", {cg, call.Number(rt), call.Number(item.mass), call.Number(item.abundance)});
        if (status != (present ? 0 : 11012)) std::abort();
        if (present) InsertIon(model[key].ion, item);
        break;
      }
      default:
        // continue moves on to the next three bytes and skips Check, as nothing has changed.
        if (p % 8 != 0) continue;  // clearing is rare, so that results build up
        status = call.Command("CLEARRETRESULTS", {cg});
        if (status != 0) std::abort();
        model.clear();
        break;
    }
    Check(call, cp, cg, model);
  }
  // The session outlives this input, so results are cleared while the chromatogram is still held,
  // and the next input starts with none.
  call.Command("CLEARRETRESULTS", {cg});
  return 0;
}
