// Live analog values of the block box and the coil dialog.
#include <gtest/gtest.h>

#include "simulator/BlockReadings.h"

namespace fv {
namespace {

Quantities Sample() {
  Quantities v;
  for (int q = 1; q <= kQuantityCount; ++q) v.QuantityValue[static_cast<size_t>(q)] = 100 * q;
  v.Unit(3, AnalogUnit::Volt) = 31;
  v.Unit(3, AnalogUnit::Freq) = 3200;
  v.Unit(5, AnalogUnit::Freq) = 5200;
  return v;
}

TEST(BlockReadings, QuantitiesByUnitAndSource) {
  const Quantities v = Sample();
  struct Case {
    int quantity;
    AnalogUnit unit;
    bool fromDrive;
    int expected;
  };
  const Case cases[] = {
      {1, AnalogUnit::Volt, false, 100}, {1, AnalogUnit::Volt, true, 100},  // V1, V2 as held
      {3, AnalogUnit::Volt, true, 31},   {3, AnalogUnit::Freq, false, 3200},  // V3..V5 by unit
      {6, AnalogUnit::Volt, false, 600}, {6, AnalogUnit::Volt, true, 6000},  // drive tenths
      {7, AnalogUnit::Volt, true, 7000}, {0, AnalogUnit::Volt, true, 0},     {8, AnalogUnit::Volt, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(QuantityReading(v, c.quantity, c.unit, c.fromDrive), c.expected) << c.quantity;
}

TEST(BlockReadings, ControlFrequencyFollowsItsSource) {
  const Quantities v = Sample();
  EXPECT_EQ(ControlFrequency(v, 0, 1234, false), 1234);  // "n": the block's own value
  EXPECT_EQ(ControlFrequency(v, 1, 1234, false), 3200);  // "V3"
  EXPECT_EQ(ControlFrequency(v, 2, 1234, true), 5200);   // "V5"
  EXPECT_EQ(ControlSourceQuantity(0), 0);
  EXPECT_EQ(ControlSourceQuantity(1), 3);
  EXPECT_EQ(ControlSourceQuantity(2), 5);
}

}  // namespace
}  // namespace fv
