// Value entry on the parameter page without the window: which rows may be edited, the input
// picture of each code, text-to-value rules by edit kind, the range check and its message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fv::parameters {

inline constexpr int kEntryTextLength = 9;  // characters the entry box takes

// Rows 13-00..13-04 and 15-00..15-04 are read only; 15-06 is written only with online editing.
bool IsEditableRow(int group, int index, bool onlineEdit);

// The validator picture of a code: alternatives separated by ',', '#' a digit, '.' itself.
std::string_view PictureOfCode(int code);

enum class PictureFit { Invalid, Partial, Complete };
// Complete: the text is one alternative; Partial: it can still grow into one (the empty text too).
PictureFit FitPicture(std::string_view picture, std::string_view text);

// The entry box text of a value: four digits with leading zeros for four-digit kinds, otherwise
// the value with the kind's decimals, no padding.
std::string EntryText(std::uint8_t kind, std::int32_t value);

// Text to scaled value. Blanks count as the digit 0; a point is accepted where it leaves at most
// the kind's decimals after it; an empty text reads as 0.
std::int32_t EntryValue(std::uint8_t kind, std::string_view text);

// 15-06 takes only these values.
bool IsAllowedPasswordMode(std::int32_t value);

struct RangeTexts {
    std::string_view OverRange;   // "Over Range !!\n\n"
    std::string_view CodeLabel;   // "Code:"
    std::string_view RangeLabel;  // "Range Value:"
};

// The over-range message of a value, or nothing when the value may be stored.
std::optional<std::string> CheckEntry(int code, std::int32_t value, const RangeTexts& texts);

} // namespace fv::parameters
