/*
 * Copies the five line settings between the run-time state fields and a LineSettings, each
 * function the reverse of the other.
 */
#include "link/LineSettingsOf.h"

namespace fv::link {

LineSettings LineSettingsOf(const RunState& run)
{
  LineSettings s;
  s.port = run.LinePort;
  s.baud = run.LineBaud;
  s.dataBits = run.LineDataBits;
  // Parity is kept as an int in the run state and cast to and from the enum.
  s.parity = static_cast<Parity>(run.LineParity);
  s.stopBits = run.LineStopBits;
  return s;
}

void StoreLineSettings(RunState& run, const LineSettings& settings)
{
  run.LinePort = settings.port;
  run.LineBaud = settings.baud;
  run.LineDataBits = settings.dataBits;
  run.LineParity = static_cast<int>(settings.parity);
  run.LineStopBits = settings.stopBits;
}

}  // namespace fv::link
