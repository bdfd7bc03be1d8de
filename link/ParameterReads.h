// Parameter values read from a station in blocks of contiguous registers where the station has
// shown that it answers a block exactly as it answers the same registers one by one, and one by
// one everywhere else.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "link/LinkSession.h"

namespace fv::link {

// A block is worth its probe from this many registers on; longer runs are split at the most.
inline constexpr int kBlockReadMinimum = 8;
inline constexpr int kBlockReadMost = 16;

class ParameterReads {
public:
  // The codes are delivered in their order; every code must be a mapped parameter. Blocks
  // follow the registers, so a block may bring values of codes further on, which are then
  // delivered at their turn without a request.
  ParameterReads(LinkSession& session, const std::vector<int>& codes);

  bool Finished() const { return next_ >= codes_.size(); }
  // The next code to deliver (for the progress text).
  int NextCode() const { return Finished() ? 0 : codes_[next_]; }
  // At most one request, with the session's retry rule: a block, or one parameter. On Ok
  // `done` holds the codes now delivered, in their order, with their register values. A block
  // that fails (exception, wrong length, time-out, bad reply) is read one by one; the station
  // then gets no more blocks on this line, unless blocks went through before and this one
  // timed out. LineGone and the failures of single reads are returned as they are.
  LinkResult Next(std::vector<std::pair<int, uint16_t>>& done);

  // Requests sent so far, and how many of them went to blocks that were then read singly.
  int Requests() const { return requests_; }
  int FallBacks() const { return fallBacks_; }

private:
  struct Piece {
    uint16_t first = 0;
    int count = 0;
    std::vector<int> codes;  // in register order
    bool failed = false;
  };
  LinkResult Single(int code, std::vector<std::pair<int, uint16_t>>& done);
  LinkResult Block(Piece& piece);

  LinkSession& session_;
  std::vector<int> codes_;
  size_t next_ = 0;
  std::vector<Piece> pieces_;
  std::map<int, size_t> pieceOf_;      // code -> its piece
  std::map<int, uint16_t> prefetched_;  // values a block brought ahead of their turn
  int requests_ = 0, fallBacks_ = 0;
};

}  // namespace fv::link
