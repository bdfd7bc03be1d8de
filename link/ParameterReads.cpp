// Block reads with their probe and the fall-back to single reads.
#include "link/ParameterReads.h"

#include <algorithm>

#include "link/RegisterMap.h"

namespace fv::link {

ParameterReads::ParameterReads(LinkSession& session, const std::vector<int>& codes) : session_(session), codes_(codes)
{
  // In register order: runs of registers that follow one another, each run long enough cut into
  // blocks of nearly equal size; the rest is read one by one.
  std::vector<std::pair<uint16_t, int>> byRegister;
  for (int code : codes) byRegister.emplace_back(ParameterRegister(code), code);
  std::sort(byRegister.begin(), byRegister.end());
  size_t at = 0;
  while (at < byRegister.size()) {
    size_t end = at + 1;
    while (end < byRegister.size() && byRegister[end].first == byRegister[end - 1].first + 1) ++end;
    const size_t length = end - at;
    if (length < static_cast<size_t>(kBlockReadMinimum)) {
      at = end;
      continue;
    }
    const size_t pieces = (length + kBlockReadMost - 1) / kBlockReadMost;
    for (size_t p = 0; p < pieces; ++p) {
      const size_t size = length / pieces + (p < length % pieces ? 1 : 0);
      Piece piece{byRegister[at].first, static_cast<int>(size), {}, false};
      for (size_t k = 0; k < size; ++k) {
        piece.codes.push_back(byRegister[at + k].second);
        pieceOf_[byRegister[at + k].second] = pieces_.size();
      }
      pieces_.push_back(std::move(piece));
      at += size;
    }
  }
}

LinkResult ParameterReads::Next(std::vector<std::pair<int, uint16_t>>& done)
{
  done.clear();
  if (Finished()) return LinkResult::Ok;
  const int code = codes_[next_];
  if (!prefetched_.count(code)) {
    const auto piece = pieceOf_.find(code);
    const bool blocks = session_.allowBlockReads && session_.BlockReadsFor(session_.Station()) != BlockReads::Refused;
    if (piece == pieceOf_.end() || !blocks || pieces_[piece->second].failed) return Single(code, done);
    const LinkResult r = Block(pieces_[piece->second]);
    if (r == LinkResult::LineGone) return r;
    if (!prefetched_.count(code)) return Single(code, done);
  }
  // This code and every one after it that a block brought along.
  while (!Finished() && prefetched_.count(codes_[next_])) {
    const int c = codes_[next_++];
    done.emplace_back(c, prefetched_[c]);
    prefetched_.erase(c);
  }
  return LinkResult::Ok;
}

LinkResult ParameterReads::Single(int code, std::vector<std::pair<int, uint16_t>>& done)
{
  ++requests_;
  const LinkResult r = session_.Request([code](CommPg& c) { return c.ReadParameter(code); });
  if (r != LinkResult::Ok) return r;
  done.emplace_back(code, session_.Value(0));
  ++next_;
  return LinkResult::Ok;
}

LinkResult ParameterReads::Block(Piece& piece)
{
  const int st = session_.Station();
  ++requests_;
  // One attempt: a block that is not answered is read singly, with their own retries.
  const LinkResult r = session_.Request([&](CommPg& c) { return c.ReadRegisters(piece.first, piece.count); }, 1);
  if (r == LinkResult::LineGone) return r;
  if (r != LinkResult::Ok) {
    ++fallBacks_;
    piece.failed = true;
    // A refusal or a wrong length (left unanswered, or a bad reply) is the station's way with
    // blocks; a time-out after blocks went through may pass.
    if (r != LinkResult::TimeOut || session_.BlockReadsFor(st) == BlockReads::Unknown)
      session_.SetBlockReadsFor(st, BlockReads::Refused);
    return r;
  }
  std::vector<uint16_t> values;
  for (int k = 0; k < piece.count; ++k) values.push_back(session_.Value(k));
  if (session_.BlockReadsFor(st) == BlockReads::Unknown) {
    // The probe: the same registers one by one; blocks only when both agree. The single reads
    // are the values either way.
    bool agree = true;
    std::vector<uint16_t> singles;
    for (int code : piece.codes) {
      ++requests_;
      const LinkResult s = session_.Request([code](CommPg& c) { return c.ReadParameter(code); });
      if (s != LinkResult::Ok) {
        // The code under way is read again singly; the station is judged at the next block.
        piece.failed = true;
        return s == LinkResult::LineGone ? s : LinkResult::Ok;
      }
      singles.push_back(session_.Value(0));
    }
    for (size_t k = 0; k < singles.size(); ++k) {
      if (singles[k] != values[k]) agree = false;
      values[k] = singles[k];
    }
    session_.SetBlockReadsFor(st, agree ? BlockReads::Allowed : BlockReads::Refused);
  }
  for (size_t k = 0; k < piece.codes.size(); ++k) prefetched_[piece.codes[k]] = values[k];
  return LinkResult::Ok;
}

}  // namespace fv::link
