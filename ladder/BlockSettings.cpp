// Decoding and encoding of function-block entries and the fixed-point texts of their values.
#include "ladder/BlockSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fv {

namespace {

// The dialog's rules have been applied; the layout places the values.
void Store(const BlockValues& v, FunctionBlockEntry& e) {
  // Zeroing first makes every byte the layout does not place 0. It also clears shared bytes, since
  // WriteSlot keeps the other nibble of a byte.
  e.d.fill(0);
  WriteBlockValues(v, e);
}
// Only 0, 1 and 2 decimals are expected; any other n gives 100.
int Pow10(int n) { return n == 0 ? 1 : n == 1 ? 10 : 100; }

}  // namespace

TimerSettings DecodeTimer(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::T, e);
  TimerSettings s;
  // BlockMode clamps the mode into the kind's range. The bases are then clamped to 1..3, so a zero
  // nibble reads as base 1.
  s.mode = BlockMode(ElementKind::T, e);
  s.preset = {v.value[0], v.value[1]};
  s.reset = v.input[0];
  s.base = {std::clamp(v.base[0], 1, 3), std::clamp(v.base[1], 1, 3)};
  return s;
}

void Encode(const TimerSettings& s, FunctionBlockEntry& e) {
  BlockValues v{ElementKind::T, s.mode};
  // Only mode 7 keeps the second preset and base. Other modes store 0 and base 1, so leftover
  // dialog values are not written.
  v.value = {s.preset[0], s.mode == 7 ? s.preset[1] : 0, 0, 0};
  // Modes without a reset input store two blanks in place of the reference.
  v.input[0] = TimerSettings::HasReset(s.mode) ? s.reset : BlockInput{' ', ' '};
  v.base = {s.base[0], s.mode == 7 ? s.base[1] : 1};
  Store(v, e);
}

CounterSettings DecodeCounter(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::C, e);
  CounterSettings s;
  s.mode = BlockMode(ElementKind::C, e);
  s.preset = v.value[0];
  s.direction = v.input[0];
  s.reset = v.input[1];
  return s;
}

void Encode(const CounterSettings& s, FunctionBlockEntry& e) {
  BlockValues v{ElementKind::C, s.mode};
  v.value[0] = s.preset;
  v.input = {s.direction, s.reset};
  Store(v, e);
}

AnalogSettings DecodeAnalog(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::G, e);
  AnalogSettings s;
  s.mode = BlockMode(ElementKind::G, e);
  // The quantity is clamped to 1..7. The unit is kept, clamped to 0..3, only for V3..V5, and is 0
  // otherwise.
  s.quantity = std::clamp(v.quantity, 1, 7);
  s.upper = v.value[0];
  s.lower = v.value[1];
  s.unit = (s.quantity >= 3 && s.quantity <= 5) ? std::clamp(v.unit, 0, 3) : 0;
  return s;
}

void Encode(const AnalogSettings& s, FunctionBlockEntry& e) {
  BlockValues v{ElementKind::G, s.mode};
  v.quantity = s.quantity;
  // Mode 1 stores the upper limit as 0 and mode 2 the lower, so only the limits a mode uses keep
  // their values.
  v.value[0] = s.mode == 1 ? 0 : s.upper;
  v.value[1] = s.mode == 2 ? 0 : s.lower;
  v.unit = (s.quantity >= 3 && s.quantity <= 5) ? s.unit : 0;
  Store(v, e);
}

EncoderSettings DecodeEncoder(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::H, e);
  EncoderSettings s;
  s.mode = BlockMode(ElementKind::H, e);
  s.a2 = v.value[0];
  s.c = v.value[1];
  s.direction = v.input[0];
  s.reset = v.input[1];
  return s;
}

void Encode(const EncoderSettings& s, FunctionBlockEntry& e) {
  BlockValues v{ElementKind::H, s.mode};
  // Both values are held to 16 bits before storing, although the five BCD digits could hold up to
  // 99999.
  v.value[0] = std::clamp(s.a2, 0, 65535);
  v.value[1] = std::clamp(s.c, 0, 65535);
  v.input = {s.direction, s.reset};
  Store(v, e);
}

