// Digit steps, limits and unit conversions behind the analog and encoder tool windows.
#include "simulator/SimulationTools.h"

#include <algorithm>
#include <cstdio>

namespace fv {

namespace {

// The ceiling of any five-digit value the tools show or step to.
constexpr int kMaxFiveDigits = 99999;
// The lowest Amp value that "-" leaves for V3..V5.
constexpr int kAmpFloor = 4;

// Hundredths are shown for quantities 1 and 2, and for V3..V5 when the Freq unit is selected.
bool ShowsHundredths(int q, AnalogUnit unit) {
  return q == 1 || q == 2 || (Quantities::HasUnits(q) && unit == AnalogUnit::Freq);
}

// Returns a reference, so callers write straight into the selected unit slot or the plain
// quantity.
int& EditedValue(Quantities& v, int q, AnalogUnit unit) {
  return Quantities::HasUnits(q) ? v.Unit(q, unit) : v.QuantityValue[static_cast<size_t>(q)];
}

// After editing one unit of V3..V5: the quantity from it, the other units from the quantity.
void Recompute(Quantities& v, int q, AnalogUnit edited) {
  if (!Quantities::HasUnits(q)) return;
  const int value = v.Unit(q, edited);
  v.QuantityValue[static_cast<size_t>(q)] = QuantityFromUnit(edited, value);
  SetUnitsFromQuantity(v, q);
  // The edited unit is restored after the round trip, because integer division can change it. Freq
  // 100 gives quantity 100 * 1000 / 6500 = 15, which gives back 15 * 6500 / 1000 = 97. Restoring
  // keeps 100 on screen.
  v.Unit(q, edited) = value;
}

}  // namespace

int DigitStep(int cursor) {
  static constexpr int kSteps[5] = {10000, 1000, 100, 10, 1};
  // An out-of-range cursor uses the step at the nearer end.
  return kSteps[std::clamp(cursor, 0, 4)];
}

int StepDown(int value, int cursor) {
  const int step = DigitStep(cursor);
  // Example: value 50 with cursor 1 (step 1000) stays 50 rather than dropping to 0.
  return value >= step ? value - step : value;
}

int StepUp(int value, int cursor) {
  const int step = DigitStep(cursor);
  // Example: 99500 with step 1000 stays 99500.
  return value <= kMaxFiveDigits - step ? value + step : value;
}

int UnitFromQuantity(AnalogUnit unit, int q) {
  switch (unit) {
    // Quantity 1000 maps to 100 V units, 200 Amp units, 6500 Freq units and 1000 Scale units.
    case AnalogUnit::Volt: return q * 100 / 1000;
    case AnalogUnit::Amp: return q * 200 / 1000;
    case AnalogUnit::Freq: return q * 6500 / 1000;
    case AnalogUnit::Scale: return q;
  }
  return q;
}

int QuantityFromUnit(AnalogUnit unit, int value) {
  switch (unit) {
    case AnalogUnit::Volt: return value * 1000 / 100;
    case AnalogUnit::Amp: return value * 1000 / 200;
    case AnalogUnit::Freq: return value * 1000 / 6500;
    case AnalogUnit::Scale: return value;
  }
  return value;
}

void SetUnitsFromQuantity(Quantities& v, int q) {
  if (!Quantities::HasUnits(q)) return;
  const int quantity = v.QuantityValue[static_cast<size_t>(q)];
  for (int u = 0; u < kUnitCount; ++u)
    v.Unit(q, static_cast<AnalogUnit>(u)) = UnitFromQuantity(static_cast<AnalogUnit>(u), quantity);
}

int AnalogEditedValue(const Quantities& v, int q, AnalogUnit unit) {
  return Quantities::HasUnits(q) ? v.Unit(q, unit) : v.QuantityValue[static_cast<size_t>(q)];
}

int AnalogLimit(int q, AnalogUnit unit) {
  // Quantities 1 and 2 cap at 65000 and quantity 7 at 20000. V3..V5 cap by unit, and everything
  // else caps at five digits.
  if (q == 1 || q == 2) return 65000;
  if (q == 7) return 20000;
  if (!Quantities::HasUnits(q)) return kMaxFiveDigits;
  switch (unit) {
    case AnalogUnit::Volt: return 1000;
    case AnalogUnit::Amp: return 2000;
    case AnalogUnit::Freq: return 65000;
    case AnalogUnit::Scale: return 10000;
  }
  return kMaxFiveDigits;
}

int AnalogCursorPositions(int q, AnalogUnit unit) { return ShowsHundredths(q, unit) ? 5 : 4; }

int AnalogNextCursor(int cursor, int q, AnalogUnit unit) {
  // The cursor wraps back to the first digit after the last position.
  return (cursor + 1) % AnalogCursorPositions(q, unit);
}

std::string AnalogCaretText(int cursor, int q, AnalogUnit unit) {
  static constexpr const char* kCarets[5] = {"^     ", " ^    ", "  ^   ", "    ^ ", "     ^"};
  // The Scale text has no decimal point, so its fourth digit sits one column left of where the
  // other formats put the digit after the point.
  if (cursor == 3 && Quantities::HasUnits(q) && unit == AnalogUnit::Scale) return "   ^  ";
  return kCarets[std::clamp(cursor, 0, 4)];
}

AnalogDisplay AnalogValueText(const Quantities& v, int q, AnalogUnit unit) {
  char c[8];
  // The value is clamped to 0..99999, so %05d always gives exactly five digits for the slicing
  // below.
  std::snprintf(c, sizeof c, "%05d", std::clamp(AnalogEditedValue(v, q, unit), 0, kMaxFiveDigits));
  char text[12];
  const char* unitText = "";
  if (Quantities::HasUnits(q) && unit == AnalogUnit::Scale) {
    // Scale shows only the first four of the five digits: 10000 is shown as "1000".
    std::snprintf(text, sizeof text, "%c%c%c%c  ", c[0], c[1], c[2], c[3]);
  } else if (ShowsHundredths(q, unit)) {
    // Example: 06500 is shown as "065.00" Hz.
    std::snprintf(text, sizeof text, "%c%c%c.%c%c", c[0], c[1], c[2], c[3], c[4]);
    unitText = "Hz";
  } else {
    // Example: 01000 is shown as "010.0 ".
    std::snprintf(text, sizeof text, "%c%c%c.%c ", c[0], c[1], c[2], c[3]);
    if (q == 6) unitText = "A";
    else if (q == 7) unitText = "%";
    else unitText = unit == AnalogUnit::Volt ? "V" : "mA";
  }
  return {text, unitText};
}

void AnalogMinus(Quantities& v, int q, AnalogUnit unit, int cursor) {
  int& value = EditedValue(v, q, unit);
  value = StepDown(value, cursor);
  // The Amp floor applies only after a step down, not after a direct set.
  if (Quantities::HasUnits(q) && unit == AnalogUnit::Amp && value < kAmpFloor) value = kAmpFloor;
  Recompute(v, q, unit);
}

void AnalogPlus(Quantities& v, int q, AnalogUnit unit, int cursor) {
  int& value = EditedValue(v, q, unit);
  // StepUp already keeps the value at most 99999. The minimum then enforces the tighter per-unit
  // limit.
  value = std::min(StepUp(value, cursor), AnalogLimit(q, unit));
  Recompute(v, q, unit);
}

void AnalogSetValue(Quantities& v, int q, AnalogUnit unit, int value) {
  EditedValue(v, q, unit) = value;
  Recompute(v, q, unit);
}

// Selecting a unit rebuilds every unit from the quantity, so an edited value kept by Recompute is
// replaced by its round-trip value, for example Freq 100 becomes 97.
void AnalogSelectUnit(Quantities& v, int q) { SetUnitsFromQuantity(v, q); }

int EncoderMinus(int value, int cursor) { return StepDown(value, cursor); }

// Encoder values cap at 65535, below the five-digit step ceiling.
int EncoderPlus(int value, int cursor) { return std::min(StepUp(value, cursor), kEncoderToolMax); }

int EncoderNextCursor(int cursor) { return (cursor + 1) % 5; }

std::string EncoderCaretText(int cursor) {
  static constexpr const char* kCarets[5] = {" ^     ", "  ^    ", "   ^   ", "    ^  ", "     ^ "};
  return kCarets[std::clamp(cursor, 0, 4)];
}

std::string EncoderValueText(int value) {
  char text[12];
  // The leading space lines the digits up with the caret strings, which start one column in.
  std::snprintf(text, sizeof text, " %05d", std::clamp(value, 0, kMaxFiveDigits));
  return text;
}

}  // namespace fv
