// Range checks of function-block values.
#include "ladder/BlockChecks.h"

namespace fv {

// The checks run in this order and the first one that fails is returned, so only one field is
// named. For example, acceleration 0 with deceleration 40000 is refused with 5053 alone. A
// frequency is checked only when its source is 0.
BlockRefusal CheckControl(const ControlSettings& s) {
  if (s.acceleration < 1 || s.acceleration > 36000) return {5053, CheckedField::Acceleration};
  if (s.deceleration < 1 || s.deceleration > 36000) return {5054, CheckedField::Deceleration};
  if (s.setSource == 0 && s.setFrequency > 65000) return {5004, CheckedField::SetFrequency};
  if (s.segmentSource == 0 && s.segmentFrequency > 65000) return {5004, CheckedField::SegmentFrequency};
  return {};
}

// A2 has no lower bound here. C is refused at 0, and also above 65535.
BlockRefusal CheckEncoder(const EncoderSettings& s) {
  if (s.a2 > 65535) return {5048, CheckedField::A2};
  if (s.c > 65535 || s.c < 1) return {5049, CheckedField::C};
  return {};
}

}  // namespace fv
