// The settings of a function-block entry as the coil dialog and the block information box show
// them: the stored values (BlockValues) folded into the dialog's ranges, encoded back into the
// entry's data bytes, and the fixed-point text forms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ladder/BlockValues.h"
#include "ladder/LadderProgram.h"

namespace fv {


struct TimerSettings {
  int mode = 1;                 // 1..7
  std::array<int, 2> preset{};  // units of the time base (tenths for base 1)
  std::array<int, 2> base{1, 1};
  BlockInput reset{' ', ' '};
  static bool HasReset(int mode) { return mode == 2 || mode == 3 || mode == 4 || mode == 6; }
};
struct CounterSettings {
  int mode = 1;
  int preset = 0;
  BlockInput direction{'I', '1'};
  BlockInput reset{'I', '1'};
};
struct AnalogSettings {
  int mode = 1;      // 1 lower, 2 upper, 3 both
  int quantity = 1;  // V1..V7
  int upper = 0;     // stored form (see AnalogFormatOf)
  int lower = 0;
  int unit = 0;  // V3..V5: 0 Volt., 1 Amp., 2 Freq., 3 Scale
};
struct EncoderSettings {
  int mode = 1;  // 1 or 2
  int a2 = 0;
  int c = 1;
  BlockInput direction{'I', '1'};
  BlockInput reset{'I', '1'};
};
struct ControlSettings {
  int setSource = 0;  // 0 "n", 1 "V3", 2 "V5"
  int segmentSource = 0;
  int acceleration = 0;  // tenths of a second
  int deceleration = 0;
  int setFrequency = 0;  // hundredths of a hertz
  int segmentFrequency = 0;
  BlockInput forwardReverse{'I', '1'};
  BlockInput terminal{'I', '1'};
};

TimerSettings DecodeTimer(const FunctionBlockEntry& e);
CounterSettings DecodeCounter(const FunctionBlockEntry& e);
AnalogSettings DecodeAnalog(const FunctionBlockEntry& e);
EncoderSettings DecodeEncoder(const FunctionBlockEntry& e);
ControlSettings DecodeControl(const FunctionBlockEntry& e);
// Writes the data bytes d0..d14 (the tag stays); fields the kind does not have become 0.
void Encode(const TimerSettings& s, FunctionBlockEntry& e);
void Encode(const CounterSettings& s, FunctionBlockEntry& e);
void Encode(const AnalogSettings& s, FunctionBlockEntry& e);
void Encode(const EncoderSettings& s, FunctionBlockEntry& e);
void Encode(const ControlSettings& s, FunctionBlockEntry& e);

// How an analog limit of a quantity (and unit for V3..V5) is shown and stored.
struct AnalogFormat {
  int decimals;    // shown decimals: 0, 1 or 2
  int storedScale; // stored value = shown value x storedScale
  int maxStored;
  const char* unit;
};
AnalogFormat AnalogFormatOf(int quantity, int unit);

// Fixed-point texts: value in units of 10^-decimals, intDigits digits before the point, zero
// padded ("%d%d%d.%d" is FormatFixed(v, 3, 1)).
std::string FormatFixed(int value, int intDigits, int decimals);
// Reads a typed value into units of 10^-decimals: blanks count as zeros, no point means whole
// units, fewer decimals are scaled up, extra ones are dropped.
int ParseFixed(std::string_view text, int decimals);

// Timer values by time base: 0.1 s as "%d%d%d.%d", otherwise "%04d".
std::string FormatTimerValue(int value, int base);
int ParseTimerValue(std::string_view text, int base);
// Analog limits and current values in their format.
std::string FormatAnalog(int stored, const AnalogFormat& f);
int ParseAnalog(std::string_view text, const AnalogFormat& f);

}  // namespace fv
