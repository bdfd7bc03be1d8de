// Power sharing across vertical links: every line of a run of joined lines gets power when any
// line of the run has it. Lines are bits 0..39 of a mask.
#pragma once

#include <cstdint>

namespace fv {

// results: contact result per line; joins: bit L set when line L is joined to the line above.
// Group-wise: four lines per table look-up, then power carried across group borders.
uint64_t ShareVerticalPower(uint64_t results, uint64_t joins);

// The plain rule, line by line; the reference the group-wise form is checked against.
uint64_t ShareVerticalPowerPlain(uint64_t results, uint64_t joins);

}  // namespace fv
