// The monitor windows' button rules and the texts of a station's fields.
#include "monitor/MonitorPanel.h"

#include <algorithm>
#include <cstdio>

#include "app/Notifications.h"
#include "link/RegisterMap.h"
#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv::monitor {

namespace {

// Real station numbers are 1..kMaxStations; anything else is refused by every press and ignored by
// DropStation.
bool Valid(int station) { return station >= 1 && station <= kMaxStations; }

// Whether a press may act: not while the communication error of a poll is being handled.
bool Acts(MonitorState& state, const RunState& run, int station)
{
  // A refused press changes nothing. An accepted one first records its station as the acting
  // station, before the caller touches the pending requests.
  if (run.MonitorErrorPending || !Valid(station)) return false;
  state.actingStation = station;
  return true;
}

// The press posts `code` for the station.
int Posts(MonitorState& state, int station, int code)
{
  // Queues the request for the station and returns its code, so a press returns what the face must
  // post.
  state.posted.push_back({code, station});
  return code;
}

}  // namespace

int PressDriveButton(MonitorState& state, const RunState& run, int station, DriveButton button)
{
  if (!Acts(state, run, station)) return 0;
  PendingRequests& p = state.Table(station).pending;
  // Run and Stop cancel each other, as do Forward and Reverse, so only the last press of each pair
  // is pending. FaultReset only adds its flag. The flags add up until the drive command that sends
  // them.
  switch (button) {
    case DriveButton::Run:
      p.run = true;
      p.stop = false;
      break;
    case DriveButton::Stop:
      p.run = false;
      p.stop = true;
      break;
    case DriveButton::Forward:
      p.reverse = false;
      p.forward = true;
      break;
    case DriveButton::Reverse:
      p.reverse = true;
      p.forward = false;
      break;
    case DriveButton::FaultReset: p.faultReset = true; break;
  }
  return Posts(state, station, app::ClientRequestDriveCommand);
}

int PressTerminal(MonitorState& state, const RunState& run, int station, int terminal)
{
  // The terminal range is checked before Acts, so a bad terminal leaves the acting station
  // unchanged.
  if (terminal < 0 || terminal >= kTerminalCount || !Acts(state, run, station)) return 0;
  // Set rather than flipped: several presses before the drive command still ask for a single
  // toggle.
  state.Table(station).pending.toggle[static_cast<size_t>(terminal)] = true;
  return Posts(state, station, app::ClientRequestDriveCommand);
}

EntryResult EnterFrequency(MonitorState& state, const RunState& run, int station, std::string_view text,
                           const RangeTexts& texts)
{
  if (!Acts(state, run, station)) return {};
  StationTable& t = state.Table(station);
  // Only the first kEditLength characters are parsed. The station's limits come from the poll's
  // frequency-limit reads.
  const int32_t value = ParseScaledValue(text.substr(0, kEditLength), kFrequencyDecimals);
  EntryResult result;
  result.refusal = FrequencyRangeMessage(value, t.lowerLimit, t.upperLimit, texts);
  // On a refusal the frequency command keeps its old value and no request is posted.
  if (result.refusal) return result;
  t.frequencyCommand = value;
  result.text = HundredthsText(value);
  result.request = Posts(state, station, app::ClientRequestFrequencyWrite);
  return result;
}

EntryResult EnterParameterValue(MonitorState& state, const RunState& run, int station, std::string_view text,
                                const RangeTexts& texts)
{
  if (!Acts(state, run, station)) return {};
  StationTable& t = state.Table(station);
  // The decimals follow the selected parameter, so the same text scales differently for different
  // codes.
  const int32_t value = ParseScaledValue(text.substr(0, kEditLength), EntryDecimals(t.selectedCode));
  EntryResult result;
  result.refusal = ParameterRangeMessage(t.selectedCode, value, texts);
  if (result.refusal) return result;
  t.enteredValue = value;
  // The value is stored together with the code it was checked against, which is kept apart from
  // selectedCode.
  t.enteredCode = t.selectedCode;
  result.text = ParameterValueText(t.selectedCode, value);
  result.request = Posts(state, station, app::ClientRequestParameterWrite);
  return result;
}

