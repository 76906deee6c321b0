/*
 * Turns runs held in memory into mzML text, and builds synthetic runs and the values expected back
 * from a file. DocumentWriter appends the document in order to one buffer, noting the byte offset
 * of each spectrum and chromatogram before its opening tag; the index is written last from those
 * notes. An array becomes numpress or plain bytes, then passes through optional zlib, Base64 and
 * optional line breaks. The caller gets the whole document back, gzipped as the last step if
 * asked, or supplies a stream that receives the buffer after each spectrum.
 */
#include "mzml_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "libmsnumpress/MSNumpress.hpp"

namespace mzml_test {
namespace {

namespace numpress = ms::numpress::MSNumpress;

std::string Zlib(const std::string& bytes) {
  // compressBound gives the worst-case size, so one call is enough. compress2 then overwrites
  // `size` with the length really used, and the string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib compress failed");
  }
  out.resize(size);
  return out;
}

std::string Gzip(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip init failed");
  }
  // With deflateBound bytes of room, a single deflate call with Z_FINISH can take the whole input,
  // so there is no loop; a status other than Z_STREAM_END is an error.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  // Ended before the status is tested, so that the throw below does not leak the stream's state.
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("gzip failed");
  return out;
}

// Defined by exclusion: an enumerator added to Compression counts as numpress until it is named
// here.
bool IsNumpress(Compression c) { return c != Compression::None && c != Compression::Zlib; }
bool HasZlib(Compression c) {
  return c == Compression::Zlib || c == Compression::LinearZlib || c == Compression::PicZlib ||
         c == Compression::SlofZlib;
}

