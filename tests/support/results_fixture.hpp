#pragma once
// Driving the result commands through the loaded plug-in, and reading a
// chromatogram's whole store back through them, so that a test can compare
// everything stored before and after a command.
#include <array>
#include <ostream>
#include <vector>

#include "quillet_fixture.hpp"

namespace quillet::test {

struct StoredResult {
  double retentionTime = 0;
  double abundance = 0;
  std::vector<std::array<double, 4>> mw;   // molecular weight, low charge, high charge, abundance
  std::vector<std::array<double, 2>> ion;  // mass, abundance
  bool operator==(const StoredResult&) const = default;
};
using StoreDump = std::vector<StoredResult>;

inline std::ostream& operator<<(std::ostream& os, const StoredResult& r) {
  os << "{rt " << r.retentionTime << ", ab " << r.abundance << ", mw [";
  for (const auto& m : r.mw) os << "(" << m[0] << " " << m[1] << "-" << m[2] << " " << m[3] << ")";
  os << "], ion [";
  for (const auto& i : r.ion) os << "(" << i[0] << " " << i[1] << ")";
  return os << "]}";
}

class ResultsTest : public PluginTest {
 protected:
  hostapi::Status AddResult(const host::ObjectRef& cg, double rt, double abundance) {
    return Call("ADDRETRESULT", {cg, rt, abundance});
  }
  hostapi::Status AddMw(const host::ObjectRef& cg, double rt, double mw, double c1, double c2, double abundance) {
    return Call("ADDMWITEM", {cg, rt, mw, c1, c2, abundance});
  }
  hostapi::Status AddIon(const host::ObjectRef& cg, double rt, double mass, double abundance) {
    return Call("ADDIONITEM", {cg, rt, mass, abundance});
  }
  double Count(const host::ObjectRef& cg) {
    const MethodResult r = CallMethod("NUMRETRESULTS", cg);
    EXPECT_EQ(r.status, hostapi::kOk);
    return r.number().value_or(-1);
  }

  // Every result in walk order with all its items, read with GETRETRESULT,
  // GETMWITEM and GETIONITEM.
  StoreDump Dump(const host::ObjectRef& cg) {
    StoreDump dump;
    const double n = Count(cg);
    for (int i = 1; i <= static_cast<int>(n); ++i) {
      EXPECT_EQ(Call("GETRETRESULT", {cg, i, Var("d_rt"), Var("d_ab"), Var("d_mw"), Var("d_ion")}), hostapi::kOk);
      EXPECT_EQ(LastRaisedId(), hostapi::kOk) << LastRaisedText();
      StoredResult r;
      r.retentionTime = NumberVar("d_rt").value_or(-1);
      r.abundance = NumberVar("d_ab").value_or(-1);
      const int mwCount = static_cast<int>(NumberVar("d_mw").value_or(0));
      const int ionCount = static_cast<int>(NumberVar("d_ion").value_or(0));
      for (int k = 1; k <= mwCount; ++k) {
        const std::vector<double> a = CallMethod("GETMWITEM", cg, {r.retentionTime, k}).array();
        EXPECT_EQ(a.size(), 4u);
        if (a.size() == 4) r.mw.push_back({a[0], a[1], a[2], a[3]});
      }
      for (int k = 1; k <= ionCount; ++k) {
        const std::vector<double> a = CallMethod("GETIONITEM", cg, {r.retentionTime, k}).array();
        EXPECT_EQ(a.size(), 2u);
        if (a.size() == 2) r.ion.push_back({a[0], a[1]});
      }
      dump.push_back(r);
    }
    return dump;
  }

  // The label attached to `cg` (objects not of the label type are skipped).
  hostapi::OBJ_BASECLASS* LabelOf(const host::ObjectRef& cg) {
    for (hostapi::OBJ_BASECLASS* o : Attached(cg))
      if (processor().KindOf(o) == host::ObjectKind::PluginObject) return o;
    return nullptr;
  }
};

}  // namespace quillet::test
