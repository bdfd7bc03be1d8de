// The text listing of a ladder program: display lines, function blocks and symbols.
#pragma once

#include <ostream>

#include "ladder/LadderProgram.h"

namespace fv::cli {

// The program's junctions must be rebuilt (the vertical links are read from the link flags).
void WriteLadderListing(const LadderProgram& program, std::ostream& out);

}  // namespace fv::cli
