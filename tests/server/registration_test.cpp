// What the create-instance message registers, with which signatures, and
// where a refused registration ends the sequence.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/status.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

using Registration = PluginUnderTest;

constexpr std::uint8_t kMs = host::kMsTypeId;
constexpr std::uint8_t kCgram = host::kCgramTypeId;

std::uint32_t Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return static_cast<std::uint32_t>(b0) | static_cast<std::uint32_t>(b1) << 8 |
         static_cast<std::uint32_t>(b2) << 16 | static_cast<std::uint32_t>(b3) << 24;
}

constexpr std::uint8_t N = hostapi::kParamNumber;
constexpr std::uint8_t S = hostapi::kParamString;
constexpr std::uint8_t V = hostapi::kParamVarName;
constexpr std::uint8_t kArrayType = host::kArrayTypeId;

enum class Kind { ObjectType, Method, Packed, Array };

// One registration: for a method `codes` are its own parameters after the
// owning type; a packed command's word is given byte by byte.
struct Row {
  Kind kind;
  std::string name;
  std::uint8_t ownerType;  // methods only
  std::vector<std::uint8_t> codes;
  std::uint32_t packed;  // packed commands only
  std::string handler;

  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << row.name << " (" << static_cast<int>(row.kind) << ", owner " << int{row.ownerType} << ", codes";
  for (const std::uint8_t c : row.codes) out << ' ' << int{c};
  return out << ", word " << row.packed << ", " << row.handler << ")";
}

// The whole sequence in registration order.
const std::vector<Row>& Sequence() {
  static const std::vector<Row> rows = {
      {Kind::ObjectType, "GCLAB", 0, {}, 0, "GCMSLabelObjOpCall"},
      {Kind::Method, "GETNUMPEAKS", kMs, {}, 0, "ms_GetNumPeaks"},
      {Kind::Method, "GETNUMPEAKS", kCgram, {}, 0, "chro_GetNumPeaks"},
      {Kind::Method, "NUMRETRESULTS", kCgram, {}, 0, "NumRetResults"},
      {Kind::Method, "GETMWITEM", kCgram, {N, N}, 0, "GetMWItem"},
      {Kind::Method, "GETIONITEM", kCgram, {N, N}, 0, "GetIonItem"},
      {Kind::Method, "GETCLOSESTPEAK", kCgram, {N}, 0, "GetClosestPeak"},
      {Kind::Packed, "GETPEAKVAL", 0, {kMs, N, V, V}, Bytes(kMs, 0, 254, 254), "GetPeakVal"},
      {Kind::Array, "ADDMWITEM", 0, {kCgram, N, N, N, N, N}, 0, "AddMWItem"},
      {Kind::Packed, "ADDIONITEM", 0, {kCgram, N, N, N}, Bytes(kCgram, 0, 0, 0), "AddIonItem"},
      {Kind::Packed, "ADDRETRESULT", 0, {kCgram, N, N}, Bytes(kCgram, 0, 0, 255), "AddRetResult"},
      {Kind::Array, "GETRETRESULT", 0, {kCgram, N, V, V, V, V}, 0, "GetRetResult"},
      {Kind::Packed, "CLEARRETRESULTS", 0, {kCgram}, Bytes(kCgram, 255, 0, 0), "ClearRetResults"},
      {Kind::Array, "LCMS_WRITERESULTS", 0, {S, kCgram, kCgram, kCgram, N, N}, 0, "LCMS_WriteResults"},
      {Kind::Packed, "LCMSDescription", 0, {kCgram, S}, Bytes(kCgram, 1, 255, 0), "LCMS_Description"},
      {Kind::Packed, "LCMSGetRptOptions", 0, {V, V}, Bytes(254, 254, 255, 0), "LCMS_GetRptOptions"},
      {Kind::Packed, "LCMSSetRptOptions", 0, {N, kArrayType, N}, Bytes(0, kArrayType, 0, 255), "LCMS_SetRptOptions"},
      {Kind::Array, "LCMSGetRunOptions", 0, std::vector<std::uint8_t>(12, V), 0, "LCMS_GetRunOptions"},
      {Kind::Array, "LCMSSetRunOptions", 0, {N, N, N, N, N, N, N, N, N, N, N, S, N}, 0, "LCMS_SetRunOptions"},
      {Kind::Array, "LCMSSetPkAlign", 0, std::vector<std::uint8_t>(7, N), 0, "LCMS_SetPkAlign"},
      {Kind::Array, "LCMSGetPkAlign", 0, std::vector<std::uint8_t>(6, V), 0, "LCMS_GetPkAlign"},
      {Kind::Packed, "LCMSHelp", 0, {}, 255u, "LCMS_Help"},
  };
  return rows;
}