bool SelectParameter(MonitorState& state, const RunState& run, int station, int code)
{
  // Codes without a register mapping are refused, and the selection stays as it was.
  if (!Acts(state, run, station) || !link::IsMappedParameter(code)) return false;
  StationTable& t = state.Table(station);
  if (t.selectedCode != code) {
    // The value held is the previous parameter's; it must not be shown in the new one's format.
    t.selectedCode = code;
    t.selectedValue = 0;
  }
  return true;
}

const std::vector<int>& ParameterListCodes() { return link::MappedParameterCodes(); }

const std::vector<std::string>& ParameterListTexts()
{
  // Built once on first use from the code list, in the same order, so index k of both lists names
  // the same parameter.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (int code : ParameterListCodes()) v.push_back(CodeLabel(code));
    return v;
  }();
  return texts;
}

int ParameterListIndex(int code)
{
  const std::vector<int>& codes = ParameterListCodes();
  const auto it = std::find(codes.begin(), codes.end(), code);
  // A code not in the list falls back to index 0, the first entry.
  return it == codes.end() ? 0 : static_cast<int>(it - codes.begin());
}

StationTexts TextsOf(const StationTable& table)
{
  StationTexts s;
  // Set by LinkStation and cleared by the poll's drive-status read; until then only known = false
  // is returned and every text stays empty.
  if (table.awaitingAnswer) {
    s.known = false;
    return s;
  }
  const auto& w = table.w;
  s.running = table.Running();
  s.reverse = table.Reverse();
  s.setFrequency = HundredthsText(w[0]);
  s.outputFrequency = HundredthsText(w[1]);
  s.outputVoltage = TenthsText(w[2]);
  s.outputCurrent = TenthsText(w[4]);
  // Two 16-bit readings multiplied can pass the range of an int.
  s.outputPower = HundredthsText(static_cast<long long>(w[2]) * w[4]);
  s.outputTorque = TenthsText(w[6]);
  s.busVoltage = std::to_string(w[3]);
  s.fault = std::string(FaultText(table.faultCode));
  // Formatted for the selected code, so right after a new selection this shows 0 in the new format
  // until ReadParameter answers.
  s.functionData = ParameterValueText(table.selectedCode, table.selectedValue);
  for (int k = 0; k < kTerminalCount; ++k) s.terminals[static_cast<size_t>(k)] = table.TerminalOn(k);
  return s;
}

std::string StationCaption(std::string_view stationWord, int station, const ProjectData& project)
{
  std::string caption(stationWord);
  char number[16];
  // Station 7 gives ": 007-", so the caption reads "Station: 007-" followed by the title. The
  // title is appended only for a number that indexes StationDescriptions.
  std::snprintf(number, sizeof number, ": %03d-", station);
  caption += number;
  if (station >= 0 && station < kStationSlots) caption += project.StationDescriptions[static_cast<size_t>(station)];
  return caption;
}

PaneSetup PaneOf(const MonitorState& state, int pane)
{
  PaneSetup p;
  p.station = state.PaneStation(pane);
  p.exists = Valid(p.station);
  // A pane is linked only for a valid station that is present. Link is offered only for a valid
  // station that is not present, so the two flags never hold together.
  p.linked = p.exists && state.Present(p.station);
  p.linkEnabled = p.exists && !p.linked;
  return p;
}

// Any scroll position is clamped, e.g. -3 gives page 0.
int PageOf(int position) { return std::clamp(position, 0, kLastPage); }

bool LinkStation(MonitorState& state, const RunState& run, int station)
{
  if (!Acts(state, run, station)) return false;
  // Rejoins the poll without a link test. awaitingAnswer blanks the pane until a drive-status read
  // succeeds.
  state.present[static_cast<size_t>(station)] = true;
  state.Table(station).awaitingAnswer = true;
  return true;
}

void DropStation(MonitorState& state, int station)
{
  // No Acts check, so a station can be dropped while the monitor error is being handled (Abort).
  if (Valid(station)) state.present[static_cast<size_t>(station)] = false;
}

int PaneOfStation(const MonitorState& state, int station)
{
  // With 5 stations a page, page 2 shows stations 11..15 in panes 1..5. Station 16 gives 6, and
  // any station outside 1..5 after the subtraction gives 0.
  const int pane = station - state.page * kStationsPerPage;
  return Valid(station) && pane >= 1 && pane <= kStationsPerPage ? pane : 0;
}

}  // namespace fv::monitor
