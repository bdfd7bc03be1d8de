// Tool window policy.
#include "simulator/ToolWindows.h"

namespace fv {

ToolWants ToolsOnSimulatorStart() { return {ToolWant::Show, ToolWant::Show, ToolWant::Show, ToolWant::Show}; }

ToolWants ToolsOnSimulatorStop() { return {ToolWant::Hide, ToolWant::Hide, ToolWant::Hide, ToolWant::Hide}; }

ToolWants ToolsLeavingLadderPage(const RunState& run) {
  const ToolWant statusWindows = run.MonitorMode ? ToolWant::Show : ToolWant::Hide;
  return {statusWindows, statusWindows, ToolWant::Hide, ToolWant::Hide};
}

ToolWants ToolsEnteringLadderPage(const RunState& run) {
  if (!(run.LadderLive || run.MonitorMode)) return {};
  const ToolWant simulationTools = run.MonitorMode ? ToolWant::Leave : ToolWant::Show;
  return {ToolWant::Show, ToolWant::Show, simulationTools, simulationTools};
}

}  // namespace fv
