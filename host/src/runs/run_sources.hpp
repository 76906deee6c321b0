#pragma once
// The sources of runs (run_sources.inc), and how a file is given to one.
#include <filesystem>
#include <string>
#include <variant>

#include "files/opened_file.hpp"
#include "runs/run_source.hpp"

namespace host::runs {

// Each source, by the function of its folder that gives it.
#define RUN_SOURCE(source) const RunSource& source();
#include "runs/run_sources.inc"
#undef RUN_SOURCE

// The first FileHead::kBytes bytes of the file at `path`, or why it cannot
// be read (files::DescribeOpenFailure words it).
std::variant<FileHead, files::ReadFailure> ReadFileHead(const std::filesystem::path& path);

// The source that reads the file of `head` for `query`: of the sources that
// answer it, the first that is sure the file is its own; else the first
// that takes it for one of its own; else the first that answers it at all,
// whose refusal then says why the file is none of its own.
const RunSource& SourceFor(RunQuery query, const FileHead& head);

}  // namespace host::runs
