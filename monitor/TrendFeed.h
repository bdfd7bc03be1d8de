// Feeds the trend recorder from the monitor's poll: the hooks note which stations' tables the
// step refreshed, and after the step each station whose values and status were both read this
// tick gives one sample, taken from its table as the monitor windows show it.
#pragma once

#include <array>
#include <cstdint>

#include "monitor/Monitor.h"
#include "monitor/TrendStore.h"

namespace fv::monitor {

class TrendFeed {
public:
  explicit TrendFeed(TrendStore& store) : store_(store) {}

  // The poll step's hooks with the feed's count added; `next` still gets every call.
  PollHooks Hooks(PollHooks next = {});
  // After the step: the samples of the stations it read whole. Returns how many it recorded.
  int EndTick(int64_t timeMs, const MonitorState& state);

private:
  // A station's table holds a whole sample once the values read and the status read have each
  // refreshed it.
  static constexpr int kRefreshesPerSample = 2;
  TrendStore& store_;
  std::array<uint8_t, kMaxStations + 1> refreshed_{};
};

}  // namespace fv::monitor
