// `fvcli simulate`: the Ladder Simulator started on a program and driven by a script of tool
// actions, ticks, state prints and expectations.
#pragma once

#include <istream>
#include <ostream>

#include "ladder/LadderProgram.h"

namespace fv::cli {

// Starts the simulator as the menu command does and runs the script. Returns kExitDoubleUse
// (message on err, nothing on out) when the program is refused, kExitUsage at the first line
// that cannot be understood, kExitExpect when an expect failed, else kExitOk.
int RunSimulation(const LadderProgram& program, std::istream& script, bool trace, std::ostream& out,
                  std::ostream& err);

}  // namespace fv::cli
