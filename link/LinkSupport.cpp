// Messages with communication busy set, and the progress lines of the link procedures.
#include "link/LinkSupport.h"

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>

namespace fv::link {

// Saves and restores the earlier busy flag instead of clearing it, so a Tell made while a caller
// already holds UiBusy leaves it set afterwards.
void Tell(RunState& run, LinkUi& ui, const LinkMessage& message)
{
  const bool was = run.UiBusy;
  run.UiBusy = true;
  ui.Show(message);
  run.UiBusy = was;
}

// The busy flag is restored before Unlink runs, so a LineGone result first shows its message, then
// closes the line, clears the link and ladder flags, and refreshes the status.
void TellOutcome(LinkSession& session, RunState& run, LinkUi& ui, LinkResult result, OutcomeStyle style)
{
  const bool was = run.UiBusy;
  run.UiBusy = true;
  session.Report(result, ui, style);
  run.UiBusy = was;
  if (result == LinkResult::LineGone) {
    Unlink(session, run);
    ui.StatusChanged();
  }
}

// Scans for '%' from left to right. A "%s" takes the next argument while any remain, and a "%d"
// takes `number`. Any other pair, including a "%s" after the arguments run out, is stepped over
// and stays in the text. Example: "COM%d: %s" with {"busy"} and 3 gives "COM3: busy".
std::string FillText(std::string text, const std::vector<std::string>& args, int number)
{
  size_t next = 0;
  for (size_t at = 0; (at = text.find('%', at)) != std::string::npos;) {
    // A '%' as the last character has no letter to pair with, so the scan ends.
    if (at + 1 >= text.size()) break;
    std::string with;
    if (text[at + 1] == 's' && next < args.size()) with = args[next++];
    else if (text[at + 1] == 'd') with = std::to_string(number);
    else {
      ++at;
      continue;
    }
    text.replace(at, 2, with);
    // Jumping past the inserted text keeps a '%' inside an argument from being filled in turn.
    at += with.size();
  }
  return text;
}

std::string OpenProblemText(LinkUi& ui, const OpenError& e)
{
  // An error number of 0 gives an empty reason, so the text's "%s" for it is filled with nothing.
  const std::string reason = e.error ? std::strerror(e.error) : std::string();
  const bool gateway = IsTcpPath(e.device);
  switch (e.problem) {
    case OpenProblem::None: return {};
    case OpenProblem::NoPermission:
      // Without a known group there is nothing specific to say, so it falls through to the generic
      // port error below.
      if (e.group.empty()) break;
      // If the group cannot open the device, or the process already holds the group, joining will
      // not help, so the owner and mode text is shown. A user who is in the group but whose
      // process lacks it only has to log in again.
      if (!e.groupMayOpen || e.processInGroup) return FillText(ui.Text(ui::NoAccessText), {e.device, e.owner, e.group});
      if (e.userInGroup) return FillText(ui.Text(ui::LoginAgainText), {e.device, e.group});
      // The group fills two blanks. "$USER" is put in when the user name is unknown.
      return FillText(ui.Text(ui::NotInGroupText), {e.device, e.group, e.group, e.user.empty() ? "$USER" : e.user});
    case OpenProblem::Busy: return FillText(ui.Text(ui::PortBusyText), {e.device});
    case OpenProblem::NoDevice:
      // Only a TCP gateway path gets the system's reason with an unreachable address. A serial
      // device that is missing is simply named.
      if (gateway) return FillText(ui.Text(ui::GatewayUnreachableText), {e.device, reason});
      return FillText(ui.Text(ui::NoSuchPortText), {e.device});
    case OpenProblem::NotSerial: return FillText(ui.Text(ui::NotSerialText), {e.device});
    case OpenProblem::Other: break;
  }
  return FillText(ui.Text(ui::PortErrorText), {e.device, reason});
}

LinkMessage OpenFailureMessage(LinkUi& ui, const OpenFailure& f)
{
  LinkMessage m = LinkMessage::Text(OpenFailureStringId(f.result), ui::CommunicationCaption, false);
  if (f.result == OpenResult::OpenFailed) {
    // Only the OpenFailed string carries the port for its "%d".
    m.number = f.port;
    // A port number with no device behind it has nothing more to say.
    if (!f.why.device.empty()) m.detail = OpenProblemText(ui, f.why);
  }
  if (f.result == OpenResult::ThreadFailed) m.detail = std::string(kThreadOpenFailText);
  return m;
}

std::vector<LinkMessage> LineNotes(LinkSession& session)
{
  std::vector<LinkMessage> notes;
  const LineFeatures& f = session.Comm().Features();
  const std::string& device = session.Comm().Device();
  // The call spends the once-per-device flag, so a second LineNotes for the same device in this
  // session has no latency note.
  if (session.TakeLatencyWarning()) {
    LinkMessage m = LinkMessage::Text(ui::LatencyText, ui::CommunicationCaption, false);
    m.args = {device, kLatencyRulePath};
    m.number = *f.latencyMs;
    notes.push_back(std::move(m));
  }
  if (f.rs485Asked && f.rs485.outcome != FeatureResult::Done) {
    LinkMessage m = LinkMessage::Text(ui::Rs485RefusedText, ui::CommunicationCaption, false);
    // A gateway has no such mode: its own settings decide the direction.
    m.args = {device, std::strerror(f.rs485.outcome == FeatureResult::Refused ? f.rs485.error : ENOTTY)};
    notes.push_back(std::move(m));
  }
  return notes;
}

void TellLineNotes(LinkSession& session, RunState& run, LinkUi& ui)
{
  for (const LinkMessage& m : LineNotes(session)) Tell(run, ui, m);
}

std::string StationLine(LinkUi& ui, int station)
{
  char number[8];
  // Zero-padded to three digits: station 7 gives "007", and the line reads as string 1047, then
  // "_007 ... ... ...".
  std::snprintf(number, sizeof number, "%03d", station);
  return ui.Text(ui::StationText) + "_" + number + " ... ... ...";
}

std::string ParameterLine(const std::string& blockText, int code)
{
  char tail[16];
  // Parameter codes are group times 100 plus index: 311 gives ", 3-11".
  std::snprintf(tail, sizeof tail, ", %d-%02d", code / 100, code % 100);
  return blockText + tail;
}

std::string StationNameLine(LinkUi& ui, int station)
{
  char number[8];
  std::snprintf(number, sizeof number, "%03d", station);
  return ui.Text(ui::StationText) + ": " + number;
}

std::string StationRanges(std::vector<int> stations)
{
  // Sorting and dropping duplicates lets each run be found by adjacent values. Example: {5, 2, 1,
  // 3, 2, 9, 10} gives "1-3, 5, 9-10".
  std::sort(stations.begin(), stations.end());
  stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
  std::string out;
  for (size_t i = 0; i < stations.size();) {
    size_t j = i;
    while (j + 1 < stations.size() && stations[j + 1] == stations[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(stations[i]);
    if (j > i) out += "-" + std::to_string(stations[j]);
    i = j + 1;
  }
  return out;
}

namespace {

// One summary line: string `id` with the stations in place of its "%s"; nothing without stations.
void AddLine(std::string& out, LinkUi& ui, int id, const std::vector<int>& stations)
{
  if (stations.empty()) return;
  std::string line = ui.Text(id);
  if (const auto p = line.find("%s"); p != std::string::npos) line.replace(p, 2, StationRanges(stations));
  if (!out.empty()) out += '\n';
  out += line;
}

}  // namespace

std::string LinkSummary(LinkUi& ui, const std::vector<int>& asked, const std::vector<int>& linked)
{
  std::vector<int> answered, absent;
  // Pairs by position: a station whose entry in `linked` is 0 or missing counts as absent.
  for (size_t i = 0; i < asked.size(); ++i) (i < linked.size() && linked[i] != 0 ? answered : absent).push_back(asked[i]);
  // When every station answered, no summary is given, even though some stations answered.
  if (absent.empty()) return {};
  std::string out;
  AddLine(out, ui, ui::AnsweredLine, answered);
  AddLine(out, ui, ui::NoAnswerLine, absent);
  return out;
}

std::string WriteSummary(LinkUi& ui, const WriteReport& report)
{
  std::vector<int> written, skipped, failed, partly, notWritten;
  for (const StationWrite& s : report.stations) {
    switch (s.end) {
      case StationWriteEnd::Written: written.push_back(s.station); break;
      case StationWriteEnd::Skipped: skipped.push_back(s.station); break;
      case StationWriteEnd::Failed: failed.push_back(s.station); break;
      // Stopped half-way, a drive holds some new and some old values: not the same as untouched.
      case StationWriteEnd::Stopped: (s.done > 0 ? partly : notWritten).push_back(s.station); break;
      case StationWriteEnd::NotReached: notWritten.push_back(s.station); break;
    }
  }
  const bool stopped = report.result == ProcedureResult::Cancelled;
  const bool complete = written.size() == report.stations.size();
  // A stopped Write always gets a summary. Otherwise one that is complete, or that went to fewer
  // than two stations, gets none.
  if (!stopped && (report.stations.size() < 2 || complete)) return {};
  // The stopped line comes first, and each AddLine puts the line break before its own line.
  std::string out = stopped ? ui.Text(ui::WriteStoppedText) : std::string();
  AddLine(out, ui, ui::WrittenLine, written);
  AddLine(out, ui, ui::SkippedLine, skipped);
  AddLine(out, ui, ui::FailedLine, failed);
  AddLine(out, ui, ui::PartlyWrittenLine, partly);
  AddLine(out, ui, ui::NotWrittenLine, notWritten);
  return out;
}

}  // namespace fv::link