ControlSettings DecodeControl(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::F, e);
  ControlSettings s;
  // Control has no mode. The sources are clamped to 0..2 and the other values are taken as stored.
  s.setSource = std::clamp(v.source[0], 0, 2);
  s.segmentSource = std::clamp(v.source[1], 0, 2);
  s.acceleration = v.value[0];
  s.deceleration = v.value[1];
  s.setFrequency = v.value[2];
  s.segmentFrequency = v.value[3];
  s.forwardReverse = v.input[0];
  s.terminal = v.input[1];
  return s;
}

void Encode(const ControlSettings& s, FunctionBlockEntry& e) {
  BlockValues v{ElementKind::F};
  v.source = {s.setSource, s.segmentSource};
  // A frequency taken from V3 or V5 is stored as 0. Only a source of 0 keeps its own frequency.
  v.value = {s.acceleration, s.deceleration, s.setSource == 0 ? s.setFrequency : 0,
             s.segmentSource == 0 ? s.segmentFrequency : 0};
  v.input = {s.forwardReverse, s.terminal};
  Store(v, e);
}

// For example, quantity 4 with unit 1 gives one decimal, scale 100, maximum 2000 and "mA". A unit
// outside 1..3 means volts, and quantities other than 3..7 fall to Hz with two decimals.
AnalogFormat AnalogFormatOf(int quantity, int unit) {
  if (quantity >= 3 && quantity <= 5) {
    switch (unit) {
      case 1: return {1, 100, 2000, "mA"};
      case 2: return {2, 100, 65000, "Hz"};
      case 3: return {0, 10, 10000, ""};
      default: return {1, 100, 1000, "V"};
    }
  }
  if (quantity == 6) return {1, 100, 99990, "A"};
  if (quantity == 7) return {1, 100, 20000, "%"};
  return {2, 100, 65000, "Hz"};
}

std::string FormatFixed(int value, int intDigits, int decimals) {
  // Negative values print as 0. FormatFixed(1234, 3, 1) gives "123.4", and snprintf does not cut
  // wider integer parts, so 12345 gives "1234.5".
  value = std::max(value, 0);
  const int p = Pow10(decimals);
  char buf[32];
  if (decimals == 0)
    std::snprintf(buf, sizeof buf, "%0*d", intDigits, value);
  else
    std::snprintf(buf, sizeof buf, "%0*d.%0*d", intDigits, value / p, decimals, value % p);
  return buf;
}

int ParseFixed(std::string_view text, int decimals) {
  long whole = 0, frac = 0;
  int fracDigits = 0;
  bool point = false;
  for (char ch : text) {
    // A further point does not restart the fraction; digits after it keep filling the same
    // decimals.
    if (ch == '.') {
      point = true;
      continue;
    }
    // Any character other than a digit or a point counts as the digit 0, so "1x5" reads as 105.
    const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : 0;
    if (!point) {
      // Once the whole part reaches 100000000, further integer digits are dropped.
      if (whole < 100000000) whole = whole * 10 + digit;
    } else if (fracDigits < decimals) {
      frac = frac * 10 + digit;
      ++fracDigits;
    }
  }
  // For example, "12.5" with 2 decimals gives whole 12 and fraction 5 of one digit. The fraction
  // is scaled to 50, so the result is 1250.
  for (; fracDigits < decimals; ++fracDigits) frac *= 10;
  const long v = whole * Pow10(decimals) + frac;
  return static_cast<int>(std::min(v, 999999999L));
}

std::string FormatTimerValue(int value, int base) {
  // Base 1 shows tenths with three integer digits; any other base shows four whole digits.
  return base == 1 ? FormatFixed(value, 3, 1) : FormatFixed(value, 4, 0);
}

int ParseTimerValue(std::string_view text, int base) { return ParseFixed(text, base == 1 ? 1 : 0); }

std::string FormatAnalog(int stored, const AnalogFormat& f) {
  // The shown units are stored times 10^decimals divided by storedScale, truncated. With volts,
  // stored 1055 gives 105 tenths, which prints as "010.5".
  const int shown = static_cast<int>(static_cast<long>(stored) * Pow10(f.decimals) / f.storedScale);
  return FormatFixed(shown, f.decimals == 0 ? 4 : 3, f.decimals);
}

int ParseAnalog(std::string_view text, const AnalogFormat& f) {
  const long shown = ParseFixed(text, f.decimals);
  // This is the inverse of FormatAnalog: "10.0" volts gives 100 tenths, and 100 × 100 / 10 stores
  // 1000.
  return static_cast<int>(shown * f.storedScale / Pow10(f.decimals));
}

}  // namespace fv
