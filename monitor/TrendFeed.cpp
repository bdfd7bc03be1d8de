/*
 * Wraps the poll's refresh hook to count each station's table refreshes in a tick, and at the
 * tick's end records one sample per station refreshed at least twice, then zeroes every count.
 */
#include "monitor/TrendFeed.h"

namespace fv::monitor {

PollHooks TrendFeed::Hooks(PollHooks next)
{
  PollHooks hooks = next;
  hooks.refresh = [this, next = std::move(next.refresh)](int station) {
    // The count stops at 255 so it never wraps back to zero; a station outside 0..kMaxStations is
    // passed on uncounted.
    if (station >= 0 && station <= kMaxStations && refreshed_[static_cast<size_t>(station)] < 255)
      ++refreshed_[static_cast<size_t>(station)];
    if (next) next(station);
  };
  return hooks;
}

int TrendFeed::EndTick(int64_t timeMs, const MonitorState& state)
{
  int recorded = 0;
  for (int st = 1; st <= kMaxStations; ++st) {
    uint8_t& n = refreshed_[static_cast<size_t>(st)];
    if (n >= kRefreshesPerSample) {
      store_.Record(timeMs, st, state.Table(st));
      ++recorded;
    }
    n = 0;
  }
  return recorded;
}

}  // namespace fv::monitor
