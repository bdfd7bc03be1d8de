// The parameter-code map as a table of ranges; the reverse look-up is derived from it.
#include "link/RegisterMap.h"


namespace fv::link {

namespace {
// Codes firstCode..lastCode map to firstRegister + step*(code-firstCode).
struct Range {
  int firstCode;
  int lastCode;
  int firstRegister;
  int step;  // +1, or -1 for the crossed pair 5-07/5-08
};

// Entries are in code order, not register order, and lookups take the first matching range; with
// step -1, 5-07 gets register 61 and 5-08 gets 60.
constexpr Range kRanges[] = {
    {0, 8, 0, 1},         {100, 107, 9, 1},     {200, 203, 17, 1},    {205, 207, 21, 1},
    {204, 204, 153, 1},   {208, 208, 154, 1},   {300, 322, 24, 1},    {323, 329, 144, 1},
    {400, 405, 47, 1},    {406, 406, 157, 1},   {500, 506, 53, 1},    {507, 508, 61, -1},
    {509, 509, 151, 1},   {510, 511, 158, 1},   {600, 608, 62, 1},    {700, 705, 71, 1},
    {800, 805, 77, 1},    {900, 915, 83, 1},    {1000, 1009, 99, 1},  {1100, 1107, 109, 1},
    {1200, 1206, 117, 1}, {1207, 1208, 155, 1}, {1300, 1304, 124, 1}, {1400, 1404, 129, 1},
    {1500, 1502, 134, 1}, {1503, 1506, 139, 1},
};

std::optional<uint16_t> Lookup(int code)
{
  for (const Range& r : kRanges)
    if (code >= r.firstCode && code <= r.lastCode)
      return static_cast<uint16_t>(r.firstRegister + r.step * (code - r.firstCode));
  return std::nullopt;
}
}  // namespace

// Unmapped codes give 0, which is also code 0's register, so callers that must tell them apart use
// IsMappedParameter.
uint16_t ParameterRegister(int code) { return Lookup(code).value_or(0); }

bool IsMappedParameter(int code) { return Lookup(code).has_value(); }

// Walks every mapped code until one computes to reg; for example, register 60 gives 508 and 152
// gives 509.
std::optional<int> ParameterCodeOfRegister(uint16_t reg)
{
  for (const Range& r : kRanges)
    for (int code = r.firstCode; code <= r.lastCode; ++code)
      if (r.firstRegister + r.step * (code - r.firstCode) == reg) return code;
  return std::nullopt;
}

const std::vector<int>& MappedParameterCodes()
{
  static const std::vector<int> codes = [] {
    std::vector<int> v;
    // The scan bound 1599 lies above the highest mapped code, 1506; the list is built once, on the
    // first call.
    for (int code = 0; code <= 1599; ++code)
      if (IsMappedParameter(code)) v.push_back(code);
    return v;
  }();
  return codes;
}

}  // namespace fv::link