// Copies the values in the host's byte order. mzML arrays are little-endian, so this relies on a
// little-endian host.
std::string PlainBytes(const std::vector<double>& values, Precision precision) {
  std::string bytes;
  for (const double v : values) {
    if (precision == Precision::Float32) {
      const float f = static_cast<float>(v);
      bytes.append(reinterpret_cast<const char*>(&f), sizeof f);
    } else {
      bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
  }
  return bytes;
}

std::string NumpressBytes(const std::vector<double>& values, Compression c) {
  // Room for the worst case of the encoders: up to 5 bytes a value plus a short header. Three
  // values get 31 bytes; the encoder returns the length it used.
  std::vector<unsigned char> out(values.size() * 5 + 16);
  std::size_t size = 0;
  const double* data = values.data();
  if (c == Compression::Linear || c == Compression::LinearZlib) {
    // The fixed point is worked out from the values themselves, so the same input encodes to the
    // same bytes each time. AsStored depends on this.
    size = numpress::encodeLinear(data, values.size(), out.data(), numpress::optimalLinearFixedPoint(data, values.size()));
  } else if (c == Compression::Pic || c == Compression::PicZlib) {
    size = numpress::encodePic(data, values.size(), out.data());
  } else {
    size = numpress::encodeSlof(data, values.size(), out.data(), numpress::optimalSlofFixedPoint(data, values.size()));
  }
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

// Builds one cvParam element. Nothing is escaped, so the texts must already be valid inside a
// quoted attribute. When a unit accession is given, `unitName` must be given too.
std::string Param(const char* accession, const char* name, const std::string& value = "",
                  const char* unitAccession = nullptr, const char* unitName = nullptr) {
  std::string out = std::string("<cvParam cvRef=\"MS\" accession=\"") + accession + "\" name=\"" + name +
                    "\" value=\"" + value + "\"";
  if (unitAccession != nullptr) {
    // The prefix picks the vocabulary: "UO:0000010" refers to UO, while "MS:1000040" (the m/z
    // unit) refers to MS.
    const bool uo = std::strncmp(unitAccession, "UO:", 3) == 0;
    out += std::string(" unitCvRef=\"") + (uo ? "UO" : "MS") + "\" unitAccession=\"" + unitAccession +
           "\" unitName=\"" + unitName + "\"";
  }
  return out + "/>";
}

// 17 significant digits bring any finite double back unchanged when parsed; std::to_string would
// keep just six decimals.
std::string Number(double v) {
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

// Returns the accession and sets `*name` to the matching term. The two must stay a pair, as both
// go into the same cvParam.
const char* CompressionAccession(Compression c, const char** name) {
  switch (c) {
    case Compression::None: *name = "no compression"; return "MS:1000576";
    case Compression::Zlib: *name = "zlib compression"; return "MS:1000574";
    case Compression::Linear: *name = "MS-Numpress linear prediction compression"; return "MS:1002312";
    case Compression::Pic: *name = "MS-Numpress positive integer compression"; return "MS:1002313";
    case Compression::Slof: *name = "MS-Numpress short logged float compression"; return "MS:1002314";
    case Compression::LinearZlib:
      *name = "MS-Numpress linear prediction compression followed by zlib compression";
      return "MS:1002746";
    case Compression::PicZlib:
      *name = "MS-Numpress positive integer compression followed by zlib compression";
      return "MS:1002747";
    case Compression::SlofZlib:
      *name = "MS-Numpress short logged float compression followed by zlib compression";
      return "MS:1002748";
  }
  // Reached only by a value outside the enumeration, in which case `*name` has not been set.
  return "";
}

// Writes the document, keeping the offsets of the indexed elements.
class DocumentWriter {
 public:
  // Keeps references, not copies: the run and the style must outlive the writer.
  DocumentWriter(const Run& run, const Style& style) : run_(run), style_(style) {}
  // Spectra made one at a time and written to `sink` as they are made.
  void StreamTo(std::ostream& sink, std::size_t count, const std::function<Spectrum(std::size_t)>& make) {
    sink_ = &sink;
    count_ = count;
    // Only the address is kept, so the function must live until Write has returned. A non-null
    // `make_` is also what tells Write to ignore the run's own spectra.
    make_ = &make;
  }
  std::string Write();

 private:
  void Head();
  void WriteSpectrum(const Spectrum& s, std::size_t index);
  void WriteChromatogram(const Chromatogram& c, std::size_t index);
  void Array(const std::vector<double>& values, const ArrayStyle& style, const std::string& kindParam);
  void Index();

  // Position in the whole document, including what has already left the buffer: with 5000 bytes
  // flushed and 120 waiting, the next element starts at 5120.
  std::size_t Offset() const { return flushed_ + out_.size(); }
  void Flush() {
    // Without a sink the buffer keeps growing and ends up as the complete document.
    if (sink_ == nullptr) return;
    sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    // Counted before the buffer is cleared; otherwise later offsets in the index would be too
    // small.
    flushed_ += out_.size();
    out_.clear();
  }

  const Run& run_;
  const Style& style_;
  std::ostream* sink_ = nullptr;
  std::size_t count_ = 0;
  const std::function<Spectrum(std::size_t)>* make_ = nullptr;
  std::size_t flushed_ = 0;
  std::string out_;
  // Ids with the offsets of their elements, in the order written.
  std::vector<std::pair<std::string, std::size_t>> spectrumOffsets_, chromatogramOffsets_;
};

// Writes everything before the spectrum list and leaves elements open: Write closes the run and
// mzML, and Index closes the indexedmzML wrapper.
void DocumentWriter::Head() {
  out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  if (style_.indexed) out_ += "<indexedmzML xmlns=\"http://psi.hupo.org/ms/mzml\">\n";
  out_ += "<mzML xmlns=\"http://psi.hupo.org/ms/mzml\" id=\"fixture\" version=\"" + style_.version + "\">\n";
  out_ += "<cvList count=\"2\"><cv id=\"MS\" fullName=\"Proteomics Standards Initiative Mass Spectrometry "
          "Ontology\"/><cv id=\"UO\" fullName=\"Unit Ontology\"/></cvList>\n";
  out_ += "<fileDescription><fileContent>" + Param("MS:1000579", "MS1 spectrum") + "</fileContent></fileDescription>\n";
  // The group "ms1" carries the two parameters that WriteSpectrum otherwise writes out for an MS1
  // spectrum, so the two places must agree.
  if (style_.paramGroups) {
    out_ += "<referenceableParamGroupList count=\"1\"><referenceableParamGroup id=\"ms1\">" +
            Param("MS:1000511", "ms level", "1") + Param("MS:1000579", "MS1 spectrum") +
            "</referenceableParamGroup></referenceableParamGroupList>\n";
  }
  out_ += "<softwareList count=\"1\"><software id=\"fixtures\" version=\"1\">" +
          Param("MS:1000799", "custom unreleased software tool", "quillet tests") + "</software></softwareList>\n";
  out_ += "<instrumentConfigurationList count=\"1\"><instrumentConfiguration id=\"IC\">" +
          Param("MS:1000031", "instrument model") + "</instrumentConfiguration></instrumentConfigurationList>\n";
  out_ += "<dataProcessingList count=\"1\"><dataProcessing id=\"dp\"><processingMethod order=\"1\" "
          "softwareRef=\"fixtures\">" +
          Param("MS:1000544", "Conversion to mzML") + "</processingMethod></dataProcessing></dataProcessingList>\n";
  out_ += "<run id=\"" + run_.id + "\" defaultInstrumentConfigurationRef=\"IC\">\n";
}

void DocumentWriter::Array(const std::vector<double>& values, const ArrayStyle& style, const std::string& kindParam) {
  std::string bytes = IsNumpress(style.compression) ? NumpressBytes(values, style.compression)
                                                     : PlainBytes(values, style.precision);
  // zlib comes after numpress, the order that the "followed by zlib" terms promise; for plain zlib
  // it compresses the raw floats.
  if (HasZlib(style.compression)) bytes = Zlib(bytes);
  std::string text = Base64(bytes);
  // Each piece, the last one too, ends in a newline. Ten characters at 4 a line become 13, and
  // encodedLength below counts those newlines.
  if (style_.base64Line > 0) {
    std::string broken;
    for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(style_.base64Line)) {
      broken += text.substr(i, static_cast<std::size_t>(style_.base64Line)) + "\n";
    }
    text = broken;
  }
  const char* name = nullptr;
  const char* accession = CompressionAccession(style.compression, &name);
  out_ += "<binaryDataArray encodedLength=\"" + std::to_string(text.size()) + "\">";
  // Numpress decodes to doubles, so such an array is declared 64-bit whatever precision the style
  // names.
  const bool wide = style.precision == Precision::Float64 || IsNumpress(style.compression);
  out_ += wide ? Param("MS:1000523", "64-bit float") : Param("MS:1000521", "32-bit float");
  out_ += Param(accession, name) + kindParam + "<binary>" + text + "</binary></binaryDataArray>\n";
}

void DocumentWriter::WriteSpectrum(const Spectrum& s, std::size_t index) {
  // The default id counts from 1 while the index counts from 0: index 0 becomes "scan=1".
  const std::string id = s.id.empty() ? "scan=" + std::to_string(index + 1) : s.id;
  // Must come before the opening tag is appended, so that the offset points at its "<".
  spectrumOffsets_.emplace_back(id, Offset());
  // The declared length comes from `mz`; `intensities` is expected to hold as many values.
  out_ += "<spectrum index=\"" + std::to_string(index) + "\" id=\"" + id + "\" defaultArrayLength=\"" +
          std::to_string(s.mz.size()) + "\">\n";
  if (s.radiation) {
    out_ += Param("MS:1000804", "electromagnetic radiation spectrum");
  } else if (style_.paramGroups && s.msLevel == 1) {
    out_ += "<referenceableParamGroupRef ref=\"ms1\"/>";
  } else {
    out_ += Param("MS:1000511", "ms level", std::to_string(s.msLevel));
    out_ += s.msLevel == 1 ? Param("MS:1000579", "MS1 spectrum") : Param("MS:1000580", "MSn spectrum");
  }
  out_ += s.profile ? Param("MS:1000128", "profile spectrum") : Param("MS:1000127", "centroid spectrum");
  // Scan times are held in minutes and converted on writing: 1.5 is written as 90 with the unit
  // second.
  const bool seconds = style_.scanTimeUnit == TimeUnit::Seconds;
  out_ += "\n<scanList count=\"1\">" + Param("MS:1000795", "no combination") + "<scan>" +
          Param("MS:1000016", "scan start time", Number(seconds ? s.scanMinutes * 60 : s.scanMinutes),
                seconds ? "UO:0000010" : "UO:0000031", seconds ? "second" : "minute") +
          "</scan></scanList>\n";
  if (s.msLevel > 1) {
    // A precursor's parameters belong to it, not to the spectrum.
    out_ += "<precursorList count=\"1\"><precursor><selectedIonList count=\"1\"><selectedIon>" +
            Param("MS:1000744", "selected ion m/z", "445.3") + Param("MS:1000511", "ms level", "1") +
            "</selectedIon></selectedIonList></precursor></precursorList>\n";
  }
  out_ += "<binaryDataArrayList count=\"2\">\n";
  if (s.radiation) {
    Array(s.mz, style_.mz, Param("MS:1000617", "wavelength array", "", "UO:0000018", "nanometer"));
  } else {
    Array(s.mz, style_.mz, Param("MS:1000514", "m/z array", "", "MS:1000040", "m/z"));
  }
  Array(s.intensities, style_.intensity, Param("MS:1000515", "intensity array", "", "MS:1000131", "number of counts"));
  out_ += "</binaryDataArrayList>\n</spectrum>\n";
}

// Unlike a spectrum's, an empty id gets no default here. The declared length is that of `minutes`,
// which `intensities` should match.
void DocumentWriter::WriteChromatogram(const Chromatogram& c, std::size_t index) {
  chromatogramOffsets_.emplace_back(c.id, Offset());
  out_ += "<chromatogram index=\"" + std::to_string(index) + "\" id=\"" + c.id + "\" defaultArrayLength=\"" +
          std::to_string(c.minutes.size()) + "\">\n";
  switch (c.kind) {
    case ChromatogramKind::TotalIon: out_ += Param("MS:1000235", "total ion current chromatogram"); break;
    case ChromatogramKind::BasePeak: out_ += Param("MS:1000628", "basepeak chromatogram"); break;
    case ChromatogramKind::SelectedReaction:
      out_ += Param("MS:1001473", "selected reaction monitoring chromatogram");
      // Precursor and product m/z are fixed values, the same for each chromatogram of this kind.
      out_ += "<precursor><isolationWindow>" + Param("MS:1000827", "isolation window target m/z", "445.3") +
              "</isolationWindow></precursor>";
      out_ += "<product><isolationWindow>" + Param("MS:1000827", "isolation window target m/z", "112.1") +
              "</isolationWindow></product>";
      break;
    case ChromatogramKind::Absorption: out_ += Param("MS:1000812", "absorption chromatogram"); break;
    case ChromatogramKind::Radiation: out_ += Param("MS:1000811", "electromagnetic radiation chromatogram"); break;
    case ChromatogramKind::Emission: out_ += Param("MS:1000813", "emission chromatogram"); break;
    case ChromatogramKind::Pressure: out_ += Param("MS:1003019", "pressure chromatogram"); break;
  }
  out_ += "\n<binaryDataArrayList count=\"2\">\n";
  const bool seconds = style_.timeArrayUnit == TimeUnit::Seconds;
  // A copy, because the chromatogram is const and its minutes may have to be scaled to seconds.
  std::vector<double> times = c.minutes;
  if (seconds) {
    for (double& t : times) t *= 60;
  }
  Array(times, style_.time,
        Param("MS:1000595", "time array", "", seconds ? "UO:0000010" : "UO:0000031", seconds ? "second" : "minute"));
  if (c.kind == ChromatogramKind::Pressure) {
    Array(c.intensities, style_.intensity, Param("MS:1000821", "pressure array", "", "UO:0000110", "pascal"));
  } else {
    Array(c.intensities, style_.intensity,
          Param("MS:1000515", "intensity array", "", "MS:1000131", "number of counts"));
  }
  out_ += "</binaryDataArrayList>\n</chromatogram>\n";
}

void DocumentWriter::Index() {
  // Taken before anything is appended, so it points at the indexList tag itself. Index must run
  // after all spectra and chromatograms, when their offsets are known.
  const std::size_t listOffset = Offset();
  out_ += "<indexList count=\"2\">\n<index name=\"spectrum\">\n";
  for (const auto& [id, offset] : spectrumOffsets_) {
    out_ += "<offset idRef=\"" + id + "\">" + std::to_string(offset) + "</offset>\n";
  }
  out_ += "</index>\n<index name=\"chromatogram\">\n";
  for (const auto& [id, offset] : chromatogramOffsets_) {
    out_ += "<offset idRef=\"" + id + "\">" + std::to_string(offset) + "</offset>\n";
  }
  out_ += "</index>\n</indexList>\n<indexListOffset>" + std::to_string(listOffset) + "</indexListOffset>\n";
  // The writer does not compute the checksum; nothing the tests use checks it.
  out_ += "<fileChecksum>0000000000000000000000000000000000000000</fileChecksum>\n</indexedmzML>\n";
}

std::string DocumentWriter::Write() {
  Head();
  // When streaming, the count is the one promised to StreamTo, because the list's header is
  // written before any spectrum is made.
  const std::size_t spectra = make_ != nullptr ? count_ : run_.spectra.size();
  out_ += "<spectrumList count=\"" + std::to_string(spectra) + "\" defaultDataProcessingRef=\"dp\">\n";
  for (std::size_t i = 0; i < spectra; ++i) {
    // Each spectrum is made just before it is written, so when streaming only one is held at a
    // time.
    WriteSpectrum(make_ != nullptr ? (*make_)(i) : run_.spectra[i], i);
    Flush();
  }
  out_ += "</spectrumList>\n";
  if (!run_.chromatograms.empty()) {
    out_ += "<chromatogramList count=\"" + std::to_string(run_.chromatograms.size()) +
            "\" defaultDataProcessingRef=\"dp\">\n";
    for (std::size_t i = 0; i < run_.chromatograms.size(); ++i) WriteChromatogram(run_.chromatograms[i], i);
    out_ += "</chromatogramList>\n";
  }
  out_ += "</run>\n</mzML>\n";
  if (style_.indexed) Index();
  Flush();
  // Compression comes last, so the index offsets refer to the uncompressed text. With a sink, the
  // buffer is already empty here and the result carries no document.
  return style_.gzip ? Gzip(out_) : out_;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for every three bytes, rounded up: 4 bytes need 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to unsigned char stop bytes above 127 from being sign-extended into their
    // neighbours' bits. "Man" gives 0x4D616E, whose four 6-bit groups become "TWFu".
    const auto v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes left over are padded to a full group: "M" becomes "TQ==" and "Ma" becomes
  // "TWE=". Input whose length is a multiple of three, or empty, skips this.
  if (i < bytes.size()) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16);
    if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Gzipped(const std::string& text) { return Gzip(text); }

std::string WriteMzml(const Run& run, const Style& style) { return DocumentWriter(run, style).Write(); }

void StreamMzml(std::ostream& out, std::size_t count, const std::function<Spectrum(std::size_t)>& make,
                const Style& style, const std::string& runId) {
  // Holds just the id; with no chromatograms in it, the document gets no chromatogram list.
  Run run;
  run.id = runId;
  Style plain = style;
  // The text goes to the stream uncompressed, piece by piece, so gzipping in Write would come too
  // late. The flag is cleared on a copy of the caller's style.
  plain.gzip = false;
  DocumentWriter writer(run, plain);
  writer.StreamTo(out, count, make);
  // The returned string is dropped, as everything has gone to `out`. A failed write shows only in
  // that stream's state, which the caller can test.
  writer.Write();
}

void WriteMzmlFile(const std::string& path, const Run& run, const Style& style) {
  // Binary mode, since newline translation would shift the index offsets and corrupt gzip data.
  std::ofstream out(path, std::ios::binary);
  const std::string bytes = WriteMzml(run, style);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open as well, because writing to a stream that did not open leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<double> AsStored(const std::vector<double>& values, const ArrayStyle& style) {
  if (IsNumpress(style.compression)) {
    // The zlib step is left out because it loses nothing: LinearZlib gives the same values as
    // Linear. Precision plays no part for numpress either.
    const std::string bytes = NumpressBytes(values, style.compression);
    std::vector<double> decoded(values.size() + 4);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = 0;
    if (style.compression == Compression::Linear || style.compression == Compression::LinearZlib) {
      n = numpress::decodeLinear(data, bytes.size(), decoded.data());
    } else if (style.compression == Compression::Pic || style.compression == Compression::PicZlib) {
      n = numpress::decodePic(data, bytes.size(), decoded.data());
    } else {
      n = numpress::decodeSlof(data, bytes.size(), decoded.data());
    }
    decoded.resize(n);
    return decoded;
  }
  if (style.precision == Precision::Float64) return values;
  std::vector<double> narrowed;
  // Narrowed to float and widened again, which leaves the rounding visible: 0.1 becomes about
  // 0.1000000015.
  for (const double v : values) narrowed.push_back(static_cast<float>(v));
  return narrowed;
}

Run MakeLcmsRun(const std::vector<Compound>& compounds, const RunShape& shape, int noisePeaks) {
  Run run;
  // A fixed seed makes a run repeatable with the same toolchain. The standard leaves the
  // distributions' algorithms open, so another library may give other values.
  std::mt19937 random(shape.seed);
  // A normal distribution needs a positive deviation, so 1 stands in when noise is off; `noisy`
  // then never draws from it.
  std::normal_distribution<double> noise(0, shape.noise > 0 ? shape.noise : 1);
  std::uniform_real_distribution<double> anywhere(shape.mzLow, shape.mzHigh);
  // With noise on, the result is clamped at zero, so intensities do not go negative; with noise
  // off, only the baseline is added.
  const auto noisy = [&](double v) { return shape.noise > 0 ? std::max(0.0, v + shape.baseline + noise(random)) : v + shape.baseline; };
  // Both ends are included: 10 minutes at one scan a second gives 601 scans. `scanSeconds` must be
  // positive.
  const int scans = static_cast<int>(std::floor((shape.endMinutes - shape.startMinutes) * 60 / shape.scanSeconds)) + 1;
  for (int k = 0; k < scans; ++k) {
    Spectrum s;
    // Computed from k rather than summed step by step, so rounding errors do not build up over a
    // long run.
    s.scanMinutes = shape.startMinutes + k * shape.scanSeconds / 60;
    s.profile = shape.profile;
    std::vector<std::pair<double, double>> points;
    for (const Compound& c : compounds) {
      // Distance from the apex in standard deviations. A scan 0.1 minutes away with a sigma of 6
      // seconds has z = 1 and about 61% of the height.
      const double z = (s.scanMinutes - c.apexMinutes) * 60 / c.sigmaSeconds;
      const double level = c.height * std::exp(-0.5 * z * z);
      if (!shape.profile) {
        // Added even far from the apex, so each centroid spectrum has a point for every compound.
        points.emplace_back(c.mz, noisy(level));
        continue;
      }
      // Samples five widths either side of the centre: 0.1 m/z each way by default, about 21
      // points. `profileStep` must be positive or the loop would not end.
      for (double mz = c.mz - 5 * shape.profileWidth; mz <= c.mz + 5 * shape.profileWidth; mz += shape.profileStep) {
        const double u = (mz - c.mz) / shape.profileWidth;
        points.emplace_back(mz, noisy(level * std::exp(-0.5 * u * u)));
      }
    }
    // Added to profile spectra as well. With noise off, these peaks have the height of the
    // baseline.
    for (int i = 0; i < noisePeaks; ++i) points.emplace_back(anywhere(random), std::fabs(noisy(0)));
    // Puts the points in ascending m/z order across compounds and noise peaks. Points with equal
    // m/z are kept apart, not merged.
    std::sort(points.begin(), points.end());
    for (const auto& [mz, v] : points) {
      s.mz.push_back(mz);
      s.intensities.push_back(v);
    }
    run.spectra.push_back(std::move(s));
  }
  return run;
}

std::vector<double> SummedTic(const Run& run) {
  std::vector<double> tic;
  for (const Spectrum& s : run.spectra) {
    // Skipped spectra leave no entry, so positions in the result count MS1 spectra and may differ
    // from positions in the run.
    if (s.msLevel != 1 || s.radiation) continue;
    double sum = 0;
    // Adds the doubles held in memory; intensities stored as 32-bit floats may sum to a slightly
    // different total. An empty spectrum gives 0.
    for (const double v : s.intensities) sum += v;
    tic.push_back(sum);
  }
  return tic;
}

}  // namespace mzml_test
