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
// The standard handling of a failed request, with communication busy set. After a port that
// went away the program is unlinked as by Unlink.
void TellOutcome(LinkSession& session, RunState& run, LinkUi& ui, LinkResult result, OutcomeStyle style = {});

// What the Link command shows when the port did not open: string 3012 with the port number
// (3016, or "Thread is open fail"), and below it why and what to do.
LinkMessage OpenFailureMessage(LinkUi& ui, const OpenFailure& failure);
// Why a device did not open and what to do, as one paragraph; empty when nothing is known.
std::string OpenProblemText(LinkUi& ui, const OpenError& error);
// After the port opened: the latency warning (once per device and session) and a refused
// RS-485 mode.
std::vector<LinkMessage> LineNotes(LinkSession& session);
void TellLineNotes(LinkSession& session, RunState& run, LinkUi& ui);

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