// The host operation each kind of row goes through.
const char* OperationOf(Kind kind) {
  switch (kind) {
    case Kind::ObjectType:
      return "host.RegisterObjectType";
    case Kind::Method:
      return "host.RegisterTypeMethod";
    case Kind::Packed:
      return "host.RegisterPackedCommand";
    case Kind::Array:
      return "host.RegisterArrayCommand";
  }
  return "";
}

class WholeSequence : public Registration {
 protected:
  // The exported name behind a handler address, so that a row reads by name.
  std::string HandlerName(const void* address) const {
    for (const Row& row : Sequence())
      if (Export(row.handler.c_str()) == address) return row.handler;
    return "<not an export>";
  }

  // What the host now holds, in registration order (types, methods, commands),
  // each checked to be owned by the plug-in's client.
  std::vector<Row> Registered() const {
    std::vector<Row> rows;
    for (const host::ObjectTypeInfo& t : processor_->ObjectTypes()) {
      EXPECT_EQ(t.owner, plugin_->client()) << t.name;
      rows.push_back({Kind::ObjectType, t.name, 0, {}, 0, HandlerName(reinterpret_cast<void*>(t.entry))});
    }
    for (const host::MethodInfo& m : processor_->Methods()) {
      EXPECT_EQ(m.owner, plugin_->client()) << m.name;
      rows.push_back({Kind::Method, m.name, m.ownerType, m.params, 0, HandlerName(reinterpret_cast<void*>(m.handler))});
    }
    for (const host::CommandInfo& c : processor_->Commands()) {
      EXPECT_EQ(c.owner, plugin_->client()) << c.name;
      if (c.form == host::SignatureForm::Array) {
        EXPECT_EQ(c.helpText, "") << c.name;
      }
      const Kind kind = c.form == host::SignatureForm::Packed ? Kind::Packed : Kind::Array;
      rows.push_back({kind, c.name, 0, c.params, c.packedWord, HandlerName(reinterpret_cast<void*>(c.handler))});
    }
    return rows;
  }
};

TEST_F(WholeSequence, EveryRowHasItsNameKindHandlerAndSignature) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  EXPECT_EQ(Registered(), Sequence());
  EXPECT_EQ(processor().ObjectTypes().size(), 1u);
  EXPECT_EQ(processor().Methods().size(), 6u);
  EXPECT_EQ(processor().Commands().size(), 15u);
}

TEST_F(WholeSequence, ARefusalAtAnyRowLeavesExactlyTheRowsBeforeIt) {
  const std::vector<Row>& sequence = Sequence();
  for (std::size_t refused = 0; refused < sequence.size(); ++refused) {
    SCOPED_TRACE("refused row " + std::to_string(refused + 1) + " " + sequence[refused].name);
    // A fresh host and plug-in for each row.
    plugin_.reset();
    processor_ = std::make_unique<host::CommandProcessor>();
    plugin_ = std::make_unique<host::Plugin>(processor(), PluginPath());
    ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);

    // The refused call is the n-th of its operation.
    const Kind kind = sequence[refused].kind;
    unsigned long nth = 0;
    for (std::size_t i = 0; i <= refused; ++i) nth += sequence[i].kind == kind ? 1 : 0;
    platform::faults::Reset();
    platform::faults::FailNthCall(OperationOf(kind), nth);

    EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
    const std::vector<Row> before(sequence.begin(), sequence.begin() + static_cast<std::ptrdiff_t>(refused));
    EXPECT_EQ(Registered(), before);
    // Nothing after it was attempted.
    unsigned long calls = 0;
    for (const char* op : {"host.RegisterObjectType", "host.RegisterTypeMethod", "host.RegisterPackedCommand",
                           "host.RegisterArrayCommand"})
      calls += platform::faults::CallCount(op);
    EXPECT_EQ(calls, refused + 1);
  }
}

hostapi::Status Unrelated(hostapi::CCpClient*, hostapi::OBJ_BASECLASS** const) { return hostapi::kOk; }

TEST_F(Registration, AHostRefusalIsPassedOnUnchanged) {
  // Something else already took the last command's name: the host refuses it
  // with its own status, which the create-instance message hands back as is.
  hostapi::CCpClient other{};
  ASSERT_EQ(processor().RegisterPackedCommand("LCMSHelp", Unrelated, 255u, &other), hostapi::kOk);
  EXPECT_EQ(plugin_->Connect(), host::kDuplicateName);
  EXPECT_NE(processor().FindCommand("LCMSDescription"), nullptr);
  EXPECT_EQ(processor().FindCommand("LCMSHelp")->owner, &other);
}

}  // namespace
}  // namespace server_test
