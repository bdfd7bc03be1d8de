// Picture table, entry conversions and the range check of the parameter entry box.
#include "parameters/ParameterEntry.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "project/ParameterTable.h"

namespace fv::parameters {
namespace {

// The fallback picture for any code not listed below: integers of up to four digits.
constexpr std::string_view kIntegerFour = "####,###,##,#";

// An inclusive range of codes.
struct PictureRange {
    int First;
    int Last;
};

struct PictureGroup {
    std::string_view Picture;
    std::initializer_list<PictureRange> Codes;
};

// Codes not listed take kIntegerFour.
const PictureGroup kPictures[] = {
    {"###.#,##.#,#.#,#.,.#,.,###,##,#",
     {{1, 3}, {5, 5}, {7, 7}, {202, 202}, {206, 206}, {1002, 1003}, {1005, 1005}, {1007, 1007},
      {1009, 1009}, {1103, 1103}}},
    {"###.##,###.#,##.##,##.#,#.##,#.#,###.,##.,#.,.##,.#,.,###,##,#",
     {{4, 4}, {300, 301}, {313, 315}, {323, 323}, {600, 608}, {804, 804}, {1004, 1004},
      {1006, 1006}, {1008, 1008}, {1207, 1207}}},
    {"#.#,#.,.#,.,#", {{201, 201}, {304, 305}, {1107, 1107}}},
    {"##,#", {{203, 203}, {322, 322}, {1502, 1502}, {1504, 1504}}},
    {"##.#,#.#,#.,.#,.,##,#",
     {{208, 208}, {308, 309}, {311, 312}, {324, 329}, {915, 915}, {1001, 1001}, {1102, 1102},
      {1202, 1202}, {1208, 1208}}},
    {"####.#,###.#,##.#,#.#,#.,.#,.,####,###,##,#", {{302, 303}, {306, 307}, {907, 907}}},
    {"##.##,##.#,#.##,#.#,##.,#.,.##,.#,.,##,#",
     {{310, 310}, {316, 316}, {805, 805}, {1101, 1101}, {1104, 1104}, {1501, 1501}}},
    {"###,##,#",
     {{321, 321}, {507, 507}, {700, 701}, {704, 705}, {801, 801}, {901, 901}, {903, 903},
      {905, 905}, {914, 914}, {1106, 1106}, {1201, 1201}, {1203, 1203}, {1205, 1205},
      {1300, 1300}}},
    {"#.##,#.#,#.,.##,.#,.,#", {{509, 509}}},
    {"#.###,#.##,#.#,#.,.###,.##,.#,.,#", {{510, 510}}},
};

// With `whole` the text must match the alternative exactly; without it, the text may be a prefix.
// '#' takes a digit and any other character must match itself, so for "##.#" the text "1" fits as
// a prefix and "12.5" fits whole.
bool FitsAlternative(std::string_view alt, std::string_view text, bool whole)
{
    if (text.size() > alt.size() || (whole && text.size() != alt.size())) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char p = alt[i];
        const char c = text[i];
        if (p == '#' ? (c < '0' || c > '9') : c != p) return false;
    }
    return true;
}

std::int32_t Pow10(int n)
{
    // n of zero or less gives 1.
    std::int32_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

} // namespace

bool IsEditableRow(int group, int index, bool onlineEdit)
{
    if (group == 13 && index <= 4) return false;
    if (group == 15 && index <= 4) return false;
    if (group == 15 && index == 6) return onlineEdit;
    return true;
}

std::string_view PictureOfCode(int code)
{
    // The first group listing a code wins, so the order of kPictures matters wherever ranges
    // overlap.
    for (const PictureGroup& g : kPictures)
        for (const PictureRange& r : g.Codes)
            if (code >= r.First && code <= r.Last) return g.Picture;
    return kIntegerFour;
}

PictureFit FitPicture(std::string_view picture, std::string_view text)
{
    // An empty text counts as partial even before any alternative is tried.
    bool partial = text.empty();
    std::size_t start = 0;
    // `start <= size` also checks the empty alternative after a trailing comma; the loop ends when
    // start passes the end.
    while (start <= picture.size()) {
        std::size_t end = picture.find(',', start);
        if (end == std::string_view::npos) end = picture.size();
        const std::string_view alt = picture.substr(start, end - start);
        if (FitsAlternative(alt, text, true)) return PictureFit::Complete;
        if (FitsAlternative(alt, text, false)) partial = true;
        start = end + 1;
    }
    return partial ? PictureFit::Partial : PictureFit::Invalid;
}

std::string EntryText(std::uint8_t kind, std::int32_t value)
{
    if (EditKindFourDigits(kind)) {
        char text[16];
        // Four-digit kinds print with leading zeros, so 7 becomes "0007".
        std::snprintf(text, sizeof text, "%04d", static_cast<int>(value));
        return text;
    }
    return FormatScaledValue(value, EditKindDecimals(kind));
}

std::int32_t EntryValue(std::uint8_t kind, std::string_view text)
{
    // Only the first 9 characters, the width of the entry box, are read.
    text = text.substr(0, kEntryTextLength);
    const int decimals = EditKindFourDigits(kind) ? 0 : EditKindDecimals(kind);
    std::int32_t whole = 0;
    std::int32_t fraction = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (char c : text) {
        if (c == ' ') c = '0';
        if (c == '.') {
            // A point ends the reading when the kind has no decimals or a point was already seen.
            if (afterPoint || decimals == 0) break;  // nothing after a second point counts
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (!afterPoint) {
            // No digit is added once the whole part exceeds 99999999, so the int32 cannot
            // overflow.
            if (whole > 99999999) break;  // the entry box holds 9 characters; never overflow
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < decimals) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        }
    }
    // With 2 decimals, "12.5" gives whole 12, fraction 5 and one digit: 12*100 + 5*10 = 1250.
    const std::int64_t scaled = static_cast<std::int64_t>(whole) * Pow10(decimals) +
                                static_cast<std::int64_t>(fraction) * Pow10(decimals - fractionDigits);
    // Results above INT32_MAX are clamped to it.
    return scaled > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(scaled);
}

bool IsAllowedPasswordMode(std::int32_t value)
{
    return value == 0 || value == 1110 || value == 1111 || value == 1112;
}

std::optional<std::string> CheckEntry(int code, std::int32_t value, const RangeTexts& texts)
{
    const ParameterLimits limits = LimitsOfCode(code);
    const bool passwordMode = code == 1506;
    // Equal Max and Min mean the code has no range to check.
    const bool outside = limits.Max != limits.Min && (value > limits.Max || value < limits.Min);
    if (!outside && !(passwordMode && !IsAllowedPasswordMode(value))) return std::nullopt;

    const std::uint8_t kind = EditKindOfCode(code);
    char codeText[16];
    // Code 1506 is written as "15-06".
    std::snprintf(codeText, sizeof codeText, "%d-%02d", code / 100, code % 100);
    std::string message;
    message.append(texts.OverRange).append(texts.CodeLabel).append(codeText).append("\n\n");
    message.append(texts.RangeLabel);
    if (passwordMode) {
        // 15-06 lists its allowed values in place of a min~max range.
        message.append("0,1110/1111/1112");
    } else {
        message.append(EntryText(kind, limits.Min)).append("~").append(EntryText(kind, limits.Max));
    }
    return message;
}

} // namespace fv::parameters
