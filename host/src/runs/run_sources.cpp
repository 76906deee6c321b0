/*
 * Reads the opening bytes of a file and uses them to pick which run source handles it. The table
 * of sources is made by including the source list with a macro, so its row order is the list's
 * order, and that order settles ties. The refusals at the end are what a source answers when it
 * does not override them.
 */
#include "runs/run_sources.hpp"

#include <array>
#include <cerrno>

#include "files/opened_file.hpp"

namespace host::runs {

namespace {

#define RUN_SOURCE(source) &source,
constexpr std::array kSources = {
#include "runs/run_sources.inc"
};
#undef RUN_SOURCE

}  // namespace

std::variant<FileHead, files::ReadFailure> ReadFileHead(const std::filesystem::path& path) {
  auto opened = files::OpenRegularFile(path);
  if (auto* failure = std::get_if<files::ReadFailure>(&opened)) return std::move(*failure);
  const int fd = std::get<files::OpenedFile>(opened).fd();
  FileHead head;
  head.bytes.resize(FileHead::kBytes);
  const long long got = files::ReadFully(fd, head.bytes.data(), head.bytes.size());
  if (got < 0) return files::Failure(files::ReadFault::NotRead, errno);
  // A file shorter than kBytes gives a short read, so the unread zero bytes are cut off; an empty
  // file gives an empty head, not a failure.
  head.bytes.resize(static_cast<std::size_t>(got));
  return head;
}

const RunSource& SourceFor(RunQuery query, const FileHead& head) {
  const RunSource* chosen = nullptr;
  FileClaim surest = FileClaim::NotMine;
  for (const auto source : kSources) {
    const RunSource& candidate = source();
    if (!candidate.Answers(query)) continue;
    if (chosen == nullptr) chosen = &candidate;
    const FileClaim claim = candidate.Claim(head);
    // Strictly greater, so of two equal claims the earlier row wins.
    if (claim > surest) {
      chosen = &candidate;
      surest = claim;
    }
  }
  // When no source answers the query there is still a reference to return: the first row's, which
  // callers must not take as able to answer.
  return chosen != nullptr ? *chosen : kSources.front()();
}

Loaded RunSource::Chromatogram(const RunRequest& request, std::optional<std::string_view> /*which*/) const {
  return std::string(request.fileName) + ": it holds no chromatogram";
}

Loaded RunSource::IonChromatogram(const RunRequest& request, double /*mz*/, double /*tolerance*/) const {
  return std::string(request.fileName) + ": it holds no spectra to extract an ion's chromatogram from";
}

Loaded RunSource::Spectrum(const RunRequest& request, std::optional<double> /*minutes*/) const {
  return std::string(request.fileName) + ": it holds no spectrum";
}

}  // namespace host::runs
