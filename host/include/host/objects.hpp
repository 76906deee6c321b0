#pragma once
// The host's own macro objects. Each host object keeps the plug-in-visible
// record (hostapi::NumberObject, TextObject, ArrayObject, DataObjectRef) as a
// member, so the address handed to the plug-in is the record itself and the
// C++ object around it never moves while it lives.
//
// Ownership: every object lives in the command processor's object table and
// carries a reference count there. Whoever created or was handed an object
// holds one reference (host::ObjectRef holds one for host code); a variable
// that holds the object and a data object it is attached to each hold one.
// Attaching (operation 6) and assigning to a variable pass the caller's
// reference on; detaching (7) hands the reference back to the caller, who
// releases it (0). At zero the object is destroyed: a host object by the
// host, an object of a plug-in type through its operator entry, code 0. When
// the processor (or the plug-in that owns a type) goes away, every remaining
// object is destroyed the same way, so nothing outlives its owner.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/objects.hpp"
#include "hostapi/revision.hpp"

namespace host {

// Type ids the host gives its built-in object types; registered types get
// ids from kFirstRegisteredTypeId up (at most kLastRegisteredTypeId).
inline constexpr std::uint8_t kMsTypeId = 16;
inline constexpr std::uint8_t kCgramTypeId = 17;
inline constexpr std::uint8_t kArrayTypeId = 18;
// Arrays of texts are the host's own ("ARRAY$"): no plug-in declares them,
// and one is never handed to a plug-in, whose ARRAY holds numbers.
inline constexpr std::uint8_t kTextArrayTypeId = 19;
inline constexpr std::uint8_t kFirstRegisteredTypeId = 32;
inline constexpr std::uint8_t kLastRegisteredTypeId = 253;

enum class ObjectKind { Number, String, VarName, Array, TextArray, Spectrum, Chromatogram, PluginObject };

// The time/intensity trace a chromatogram may carry for its plot. Times in
// minutes; both vectors have the same length.
struct PlotTrace {
  std::vector<double> times;
  std::vector<double> intensities;
};

// The figures of an integrated peak that its record cannot hold, as the
// chromatogram's peak methods give them (docs/integration.md defines
// each); 0 where one could not be measured.
struct PeakFigures {
  double apexMinutes = 0;    // the apex, unrounded
  double top = 0;            // the trace's value at the apex: the baseline there and the height
  double widthMinutes = 0;   // full width at half height
  double tailing = 0;        // USP tailing factor at 5 % height
  double asymmetry = 0;      // b/a at 10 % height
  double signalToNoise = 0;  // 2H/h
  std::string type;          // "BB", "BV", "VB", "VV", or "T" for a skimmed rider
};

// Where an integrated peak lies on its chromatogram's trace, for its plot
// and its methods: its boundaries (minutes), the baseline under it, given
// by its intensity at each boundary, and its figures. A rider skimmed by
// an exponential has a curved baseline: `skimHeight` above the straight
// line at its start, falling with the time constant `skimTauMinutes`.
struct PeakExtent {
  double startMinutes = 0;
  double endMinutes = 0;
  double startBaseline = 0;
  double endBaseline = 0;
  double skimHeight = 0;
  double skimTauMinutes = 0;
  PeakFigures figures;

  double BaselineAt(double minutes) const {
    const bool curved = skimHeight != 0 && skimTauMinutes > 0;
    const double span = endMinutes - startMinutes;
    const auto skim = [&](double m) {
      return curved ? skimHeight * std::exp(-(m - startMinutes) / skimTauMinutes) : 0;
    };
    const double lineStart = startBaseline - skim(startMinutes), lineEnd = endBaseline - skim(endMinutes);
    const double share = span > 0 ? (minutes - startMinutes) / span : 0;
    return lineStart + share * (lineEnd - lineStart) + skim(minutes);
  }
};

// What the host keeps of a spectrum's peak beyond its record, which holds
// the position only in twentieths of the m/z unit: the exact position, and
// for a neutral mass found by deconvolution the charge states it was seen
// in (0 where none are known).
struct SpectrumPeakDetail {
  double position = 0;  // m/z, or the neutral mass in Da (SpectrumAxis::NeutralMass)
  int chargeLow = 0;
  int chargeHigh = 0;
};

// What a spectrum's positions are: m/z as measured, or neutral masses.
enum class SpectrumAxis { MassToCharge, NeutralMass };

// What a spectrum or chromatogram holds: its peaks in the host's peak order,
// its description and (chromatograms) an optional plot trace. A chromatogram
// whose peaks were integrated from its trace has one extent per peak. A
// spectrum made by the host (from a run, a table or a deconvolution) has
// one detail per peak, and a profile spectrum may keep its profile for its
// plot (`trace`, its times then m/z).
struct DataSet {
  std::vector<hostapi::PeakRecord> peaks;
  std::string description;
  std::optional<PlotTrace> trace;
  std::vector<PeakExtent> extents;
  std::vector<SpectrumPeakDetail> spectrumPeaks;
  SpectrumAxis axis = SpectrumAxis::MassToCharge;
  // The integrator's parameters a chromatogram was integrated with, in
  // SETINTEGRATION's order; empty for one whose peaks came from a table.
  std::vector<double> integratedWith;
};

// A chromatogram peak: retention time in minutes (stored rounded to the
// nearest whole millisecond), area and abundance, byte-exact in the record.
hostapi::PeakRecord ChromatogramPeak(double retentionMinutes, double area, double abundance);
// A spectrum peak: m/z (stored in twentieths, rounded), abundance and area.
hostapi::PeakRecord SpectrumPeak(double mz, double abundance, double area = 0.0);

// The data object behind a spectrum or chromatogram, as the plug-in reaches
// it through hostapi::CDataObject, plus what the host itself keeps.
// It serves both interface revisions: the operations are the same, only
// their places in the table differ.
class DataContent final : public hostapi::current::CDataObject, public hostapi::older::CDataObject {
 public:
  explicit DataContent(DataSet set) : set_(std::move(set)) {}

