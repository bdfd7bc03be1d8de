// Ladder run, stop and clear, and the drive password, on one station.
#include "link/LinkProcedures.h"
#include "link/LinkSupport.h"
#include "link/RegisterMap.h"

namespace fv::link {

namespace {

// Upper bound of a drive password; a register value of 0 means no password is set.
constexpr int kMaxPassword = 9999;

// Shows the not-linked dialog and returns false when the session has no link, so every procedure
// stops before touching a station.
bool RequireLink(LinkSession& session, RunState& run, LinkUi& ui)
{
  if (session.Linked()) return true;
  Tell(run, ui, LinkMessage::Dialog(ui::NotLinkedDialog));
  return false;
}

// The station picker; false on Cancel.
bool Pick(LinkSession& session, RunState& run, LinkUi& ui, int purposeTextId)
{
  // A broadcast address left from an earlier write is not offered as the default; station 1 is
  // offered instead.
  if (session.Station() == kBroadcastStation) session.SetStation(1);
  // UiBusy stays set while the modal picker runs and is cleared before any return.
  run.UiBusy = true;
  const std::optional<int> st = ui.PickStation(purposeTextId, session.Station());
  run.UiBusy = false;
  if (!st) return false;
  session.SetStation(*st);
  ui.StatusChanged();
  return true;
}

// The version read goes first, as a check that the picked station answers; its failure is shown
// without the time-out beep, and the run or stop command is then not sent. On success the version
// is stored before the status is refreshed.
ProcedureResult RunOrStop(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui, bool start)
{
  if (!RequireLink(session, run, ui)) return ProcedureResult::NotLinked;
  // In monitor mode the current station is used without asking.
  if (!run.MonitorMode && !Pick(session, run, ui, start ? ui::RunText : ui::StopText)) return ProcedureResult::Cancelled;
  LinkResult r = session.Request([](CommPg& c) { return c.ReadVersion(); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r, {.timeOutBeep = false});
    return ProcedureResult::Failed;
  }
  session.driveVersion = session.Value();
  ui.StatusChanged();
  r = session.Request([start](CommPg& c) { return start ? c.RunLadder() : c.StopLadder(); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r);
    return ProcedureResult::Failed;
  }
  // The live and running flags follow the command only when the project has a ladder page and
  // monitor mode is on.
  if (project.LadderPage && run.MonitorMode) {
    run.LadderLive = start;
    run.LadderRunning = start;
  }
  ui.StatusChanged();
  return ProcedureResult::Done;
}

// Register 152 of the current station; nullopt after the failure was shown.
std::optional<int> ReadPassword(LinkSession& session, RunState& run, LinkUi& ui)
{
  // One register is read; after Ok its value comes back through session.Value().
  const LinkResult r = session.Request([](CommPg& c) { return c.ReadRegisters(reg::Password, 1); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r, {.timeOutBeep = false});
    return std::nullopt;
  }
  return session.Value();
}

// A password is 1..9999; a face that hands in anything else is taken as Cancel, so no value
// outside the drive's range is ever written.
std::optional<int> Valid(std::optional<int> typed)
{
  // For example, 0, 10000 or a negative value all become nullopt.
  return typed && *typed >= 1 && *typed <= kMaxPassword ? typed : std::nullopt;
}

std::optional<int> Ask(RunState& run, LinkUi& ui, int dialogId)
{
  run.UiBusy = true;
  const std::optional<int> typed = Valid(ui.AskPassword(dialogId));
  run.UiBusy = false;
  return typed;
}

ProcedureResult WritePassword(LinkSession& session, RunState& run, LinkUi& ui, int value)
{
  // Callers pass either a value checked by Valid (1..9999) or 0, so the narrowing keeps it
  // exactly.
  const auto v = static_cast<uint16_t>(value);
  const LinkResult r = session.Request([v](CommPg& c) { return c.WriteRegister(reg::Password, v); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r, {.timeOutBeep = false});
    return ProcedureResult::Failed;
  }
  return ProcedureResult::Done;
}

ProcedureResult PasswordError(LinkSession& session, RunState& run, LinkUi& ui)
{
  // The message names the current station.
  Tell(run, ui, LinkMessage::Text(ui::PasswordErrorText, ui::ErrorMessageCaption).At(session.Station()));
  return ProcedureResult::Failed;
}

}  // namespace

ProcedureResult RunLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui)
{
  return RunOrStop(session, project, run, ui, true);
}

ProcedureResult StopLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui)
{
  return RunOrStop(session, project, run, ui, false);
}

ProcedureResult LadderClear(LinkSession& session, RunState& run, LinkUi& ui)
{
  // Unlike run and stop, the clear goes to the current station without the picker.
  if (!RequireLink(session, run, ui)) return ProcedureResult::NotLinked;
  // After a broadcast Write the current address is 0: never erase every drive's ladder unasked.
  if (session.Station() == kBroadcastStation) session.SetStation(1);
  const LinkResult r = session.Request([](CommPg& c) { return c.ClearLadder(); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r);
    return ProcedureResult::Failed;
  }
  return ProcedureResult::Done;
}

ProcedureResult PasswordSet(LinkSession& session, RunState& run, LinkUi& ui)
{
  if (!RequireLink(session, run, ui)) return ProcedureResult::NotLinked;
  if (!Pick(session, run, ui, ui::SetPasswordText)) return ProcedureResult::Cancelled;
  const std::optional<int> current = ReadPassword(session, run, ui);
  if (!current) return ProcedureResult::Failed;
  std::optional<int> chosen;
  // A non-zero register means a password is set: the change dialog checks the old password against
  // the value just read, then the new one must be typed again, and a mismatch writes nothing.
  if (*current != 0) {
    const int drive = *current;
    run.UiBusy = true;
    chosen = Valid(ui.AskPasswordChange([drive](int old) { return old == drive; }));
    run.UiBusy = false;
    if (!chosen) return ProcedureResult::Cancelled;
    const std::optional<int> confirmed = Ask(run, ui, ui::ConfirmPasswordDialog);
    if (!confirmed) return ProcedureResult::Cancelled;
    if (*confirmed != *chosen) return PasswordError(session, run, ui);
  } else {
    chosen = Ask(run, ui, ui::PasswordDialog);
    if (!chosen) return ProcedureResult::Cancelled;
  }
  return WritePassword(session, run, ui, *chosen);
}

ProcedureResult PasswordClear(LinkSession& session, RunState& run, LinkUi& ui)
{
  if (!RequireLink(session, run, ui)) return ProcedureResult::NotLinked;
  if (!Pick(session, run, ui, ui::ClearPasswordText)) return ProcedureResult::Cancelled;
  const std::optional<int> current = ReadPassword(session, run, ui);
  if (!current) return ProcedureResult::Failed;
  // Nothing is set, so nothing is written and the procedure counts as done.
  if (*current == 0) return ProcedureResult::Done;
  const std::optional<int> typed = Ask(run, ui, ui::PasswordDialog);
  if (!typed) return ProcedureResult::Cancelled;
  // Only a typed value equal to the drive's password lets the clearing write of 0 go out.
  if (*typed != *current) return PasswordError(session, run, ui);
  return WritePassword(session, run, ui, 0);
}

}  // namespace fv::link
