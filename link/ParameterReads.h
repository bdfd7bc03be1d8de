// Parameter values read from a station in blocks of contiguous registers where the station has
// shown that it answers a block exactly as it answers the same registers one by one, and one by
// one everywhere else.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "link/LinkSession.h"

namespace fv::link {

// A block is worth its probe from this many registers on; longer runs are split at the most.
inline constexpr int kBlockReadMinimum = 8;
inline constexpr int kBlockReadMost = 16;

class ParameterReads {
public:
  // The codes are read in the order of their registers; every code must be a mapped parameter.
  ParameterReads(LinkSession& session, const std::vector<int>& codes);

  bool Finished() const { return next_ >= steps_.size(); }
  // The first code the next request reads (for the progress text).
  int NextCode() const;
  // One request's worth, with the session's retry rule: a block, or one parameter. On Ok
  // `done` holds each code read with its register value. A block
  // that fails (exception, wrong length, time-out, bad reply) is read again one by one; the
  // station then gets no more blocks on this line, unless blocks went through before and this
  // one timed out. LineGone and the
  // failures of single reads are returned as they are.
  LinkResult Next(std::vector<std::pair<int, uint16_t>>& done);

  // Requests sent so far, and how many of them went to blocks that were then read singly.
  int Requests() const { return requests_; }
  int FallBacks() const { return fallBacks_; }

private:
  struct Step {
    std::vector<int> codes;  // one code: a single read
    uint16_t first = 0;      // a block: its first register and size
    int count = 0;
  };
  LinkResult Singles(const Step& step, std::vector<std::pair<int, uint16_t>>& done);
  LinkResult Block(const Step& step, std::vector<std::pair<int, uint16_t>>& done);

  LinkSession& session_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int requests_ = 0, fallBacks_ = 0;
};

}  // namespace fv::link
