// Any bytes given to `quillet-host results`: the reader gives the rows of a
// results file or a refusal that names the file, and never reads or writes
// out of bounds (long section names, many sections, names that fill the
// list buffers to their last byte). The rows it gives are numbered from 1
// without gaps, and both printed forms show each of them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "platform/profile.hpp"
#include "results_file_rows.hpp"
#include "results_table.hpp"

namespace {

namespace fs = std::filesystem;

const std::string& FilePath() {
  static const std::string path = [] {
    const fs::path folder = fs::temp_directory_path() / ("quillet-results-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return (folder / "results.ini").string();
  }();
  return path;
}

std::size_t CountLines(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FilePath();
  platform::FlushProfiles();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto read = quillet_host::ReadResultsFile(path);
  if (const auto* error = std::get_if<quillet_host::ResultsFileError>(&read)) {
    if (error->message.rfind(path, 0) != 0) std::abort();  // a refusal names the file
    return 0;
  }
  const auto& table = std::get<quillet_host::ResultsTable>(read);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].number != static_cast<int>(i + 1)) std::abort();
  }
  std::ostringstream shown, csv;
  quillet_host::PrintResultsTable(table, shown, "LC");
  quillet_host::PrintResultsCsv(table, csv);
  // A title line and a heading line before the rows (one line for no rows);
  // a heading line in CSV.
  const std::size_t tableLines = table.rows.empty() ? 1 : table.rows.size() + 2;
  if (CountLines(shown.str()) != tableLines || CountLines(csv.str()) != table.rows.size() + 1) {
    std::abort();
  }
  return 0;
}
