// The registrations, one row each, in the order the host receives them.
// The numbers must ascend (checked below); a new row goes at its number.
#include "server/handlers.hpp"
#include "server/registry.hpp"

namespace quillet::registry {
namespace {

// Being constexpr, the table is built during compilation, so the checks below can read it and a
// list of more than kMaxCodes codes does not compile; LCMSSetRunOptions uses all 13. A method name
// may occur twice when the owning type differs, as GETNUMPEAKS does for MS and CGRAM.
constexpr Row kRows[] = {
    // clang-format off
    ObjectType(1, "GCLAB",        GCMSLabelObjOpCall),
    Method(2,  "GETNUMPEAKS",     ms_GetNumPeaks,   {MS}),
    Method(3,  "GETNUMPEAKS",     chro_GetNumPeaks, {CGRAM}),
    Method(4,  "NUMRETRESULTS",   NumRetResults,    {CGRAM}),
    Method(5,  "GETMWITEM",       GetMWItem,        {CGRAM, N, N}),
    Method(6,  "GETIONITEM",      GetIonItem,       {CGRAM, N, N}),
    Method(7,  "GETCLOSESTPEAK",  GetClosestPeak,   {CGRAM, N}),
    Packed(8,  "GETPEAKVAL",      GetPeakVal,       {MS, N, V, V}),
    Array(9,   "ADDMWITEM",       AddMWItem,        {CGRAM, N, N, N, N, N}),
    Packed(10, "ADDIONITEM",      AddIonItem,       {CGRAM, N, N, N}),
    Packed(11, "ADDRETRESULT",    AddRetResult,     {CGRAM, N, N}),
    Array(12,  "GETRETRESULT",    GetRetResult,     {CGRAM, N, V, V, V, V}),
    Packed(13, "CLEARRETRESULTS", ClearRetResults,  {CGRAM}),
    Array(14,  "LCMS_WRITERESULTS", LCMS_WriteResults, {S, CGRAM, CGRAM, CGRAM, N, N}),
    Packed(15, "LCMSDescription", LCMS_Description, {CGRAM, S}),
    Packed(16, "LCMSGetRptOptions", LCMS_GetRptOptions, {V, V}),
    Packed(17, "LCMSSetRptOptions", LCMS_SetRptOptions, {N, ARRAY, N}),
    Array(18,  "LCMSGetRunOptions", LCMS_GetRunOptions, CodeList::Repeat(V, 12)),
    Array(19,  "LCMSSetRunOptions", LCMS_SetRunOptions, {N, N, N, N, N, N, N, N, N, N, N, S, N}),
    Array(20,  "LCMSSetPkAlign",  LCMS_SetPkAlign,  CodeList::Repeat(N, 7)),
    Array(21,  "LCMSGetPkAlign",  LCMS_GetPkAlign,  CodeList::Repeat(V, 6)),
    Packed(22, "LCMSHelp",        LCMS_Help,        {}),
    // clang-format on
};

constexpr bool Ascending() {
  // Starts at 1 because each row is compared with the one before it. The comparison is >=, so a
  // repeated number fails as well, while gaps are allowed.
  for (std::size_t i = 1; i < std::size(kRows); ++i)
    if (kRows[i - 1].number >= kRows[i].number) return false;
  return true;
}
static_assert(Ascending(), "registration rows must stand in ascending order of their numbers");

// Four codes of eight bits fill the 32-bit word, as those of GETPEAKVAL do; a fifth would need a
// shift past its end in PackedWord.
constexpr bool PackedRowsFit() {
  for (const Row& row : kRows)
    if (row.kind == Kind::Packed && row.codes.count > 4) return false;
  return true;
}
static_assert(PackedRowsFit(), "a packed signature holds at most four parameters");

}  // namespace

// The span points at static storage, so it stays valid after the call.
std::span<const Row> Table() { return kRows; }

}  // namespace quillet::registry
