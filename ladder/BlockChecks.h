// The range checks the coil dialog applies to function-block values before it stores them.
#pragma once

#include "ladder/BlockSettings.h"

namespace fv {

// Which value a refusal names, so the dialog can put the focus on its field.
enum class CheckedField { None, Acceleration, Deceleration, SetFrequency, SegmentFrequency, A2, C };

struct BlockRefusal {
  int textId = 0;  // string of the refusal message; 0 when the values may be stored
  CheckedField field = CheckedField::None;
  explicit operator bool() const { return textId != 0; }
};

// Acceleration and deceleration 0.1..3600.0 s (5053, 5054); a frequency the block holds itself at
// most 650.00 Hz (5004).
BlockRefusal CheckControl(const ControlSettings& s);
// A2 at most 65535 (5048), C 1..65535 (5049).
BlockRefusal CheckEncoder(const EncoderSettings& s);

}  // namespace fv
