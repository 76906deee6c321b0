// The English string table.
// The numbers are fixed; only the texts differ between languages. Some texts
// carry two blanks after a colon: they are part of the text.
#include "resources/string_tables.hpp"

namespace quillet::resources {
namespace {
// Rows are in ascending order and no number occurs twice; the gaps, such as the one from 11021 to
// 11027, are no error. Texts that name a parameter have the position written in, so the same
// complaint needs a row per position: 11003 speaks of parameter 3, 11019 of parameter 1. Texts
// 11021 and 11077 hold a %d and need one integer when they are formatted. Text 11056 is a file
// filter of two pairs, a label and a pattern, with a bar after each part; losing a bar would shift
// labels and patterns against each other.
constexpr platform::StringResource kStrings[] = {
    {11001, "Expected spectrum: parameter 1"},
    {11002, "Expected scalar: parameter 2"},
    {11003, "Expected varname: parameter 3"},
    {11004, "Expected varname: parameter 4"},
    {11005, "No integration results: parameter 1"},
    {11006, "Invalid peak number"},
    {11007, "Parameter 1:  expected chromatogram"},
    {11008, "Parameter 2:  expected retention time"},
    {11009, "No instance data available."},
    {11010, "Cannot add the retention time result."},
    {11011, "Parameter 3:  expected molecular weight."},
    {11012, "Must add a result first. Use AddRetResult."},
    {11013, "Parameter 3:  expected ion mass."},
    {11014, "Parameter 3:  expected abundance value."},
    {11015, "Parameter 3:  expected result number."},
    {11016, "Invalid result number."},
    {11017, "There are no retention time results."},
    {11018, "Parameter 2:  expected result number."},
    {11019, "Expected varname: parameter 1"},
    {11020, "Expected varname: parameter 2"},
    {11021, "Parameter 2:  the report options array has no element %d."},
    {11027, "Both stretch peaks must be specified or must be empty."},
    {11028, "Error"},
    {11029, "Parameter 1: expected filename."},
    {11030, "Parameter 2: expected chromatogram"},
    {11031, "Cannot create file."},
    {11032, "Parameter 4: expected chromatogram"},
    {11033, "Parameter 3: expected chromatogram"},
    {11046, "Expected description string as parameter 2"},
    {11047, "Expected charge value as parameter 4"},
    {11048, "Expected charge value as parameter 5"},
    {11049, "Sorvex file does not exist."},
    {11050, "Sorvex File Error"},
    {11054, "Select SVX File"},
    {11056, "Data Sets (*.svx)|*.svx|All files (*.*)|*.*|"},
    {11059, "Must specify a Sorvex file."},
    {11062, "File does not exist"},
    {11064, "File I/O failed"},
    {11076, "Operator not defined for operator type(s)"},
    {11077, "Memory allocation failed in QUILLET.DLL (locator %d)"},
    {11078, "Chromatogram Label"},
};
}  // namespace

// The span points at the static array and takes its length from it, so a new row needs no change
// here and the view does not expire.
std::span<const platform::StringResource> EnglishStrings() { return kStrings; }

}  // namespace quillet::resources
