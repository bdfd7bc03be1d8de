// Model catalogue data and its mappings.
#include "project/ModelCatalogue.h"

namespace fv {

namespace {
// Rows are in model-list order, not sorted by code (1205 comes first), so every lookup by code is
// a linear scan. The position of a row is the list index used by ModelCodeOfIndex and
// RatedTextIdOfIndex.
constexpr std::array<ModelInfo, kModelCount> kModels{{
    {1205, "ZUTHA*200040", 4001, 4015},
    {201, "ZUTHA*200075", 4002, 4016},
    {202, "ZUTH**200150", 4003, 4017},
    {203, "ZUTHB*200220", 4004, 4018},
    {205, "ZUTHB3200370", 4005, 4019},
    {208, "ZUTHC3200550", 4006, 4020},
    {210, "ZUTHC3200750", 4007, 4021},
    {215, "ZUTHD3201100", 4029, 4041},
    {220, "ZUTHD3201500", 4030, 4042},
    {225, "ZUTHD3201850", 4031, 4043},
    {230, "ZUTHE3202200", 4032, 4044},
    {240, "ZUTHE3203000", 4033, 4045},
    {401, "ZUTHA3400075", 4008, 4022},
    {402, "ZUTHA3400150", 4009, 4023},
    {403, "ZUTHB3400220", 4010, 4024},
    {405, "ZUTHB3400370", 4011, 4025},
    {408, "ZUTHC3400550", 4012, 4026},
    {410, "ZUTHC3400750", 4013, 4027},
    {415, "ZUTHC3401100", 4014, 4028},
    {420, "ZUTHD3401500", 4034, 4046},
    {425, "ZUTHD3401850", 4035, 4047},
    {430, "ZUTHD3402200", 4036, 4048},
    {440, "ZUTHE3403000", 4037, 4049},
    {450, "ZUTHE3403700", 4038, 4050},
    {460, "ZUTHF3404500", 4039, 4051},
    {475, "ZUTHF3405500", 4040, 4052},
}};

// Returns the position of the first row whose Code matches, or -1 when none does. The callers turn
// that -1 into their own fallbacks.
int FindIndex(int code)
{
    for (int i = 0; i < kModelCount; ++i)
        if (kModels[i].Code == code) return i;
    return -1;
}
} // namespace

const std::array<ModelInfo, kModelCount>& ModelCatalogue() { return kModels; }

int ModelCodeOfIndex(int index)
{
    // Any out-of-range index, negative included, falls back to row 0, so the result is always a
    // catalogue code (1205 for row 0).
    return (index >= 0 && index < kModelCount) ? kModels[index].Code : kModels[0].Code;
}

int ModelIndexOfCode(int code)
{
    const int i = FindIndex(code);
    // An unknown code yields 0, the same as the first model, so callers must use IsKnownModel to
    // tell the two apart.
    return i < 0 ? 0 : i;
}

bool IsKnownModel(int code) { return FindIndex(code) >= 0; }

int RatedTextIdOfIndex(int index)
{
    // The fallback 4015 is the same id that row 0 carries.
    return (index >= 0 && index < kModelCount) ? kModels[index].RatedTextId : 4015;
}

std::string ModelStatusArgument(int code)
{
    const int i = FindIndex(code);
    // The unknown placeholder is a blank plus 12 x's, the same width as a blank plus a
    // 12-character name.
    return i < 0 ? std::string(" xxxxxxxxxxxx") : std::string(" ") + kModels[i].Name;
}

std::string ModelStatusText(int code, std::string_view format)
{
    std::string out(format);
    const auto at = out.find("%s");
    // Only the first "%s" is replaced, and a format without one comes back unchanged. The text
    // never goes through printf, so any other % sequences stay as written.
    if (at != std::string::npos) out.replace(at, 2, ModelStatusArgument(code));
    return out;
}

} // namespace fv
