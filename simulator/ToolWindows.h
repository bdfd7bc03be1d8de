// Which of the four tool windows (Input Status, Inverter Status, Simulation Analog, Simulation
// Encoder) a situation wants shown or hidden; the client sends the show/hide notifications for
// the ones whose open flag differs. One policy for the simulator, the page switches and (next)
// the monitor.
#pragma once

#include <cstdint>

#include "project/RunState.h"

namespace fv {

enum class ToolWant : uint8_t { Leave, Show, Hide };

struct ToolWants {
  ToolWant input = ToolWant::Leave;
  ToolWant status = ToolWant::Leave;
  ToolWant analog = ToolWant::Leave;
  ToolWant encoder = ToolWant::Leave;
};

// Operation > Ladder Simulator on the ladder page: all four; stopping it: none.
ToolWants ToolsOnSimulatorStart();
ToolWants ToolsOnSimulatorStop();
// The ladder page gives way to the parameter page: the two status windows stay only while
// monitoring; the simulation tools go.
ToolWants ToolsLeavingLadderPage(const RunState& run);
// Back to the ladder page: while it is live the status windows come back, and the simulation
// tools too unless a drive is monitored.
ToolWants ToolsEnteringLadderPage(const RunState& run);

// Whether a tool window with the given open flag must be shown (true) or hidden (false); nothing
// to do otherwise.
constexpr bool ToolNeedsShow(ToolWant w, bool open) { return w == ToolWant::Show && !open; }
constexpr bool ToolNeedsHide(ToolWant w, bool open) { return w == ToolWant::Hide && open; }

}  // namespace fv
