// Which commands are enabled and which carry a check mark, as a pure function of the run-time
// flags; the client's enablers and the tests both ask this one place.
#pragma once

#include <optional>

#include "project/ProjectData.h"
#include "project/RunState.h"
#include "project/UndoHistory.h"

namespace fv::app {

// The flags the enablers read (project record, run-time state and the ladder toolbar).
struct CommandFlags {
  bool DocumentOpen = false;
  bool LadderPage = false;
  bool CompareDocument = false;
  bool ProjectModified = false;
  bool StationLinked = false;
  bool MonitorMode = false;
  bool LadderLive = false;
  bool SimulationActive = false;
  bool LadderRunning = false;
  bool ShowIoStatus = true;
  bool ShowCapacity = true;
  bool StatusToolOpen = false;
  bool InputToolOpen = false;
  bool AnalogToolOpen = false;
  bool EncoderToolOpen = false;
  bool LadderToolbarVisible = true;
  bool CanUndo = false;  // the history holds a step to take back
  bool CanRedo = false;
};

struct CommandStatus {
  bool enabled = false;
  std::optional<bool> checked;  // set only for the commands that carry a check mark
};

// The flags as the project and run-time records hold them now.
CommandFlags CommandFlagsOf(const ProjectData& project, const RunState& run,
                            bool ladderToolbarVisible, const UndoHistory* history = nullptr);

// Unknown ids are disabled and carry no mark.
CommandStatus EvaluateCommand(int id, const CommandFlags& flags);

// Whether the command shows a check mark at all (301..304, 401..403, 406..409).
bool IsCheckableCommand(int id);

}  // namespace fv::app
