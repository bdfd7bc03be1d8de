// The texts the monitors show for a drive's values, in one place for the Inverter Status window,
// both monitor dialogs and fvcli: the measured values picked digit by digit from "%05d", the
// fault texts, a parameter value in its display format, the entry conversion of the monitor's
// edits and their range messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fv::monitor {

// "%05d" of the value, then "%c%c%c.%c%c": 6000 -> "060.00". A value past five digits keeps
// every digit ("2640.00") rather than dropping some.
std::string HundredthsText(long long value);
// "%05d", then the last four digits as "%c%c%c.%c": 2200 -> "220.0"; past four digits all are
// kept ("1000.0").
std::string TenthsText(long long value);

// Fault text by fault code (low byte of register 289); empty for codes without a text.
std::string_view FaultText(int code);

// A parameter value as the monitors and the parameter page show it: four digits for the code
// parameters, else the value with the parameter's decimals.
std::string ParameterValueText(int code, int32_t value);

// The monitor's entry conversion: spaces count as '0'; a point counts as the decimal point when
// it is the first character or is followed by 1..d characters; every point is then dropped and
// the digits read as N, the value N x 10^(d - min(j, d)) with j the characters after the counting
// point. With d = 0 only the digits before the first point are read.
int32_t ParseScaledValue(std::string_view text, int decimals);
// The decimals ParseScaledValue takes for a parameter's data edit (0 for four-digit codes).
int EntryDecimals(int code);
// The frequency edit always reads hundredths.
inline constexpr int kFrequencyDecimals = 2;
inline constexpr int kEditLength = 6;  // characters the monitors' edits take

struct RangeTexts {
  std::string_view overRange;   // string 5050 "Over Range !!\n\n"
  std::string_view codeLabel;   // string 5051 "Code:"
  std::string_view rangeLabel;  // string 5052 "Range Value:"
};
// The message for a frequency command outside 3-01..3-00, or nothing when it may be sent.
std::optional<std::string> FrequencyRangeMessage(int value, int lower, int upper, const RangeTexts& texts);
// The message for a parameter value outside its range (15-06: 0, 1110, 1111, 1112 only).
std::optional<std::string> ParameterRangeMessage(int code, int32_t value, const RangeTexts& texts);

// "%d-%02d"
std::string CodeLabel(int code);

}  // namespace fv::monitor
