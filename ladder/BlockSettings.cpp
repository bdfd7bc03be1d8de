// Decoding and encoding of function-block entries and the fixed-point texts of their values.
#include "ladder/BlockSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fv {

namespace {

void PutBcd4(FunctionBlockEntry& e, int i, int v) { IntToBcdPair(v, e.d[i], e.d[i + 1]); }
void PutRef(FunctionBlockEntry& e, int i, const BlockInput& r) {
  e.d[i] = r[0];
  e.d[i + 1] = r[1];
}
void ClearData(FunctionBlockEntry& e) { e.d.fill(0); }
int Pow10(int n) { return n == 0 ? 1 : n == 1 ? 10 : 100; }

}  // namespace

TimerSettings DecodeTimer(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::T, e);
  TimerSettings s;
  s.mode = std::clamp(v.mode, 1, 7);
  s.preset = {v.value[0], v.value[1]};
  s.reset = v.input[0];
  s.base = {std::clamp(v.base[0], 1, 3), std::clamp(v.base[1], 1, 3)};
  return s;
}

void Encode(const TimerSettings& s, FunctionBlockEntry& e) {
  ClearData(e);
  e.d[0] = static_cast<uint8_t>(s.mode << 4);
  PutBcd4(e, 1, s.preset[0]);
  PutBcd4(e, 3, s.mode == 7 ? s.preset[1] : 0);
  PutRef(e, 5, TimerSettings::HasReset(s.mode) ? s.reset : BlockInput{' ', ' '});
  e.d[7] = static_cast<uint8_t>(((s.mode == 7 ? s.base[1] : 1) << 4) | s.base[0]);
}

CounterSettings DecodeCounter(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::C, e);
  CounterSettings s;
  s.mode = std::clamp(v.mode, 1, 4);
  s.preset = v.value[0];
  s.direction = v.input[0];
  s.reset = v.input[1];
  return s;
}

void Encode(const CounterSettings& s, FunctionBlockEntry& e) {
  ClearData(e);
  e.d[0] = static_cast<uint8_t>(s.mode << 4);
  PutBcd4(e, 1, s.preset);
  PutRef(e, 3, s.direction);
  PutRef(e, 5, s.reset);
}

AnalogSettings DecodeAnalog(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::G, e);
  AnalogSettings s;
  s.mode = std::clamp(v.mode, 1, 3);
  s.quantity = std::clamp(v.quantity, 1, 7);
  s.upper = v.value[0];
  s.lower = v.value[1];
  s.unit = (s.quantity >= 3 && s.quantity <= 5) ? std::clamp(v.unit, 0, 3) : 0;
  return s;
}

void Encode(const AnalogSettings& s, FunctionBlockEntry& e) {
  ClearData(e);
  const int upper = s.mode == 1 ? 0 : std::clamp(s.upper, 0, 99999);
  const int lower = s.mode == 2 ? 0 : std::clamp(s.lower, 0, 99999);
  e.d[0] = static_cast<uint8_t>((s.mode << 4) | s.quantity);
  PutBcd4(e, 1, upper);
  PutBcd4(e, 3, lower);
  e.d[5] = static_cast<uint8_t>(((upper / 10000) << 4) | (lower / 10000));
  e.d[6] = static_cast<uint8_t>((s.quantity >= 3 && s.quantity <= 5) ? s.unit : 0);
}

EncoderSettings DecodeEncoder(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::H, e);
  EncoderSettings s;
  s.mode = std::clamp(v.mode, 1, 2);
  s.a2 = v.value[0];
  s.c = v.value[1];
  s.direction = v.input[0];
  s.reset = v.input[1];
  return s;
}

void Encode(const EncoderSettings& s, FunctionBlockEntry& e) {
  ClearData(e);
  const int a2 = std::clamp(s.a2, 0, 65535);
  const int c = std::clamp(s.c, 0, 65535);
  e.d[0] = static_cast<uint8_t>((s.mode - 1) << 4);
  PutBcd4(e, 1, a2);
  PutBcd4(e, 3, c);
  PutRef(e, 5, s.direction);
  PutRef(e, 7, s.reset);
  e.d[9] = static_cast<uint8_t>(((a2 / 10000) << 4) | (c / 10000));
}

ControlSettings DecodeControl(const FunctionBlockEntry& e) {
  const BlockValues v = DecodeBlockValues(ElementKind::F, e);
  ControlSettings s;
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
  ClearData(e);
  const int acc = std::clamp(s.acceleration, 0, 99999);
  const int dec = std::clamp(s.deceleration, 0, 99999);
  const int setF = s.setSource == 0 ? std::clamp(s.setFrequency, 0, 99999) : 0;
  const int segF = s.segmentSource == 0 ? std::clamp(s.segmentFrequency, 0, 99999) : 0;
  e.d[0] = static_cast<uint8_t>((s.setSource << 4) | s.segmentSource);
  PutBcd4(e, 1, acc);
  PutBcd4(e, 3, dec);
  PutBcd4(e, 5, setF);
  PutBcd4(e, 7, segF);
  PutRef(e, 9, s.forwardReverse);
  PutRef(e, 11, s.terminal);
  e.d[13] = static_cast<uint8_t>(((acc / 10000) << 4) | (dec / 10000));
  e.d[14] = static_cast<uint8_t>(((setF / 10000) << 4) | (segF / 10000));
}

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
    if (ch == '.') {
      point = true;
      continue;
    }
    const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : 0;
    if (!point) {
      if (whole < 100000000) whole = whole * 10 + digit;
    } else if (fracDigits < decimals) {
      frac = frac * 10 + digit;
      ++fracDigits;
    }
  }
  for (; fracDigits < decimals; ++fracDigits) frac *= 10;
  const long v = whole * Pow10(decimals) + frac;
  return static_cast<int>(std::min(v, 999999999L));
}

std::string FormatTimerValue(int value, int base) {
  return base == 1 ? FormatFixed(value, 3, 1) : FormatFixed(value, 4, 0);
}

int ParseTimerValue(std::string_view text, int base) { return ParseFixed(text, base == 1 ? 1 : 0); }

std::string FormatAnalog(int stored, const AnalogFormat& f) {
  const int shown = static_cast<int>(static_cast<long>(stored) * Pow10(f.decimals) / f.storedScale);
  return FormatFixed(shown, f.decimals == 0 ? 4 : 3, f.decimals);
}

int ParseAnalog(std::string_view text, const AnalogFormat& f) {
  const long shown = ParseFixed(text, f.decimals);
  return static_cast<int>(shown * f.storedScale / Pow10(f.decimals));
}

}  // namespace fv
