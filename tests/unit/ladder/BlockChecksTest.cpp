// Range checks of the coil dialog.
#include <gtest/gtest.h>

#include "ladder/BlockChecks.h"

namespace fv {
namespace {

// Sets the six fields the range checks use; the rest keep ControlSettings' defaults.
ControlSettings Control(int acc, int dec, int setSource, int setF, int segSource, int segF) {
  ControlSettings s;
  s.acceleration = acc;
  s.deceleration = dec;
  s.setSource = setSource;
  s.setFrequency = setF;
  s.segmentSource = segSource;
  s.segmentFrequency = segF;
  return s;
}

// Each case expects the first refusal's text id and field; text id 0 with None means accepted, so
// the first row shows 1 and 36000 (0.1 s and 3600.0 s) and 65000 (650.00 Hz) pass.
TEST(BlockChecks, ControlBlockRanges) {
  struct Case {
    ControlSettings s;
    int textId;
    CheckedField field;
  };
  const Case cases[] = {
      {Control(1, 36000, 0, 65000, 0, 0), 0, CheckedField::None},               // the limits themselves
      {Control(0, 10, 0, 0, 0, 0), 5053, CheckedField::Acceleration},           // 0.0 s
      {Control(36001, 10, 0, 0, 0, 0), 5053, CheckedField::Acceleration},       // 3600.1 s
      {Control(10, 0, 0, 0, 0, 0), 5054, CheckedField::Deceleration},
      {Control(10, 10, 0, 65001, 0, 0), 5004, CheckedField::SetFrequency},      // 650.01 Hz
      {Control(10, 10, 1, 99999, 0, 0), 0, CheckedField::None},                 // from V3: not its own value
      {Control(10, 10, 0, 0, 0, 65001), 5004, CheckedField::SegmentFrequency},
      {Control(10, 10, 0, 0, 2, 65001), 0, CheckedField::None},
  };
  for (const Case& c : cases) {
    const BlockRefusal r = CheckControl(c.s);
    EXPECT_EQ(r.textId, c.textId);
    EXPECT_EQ(r.field, c.field);
  }
}

// a2 and c accept up to 65535; a2 65536 is refused with 5048, and c 0 is refused with 5049 even
// after a2 is set back to 0.
TEST(BlockChecks, EncoderRanges) {
  EncoderSettings s;
  s.a2 = 65535;
  s.c = 65535;
  EXPECT_FALSE(CheckEncoder(s));
  s.a2 = 65536;
  EXPECT_EQ(CheckEncoder(s).textId, 5048);
  s.a2 = 0;
  s.c = 0;
  EXPECT_EQ(CheckEncoder(s).textId, 5049);
  s.c = 65536;
  EXPECT_EQ(CheckEncoder(s).field, CheckedField::C);
}

}  // namespace
}  // namespace fv
