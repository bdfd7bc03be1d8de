// Messages with communication busy set, and the progress lines of the link procedures.
#include "link/LinkSupport.h"

#include <cstdio>

namespace fv::link {

void Tell(RunState& run, LinkUi& ui, const LinkMessage& message)
{
  const bool was = run.UiBusy;
  run.UiBusy = true;
  ui.Show(message);
  run.UiBusy = was;
}

void TellOutcome(LinkSession& session, RunState& run, LinkUi& ui, LinkResult result, OutcomeStyle style)
{
  const bool was = run.UiBusy;
  run.UiBusy = true;
  session.Report(result, ui, style);
  run.UiBusy = was;
}

std::string StationLine(LinkUi& ui, int station)
{
  char number[8];
  std::snprintf(number, sizeof number, "%03d", station);
  return ui.Text(ui::StationText) + "_" + number + " ... ... ...";
}

std::string ParameterLine(const std::string& blockText, int code)
{
  char tail[16];
  std::snprintf(tail, sizeof tail, ", %d-%02d", code / 100, code % 100);
  return blockText + tail;
}

}  // namespace fv::link
