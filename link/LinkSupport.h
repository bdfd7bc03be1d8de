// Small helpers shared by the link procedures: messages with communication busy set, the
// formatted progress lines and the station summaries.
#pragma once

#include <string>

#include <vector>

#include "link/LinkProcedures.h"
#include "link/LinkSession.h"
#include "link/LinkUi.h"
#include "project/RunState.h"

namespace fv::link {

// Shows a message with communication busy set, so the monitor tick stays away meanwhile.
void Tell(RunState& run, LinkUi& ui, const LinkMessage& message);
// The standard handling of a failed request, with communication busy set.
void TellOutcome(LinkSession& session, RunState& run, LinkUi& ui, LinkResult result, OutcomeStyle style = {});

// "Station_003 ... ... ..."
std::string StationLine(LinkUi& ui, int station);
// "<block text>, 3-11"
std::string ParameterLine(const std::string& blockText, int code);

// "Station: 007", the line a failure message adds for its station.
std::string StationNameLine(LinkUi& ui, int station);
// Stations in ascending order as ranges: "1-3, 5, 9-12".
std::string StationRanges(std::vector<int> stations);
// After a multi-station Link (`asked` the listed stations, `linked` the session's list with 0 for
// each that did not answer): "Answered: 1-3" and "No answer: 4", one per line; empty when every
// listed station answered.
std::string LinkSummary(LinkUi& ui, const std::vector<int>& asked, const std::vector<int>& linked);
// After a Write: "Write stopped." when the user stopped it, then the stations written, skipped,
// failed and not written, one line each; empty when a Write to one station went through or
// every station of several was written.
std::string WriteSummary(LinkUi& ui, const WriteReport& report);

}  // namespace fv::link
