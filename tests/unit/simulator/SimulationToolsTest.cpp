// Analog and encoder tool arithmetic: digit steps, limits, unit conversions and shown texts.
#include <gtest/gtest.h>

#include "simulator/SimulationTools.h"

namespace fv {
namespace {

TEST(AnalogTool, VoltStepThenEveryUnitShowsTheSameQuantity) {
  Quantities v;
  // Cursor 1 raises the volt number from 0 to 1000, and the shared quantity becomes 10000, ten
  // times the volt number.
  AnalogPlus(v, 3, AnalogUnit::Volt, 1);
  EXPECT_EQ(v.Unit(3, AnalogUnit::Volt), 1000);
  EXPECT_EQ(v.QuantityValue[3], 10000);
  struct Case { AnalogUnit unit; const char* text; const char* unitText; };
  // Each case reads that one quantity of 10000 in another unit, so 10.0 V, 20.0 mA, 650.00 Hz and
  // a scale of 1000 are the same amount.
  const Case cases[] = {{AnalogUnit::Volt, "010.0 ", "V"},
                        {AnalogUnit::Amp, "020.0 ", "mA"},
                        {AnalogUnit::Freq, "650.00", "Hz"},
                        {AnalogUnit::Scale, "1000  ", ""}};
  for (const auto& c : cases) {
    AnalogSelectUnit(v, 3);
    const AnalogDisplay d = AnalogValueText(v, 3, c.unit);
    EXPECT_EQ(d.value, c.text);
    EXPECT_EQ(d.unit, c.unitText);
  }
}

TEST(AnalogTool, StepsAndLimits) {
  struct Case {
    const char* name;
    int q;
    AnalogUnit unit;
    int start;
    int cursor;
    bool plus;
    int expected;
  };
  // A step that would take the value below zero is refused, as with 5000 minus the cursor-0 step
  // of 10000. A step that would go past the bound is clamped to it, as with 60000 plus a step
  // reaching 65000 on quantity 1. Quantity 6 instead refuses 90000 plus 10000, since the result
  // would need more than its five digits.
  const Case cases[] = {
      {"AmpNeverBelowFour", 4, AnalogUnit::Amp, 4, 4, false, 4},
      {"MinusNeedsTheStep", 6, AnalogUnit::Volt, 5000, 0, false, 5000},
      {"MinusTakesTheStep", 6, AnalogUnit::Volt, 15000, 0, false, 5000},
      {"V1LimitedTo65000", 1, AnalogUnit::Volt, 60000, 0, true, 65000},
      {"V7LimitedTo20000", 7, AnalogUnit::Volt, 15000, 0, true, 20000},
      {"V6KeepsFiveDigits", 6, AnalogUnit::Volt, 90000, 0, true, 90000},
      {"V6UpToTheBound", 6, AnalogUnit::Volt, 99998, 4, true, 99999},
      {"VoltLimit", 5, AnalogUnit::Volt, 990, 3, true, 1000},
      {"AmpLimit", 5, AnalogUnit::Amp, 1500, 1, true, 2000},
      {"FreqLimit", 5, AnalogUnit::Freq, 60000, 1, true, 61000},
      {"ScaleLimit", 5, AnalogUnit::Scale, 9500, 1, true, 10000},
  };
  for (const auto& c : cases) {
    Quantities v;
    // Quantities with units store the start in the number of the unit being edited; the others
    // hold it directly in QuantityValue.
    if (Quantities::HasUnits(c.q)) v.Unit(c.q, c.unit) = c.start;
    else v.QuantityValue[static_cast<size_t>(c.q)] = c.start;
    if (c.plus) AnalogPlus(v, c.q, c.unit, c.cursor);
    else AnalogMinus(v, c.q, c.unit, c.cursor);
    EXPECT_EQ(AnalogEditedValue(v, c.q, c.unit), c.expected) << c.name;
  }
}

TEST(AnalogTool, AmpFloorShowsZero) {
  Quantities v;
  v.Unit(3, AnalogUnit::Amp) = 4;
  // The amp number cannot go below 4, so the step is refused; that floor of 4 is shown as zero and
  // maps to quantity 20.
  AnalogMinus(v, 3, AnalogUnit::Amp, 4);
  EXPECT_EQ(AnalogValueText(v, 3, AnalogUnit::Amp).value, "000.0 ");
  EXPECT_EQ(v.QuantityValue[3], 20);
  EXPECT_EQ(v.Unit(3, AnalogUnit::Volt), 2);
}

TEST(AnalogTool, EditedUnitKeepsItsNumberOthersFollowTheQuantity) {
  Quantities v;
  // The edited frequency keeps exactly 6500, while the volt, amp and scale numbers are recomputed
  // from the new quantity of 1000.
  v.Unit(5, AnalogUnit::Freq) = 6499;
  AnalogPlus(v, 5, AnalogUnit::Freq, 4);  // 6500 Hz hundredths
  EXPECT_EQ(v.Unit(5, AnalogUnit::Freq), 6500);
  EXPECT_EQ(v.QuantityValue[5], 1000);
  EXPECT_EQ(v.Unit(5, AnalogUnit::Volt), 100);
  EXPECT_EQ(v.Unit(5, AnalogUnit::Amp), 200);
  EXPECT_EQ(v.Unit(5, AnalogUnit::Scale), 1000);
}

TEST(AnalogTool, QuantityTexts) {
  Quantities v;
  v.QuantityValue[1] = 6000;
  v.QuantityValue[6] = 1234;
  v.QuantityValue[7] = 20000;
  // For quantities 1, 6 and 7, the text and unit come from the quantity itself even though the
  // volt unit is passed.
  EXPECT_EQ(AnalogValueText(v, 1, AnalogUnit::Volt).value, "060.00");
  EXPECT_EQ(AnalogValueText(v, 1, AnalogUnit::Volt).unit, "Hz");
  EXPECT_EQ(AnalogValueText(v, 6, AnalogUnit::Volt).value, "012.3 ");  // last digit not shown
  EXPECT_EQ(AnalogValueText(v, 6, AnalogUnit::Volt).unit, "A");
  EXPECT_EQ(AnalogValueText(v, 7, AnalogUnit::Volt).value, "200.0 ");
  EXPECT_EQ(AnalogValueText(v, 7, AnalogUnit::Volt).unit, "%");
}

TEST(AnalogTool, CursorWalkAndCarets) {
  // Frequency has one more digit position than volts, so cursor 3 moves on to 4 instead of
  // wrapping to 0.
  EXPECT_EQ(AnalogNextCursor(3, 3, AnalogUnit::Volt), 0);
  EXPECT_EQ(AnalogNextCursor(3, 3, AnalogUnit::Freq), 4);
  EXPECT_EQ(AnalogNextCursor(4, 1, AnalogUnit::Volt), 0);
  EXPECT_EQ(AnalogNextCursor(3, 7, AnalogUnit::Volt), 0);
  EXPECT_EQ(AnalogCaretText(3, 3, AnalogUnit::Scale), "   ^  ");
  // The caret skips the decimal point: in "010.0 ", digit 3 sits under text column 4.
  EXPECT_EQ(AnalogCaretText(3, 3, AnalogUnit::Volt), "    ^ ");
  EXPECT_EQ(AnalogCaretText(0, 1, AnalogUnit::Volt), "^     ");
  EXPECT_EQ(AnalogCaretText(4, 1, AnalogUnit::Volt), "     ^");
}

TEST(EncoderTool, StepsLimitsAndTexts) {
  // A step past 65535 is clamped to 65535, while a step below zero is refused.
  EXPECT_EQ(EncoderPlus(65535, 4), 65535);
  EXPECT_EQ(EncoderMinus(5000, 0), 5000);
  EXPECT_EQ(EncoderPlus(60000, 0), 65535);
  EXPECT_EQ(EncoderPlus(65000, 1), 65535);
  EXPECT_EQ(EncoderMinus(10, 3), 0);
  EXPECT_EQ(EncoderValueText(49), " 00049");
  EXPECT_EQ(EncoderNextCursor(4), 0);
  // Value texts start with a space, so digit 0 sits under column 1.
  EXPECT_EQ(EncoderCaretText(0), " ^     ");
  EXPECT_EQ(EncoderCaretText(4), "     ^ ");
}

}  // namespace
}  // namespace fv
