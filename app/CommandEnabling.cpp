// The enabling conditions and check marks of every menu and toolbar command.
#include "app/CommandEnabling.h"

#include "app/CommandIds.h"

namespace fv::app {
namespace {

// Gives the enabling rule for one command id. Ids with no case are disabled, except the ladder
// tools 502..515, which the default branch handles.
bool Enabled(int id, const CommandFlags& f) {
  const bool doc = f.DocumentOpen;
  // A LadderPage flag left set with no document open still gives false here, so every ladder-only
  // rule also needs an open document.
  const bool ladder = doc && f.LadderPage;
  switch (id) {
    case CmSaveAs:
    case CmPrintTitle:
    case CmPrintPreview:
    case CmPrint:
      // Save As and the print commands need only an open document, whatever the page, the link or
      // monitor mode.
      return doc;
    case CmNew:
    case CmOpen:
    case CmCompareMenu:
    case CmCompareFileFile:
    case CmCompareFilesDefault:
    case CmRecentFile1:
    case CmRecentFile2:
    case CmRecentFile3:
    case CmRecentFile4:
      // These are refused in monitor mode even when no document is open, because none of them
      // checks DocumentOpen.
      return !f.MonitorMode;
    case CmCompareInverterDefault:
      return f.StationLinked && !f.MonitorMode;
    case CmSave:
      // With DocumentOpen false, Save stays disabled even if ProjectModified is still set.
      return doc && f.ProjectModified;
    case CmStationTitle:
      return doc && !f.LadderPage && !f.CompareDocument;
    // Refused while the ladder is live, as editing is.
    case CmUndo:
      // CanUndo is false when CommandFlagsOf got no history, so Undo stays disabled then.
      return doc && f.CanUndo && !f.LadderLive && !f.MonitorMode;
    case CmRedo:
      return doc && f.CanRedo && !f.LadderLive && !f.MonitorMode;
    case CmClearProgram:
    case CmSymbol:
    case CmClearComments:
    case CmLadderSimulator:
    case CmLadderQuit:
    case CmIoStatus:
    case CmCapacity:
    case CmFind:
      return ladder;
    case CmMonitor:
      return doc && f.StationLinked;
    case CmLadderRun:
    case CmLadderStop:
      return ladder && f.StationLinked;
    case CmRead:
      // Read needs only the link, not an open document.
      return f.StationLinked;
    case CmWrite:
      // Monitor mode blocks Write only off the ladder page. For example, with a document open,
      // linked and not a comparison: LadderPage false and MonitorMode true give false, while
      // LadderPage true and MonitorMode true give true.
      return doc && f.StationLinked && !f.CompareDocument && (f.LadderPage || !f.MonitorMode);
    case CmLadderClear:
      return ladder && f.StationLinked && !f.MonitorMode;
    case CmPasswordMenu:
      return doc && f.StationLinked && !f.MonitorMode;
    case CmReplace:
      // Unlike the other ladder commands, Replace is also refused while the simulation runs.
      return ladder && !f.MonitorMode && !f.SimulationActive;
    case CmLadderToolbar:
      return ladder && !f.LadderLive && !f.MonitorMode;
    case CmInverterStatus:
    case CmInputStatusTool:
      // Example: ladder page, LadderLive false, MonitorMode true gives true; LadderLive true with
      // SimulationActive false and no monitor mode gives false.
      return ladder && ((f.LadderLive && f.SimulationActive) || f.MonitorMode);
    case CmAnalogTool:
    case CmEncoderTool:
      // Monitor mode alone does not enable these two, unlike the status and input tools above.
      return ladder && f.LadderLive && f.SimulationActive;
    case CmExit:
    case CmLink:
    case CmPasswordSet:
    case CmPasswordClear:
    case CmHelp:
    case CmAbout:
      return true;
    default:
      // The 14 tool ids share the ladder-toolbar rule; any other unlisted id is disabled.
      if (IsToolCommand(id)) return ladder && !f.LadderLive && !f.MonitorMode;
      return false;
  }
}

// Gives the check mark, or nullopt for commands without one. The mark does not depend on whether
// the command is enabled.
std::optional<bool> Checked(int id, const CommandFlags& f) {
  // Exactly one of Run and Stop is marked: the drive's state when linked, else the display's.
  const bool running = f.StationLinked ? f.LadderRunning : f.LadderLive;
  switch (id) {
    case CmMonitor: return f.MonitorMode;
    case CmLadderSimulator: return f.SimulationActive;
    case CmLadderRun: return running;
    case CmLadderStop: return !running;
    case CmIoStatus: return f.ShowIoStatus;
    case CmInverterStatus: return f.StatusToolOpen;
    case CmCapacity: return f.ShowCapacity;
    case CmInputStatusTool: return f.InputToolOpen;
    case CmAnalogTool: return f.AnalogToolOpen;
    case CmEncoderTool: return f.EncoderToolOpen;
    // The toolbar's mark shows only on a ladder page, even when the toolbar is visible.
    case CmLadderToolbar: return f.LadderPage && f.LadderToolbarVisible;
    default: return std::nullopt;
  }
}

}  // namespace

// Copies the project, run-time and toolbar state into one flat set that Enabled and Checked read.
CommandFlags CommandFlagsOf(const ProjectData& project, const RunState& run,
                            bool ladderToolbarVisible, const UndoHistory* history) {
  CommandFlags f;
  f.DocumentOpen = run.DocumentOpen;
  f.LadderPage = project.LadderPage;
  f.CompareDocument = project.CompareDocument;
  f.ProjectModified = project.ProjectModified;
  f.StationLinked = run.StationLinked;
  f.MonitorMode = run.MonitorMode;
  f.LadderLive = run.LadderLive;
  f.SimulationActive = run.SimulationActive;
  f.LadderRunning = run.LadderRunning;
  f.ShowIoStatus = run.ShowIoStatus;
  f.ShowCapacity = run.ShowCapacity;
  f.StatusToolOpen = run.StatusToolOpen;
  f.InputToolOpen = run.InputToolOpen;
  f.AnalogToolOpen = run.AnalogToolOpen;
  f.EncoderToolOpen = run.EncoderToolOpen;
  f.LadderToolbarVisible = ladderToolbarVisible;
  // A null history makes both CanUndo and CanRedo false; the && keeps the null pointer from being
  // dereferenced.
  f.CanUndo = history && history->CanUndo();
  f.CanRedo = history && history->CanRedo();
  return f;
}

CommandStatus EvaluateCommand(int id, const CommandFlags& flags) {
  return CommandStatus{Enabled(id, flags), Checked(id, flags)};
}

// Whether Checked has a value depends only on the id, never on the flags, so default flags are
// enough here.
bool IsCheckableCommand(int id) { return Checked(id, CommandFlags{}).has_value(); }

}  // namespace fv::app
