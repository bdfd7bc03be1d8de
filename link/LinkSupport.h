// Small helpers shared by the link procedures: messages with communication busy set, and the
// formatted progress lines.
#pragma once

#include <string>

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

}  // namespace fv::link