  // More than 65535 peaks read as 65535: the count is 16-bit.
  std::uint16_t GetPeakCount() const override;
  hostapi::Status GetPeak(std::uint16_t number, hostapi::PeakRecord* record) const override;
  // A null text clears the description.
  void SetDescription(const char* text) override;

  const DataSet& set() const { return set_; }
  DataSet& set() { return set_; }
  const std::string& description() const { return set_.description; }
  // Objects attached to this spectrum or chromatogram, in attach order. The
  // processor keeps one reference for each.
  const std::vector<hostapi::OBJ_BASECLASS*>& attached() const { return attached_; }

 private:
  friend class CommandProcessor;
  DataSet set_;
  std::vector<hostapi::OBJ_BASECLASS*> attached_;
};

// A host-made object (never one of a plug-in type).
class HostObject {
 public:
  virtual ~HostObject() = default;
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  virtual ObjectKind kind() const = 0;
  virtual hostapi::OBJ_BASECLASS* record() = 0;
  // An independent copy; a data object's copy has no attached objects (the
  // processor copies those).
  virtual std::unique_ptr<HostObject> Clone() const = 0;
  // Writes the plug-in-visible record in the form of `revision`; the record
  // stays at its address. Only texts and data objects differ.
  virtual void Lay(hostapi::Revision /*revision*/) {}

 protected:
  HostObject() = default;
};

class NumberValue final : public HostObject {
 public:
  explicit NumberValue(double value);
  ObjectKind kind() const override { return ObjectKind::Number; }
  hostapi::OBJ_BASECLASS* record() override { return &record_; }
  std::unique_ptr<HostObject> Clone() const override;
  double value() const { return record_.value; }

 private:
  hostapi::NumberObject record_{};
};

// A string (type 1) or a variable name (type 254). The current revision
// points at the text, the older one holds it inline in the object; the
// record's storage has room for either form, and its header byte tells the
// host which one it holds.
class TextValue final : public HostObject {
 public:
  TextValue(ObjectKind kind, std::string_view text);
  ObjectKind kind() const override { return kind_; }
  hostapi::OBJ_BASECLASS* record() override { return reinterpret_cast<hostapi::OBJ_BASECLASS*>(storage_.get()); }
  std::unique_ptr<HostObject> Clone() const override;
  void Lay(hostapi::Revision revision) override;
  std::string_view text() const { return text_; }

 private:
  ObjectKind kind_;
  std::string text_;
  std::unique_ptr<std::max_align_t[]> storage_;
};
// Header byte of a text record laid out in the older revision's form.
inline constexpr std::uint8_t kInlineTextHeader = 1;

// An ARRAY of 64-bit floats (element kind 8).
class ArrayValue final : public HostObject {
 public:
  explicit ArrayValue(std::span<const double> values);
  ObjectKind kind() const override { return ObjectKind::Array; }
  hostapi::OBJ_BASECLASS* record() override { return &record_; }
  std::unique_ptr<HostObject> Clone() const override;
  std::span<const double> values() const { return values_; }

 private:
  std::vector<double> values_;
  hostapi::ArrayObject record_{};
};

// The record of an array of texts: the header, and the texts, which only
// the host reads (TextsOf).
struct TextArrayRecord : hostapi::OBJ_BASECLASS {
  std::vector<std::string>* texts;
};

class TextArrayValue final : public HostObject {
 public:
  explicit TextArrayValue(std::vector<std::string> texts);
  ObjectKind kind() const override { return ObjectKind::TextArray; }
  hostapi::OBJ_BASECLASS* record() override { return &record_; }
  std::unique_ptr<HostObject> Clone() const override;

 private:
  std::vector<std::string> texts_;
  TextArrayRecord record_{};
};

// A spectrum ("MS") or chromatogram ("CGRAM").
class DataValue final : public HostObject {
 public:
  DataValue(ObjectKind kind, DataSet set);
  ObjectKind kind() const override { return kind_; }
  hostapi::OBJ_BASECLASS* record() override { return &record_; }
  std::unique_ptr<HostObject> Clone() const override;
  void Lay(hostapi::Revision revision) override;
  DataContent& content() { return content_; }
  const DataContent& content() const { return content_; }

 private:
  ObjectKind kind_;
  DataContent content_;
  hostapi::DataObjectRef record_{};
};

// Reads of plug-in-visible records, for host code that is handed an object.
// Null / empty when the object is not of that kind.
const hostapi::NumberObject* AsNumber(const hostapi::OBJ_BASECLASS* object);
// Strings and variable names.
std::optional<std::string_view> TextOf(const hostapi::OBJ_BASECLASS* object);
const hostapi::ArrayObject* AsArray(const hostapi::OBJ_BASECLASS* object);
// The texts of an array of texts (changed in place: every variable holding
// the array sees it).
std::vector<std::string>* TextsOf(const hostapi::OBJ_BASECLASS* object);

}  // namespace host
