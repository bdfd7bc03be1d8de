// Value arithmetic of the Simulation Analog and Encoder tools: digit steps, limits, unit
// conversions and the texts shown. The tool windows only call these.
#pragma once

#include <string>

#include "simulator/ElementImage.h"

namespace fv {

// --- Digit steps shared by both tools (cursor 0..4 stands for 10^(4 - cursor)) ---------------
int DigitStep(int cursor);
// Subtracts the step only when the value holds it; never negative.
int StepDown(int value, int cursor);
// Adds the step only when the result stays at most 99999.
int StepUp(int value, int cursor);

// --- Analog tool -------------------------------------------------------------------------------
// Unit conversions of V3..V5 (integer division throughout).
int UnitFromQuantity(AnalogUnit unit, int q);
int QuantityFromUnit(AnalogUnit unit, int value);
// The four unit values of quantity q recomputed from its QuantityValue.
void SetUnitsFromQuantity(Quantities& v, int q);

// The number the tool edits and shows: the unit value for V3..V5, the quantity otherwise.
int AnalogEditedValue(const Quantities& v, int q, AnalogUnit unit);
// Upper bound of that number.
int AnalogLimit(int q, AnalogUnit unit);
// Digit positions the cursor walks through: 5 for hundredths-shown values, else 4.
int AnalogCursorPositions(int q, AnalogUnit unit);
int AnalogNextCursor(int cursor, int q, AnalogUnit unit);
std::string AnalogCaretText(int cursor, int q, AnalogUnit unit);

struct AnalogDisplay {
  std::string value;
  std::string unit;
};
AnalogDisplay AnalogValueText(const Quantities& v, int q, AnalogUnit unit);

// "-" and "+": edit the number, then for V3..V5 recompute the quantity and the other units.
void AnalogMinus(Quantities& v, int q, AnalogUnit unit, int cursor);
void AnalogPlus(Quantities& v, int q, AnalogUnit unit, int cursor);
// The edited number set directly (the unit value for V3..V5, the quantity otherwise); for V3..V5
// the quantity and the other units follow it as after "-" and "+". No limit is applied.
void AnalogSetValue(Quantities& v, int q, AnalogUnit unit, int value);
// Unit selection: the four unit values from the quantity.
void AnalogSelectUnit(Quantities& v, int q);

// --- Encoder tool ------------------------------------------------------------------------------
inline constexpr int kEncoderToolMax = 65535;
int EncoderMinus(int value, int cursor);
int EncoderPlus(int value, int cursor);
int EncoderNextCursor(int cursor);
std::string EncoderCaretText(int cursor);
std::string EncoderValueText(int value);

}  // namespace fv
