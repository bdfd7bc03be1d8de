// Block reads with their probe and the fall-back to single reads.
#include "link/ParameterReads.h"

#include <algorithm>

#include "link/RegisterMap.h"

namespace fv::link {

ParameterReads::ParameterReads(LinkSession& session, const std::vector<int>& codes) : session_(session)
{
  // In register order: runs of registers that follow one another, each run long enough read in
  // blocks of nearly equal size, the rest one by one.
  std::vector<std::pair<uint16_t, int>> byRegister;
  for (int code : codes) byRegister.emplace_back(ParameterRegister(code), code);
  std::sort(byRegister.begin(), byRegister.end());
  const bool blocks = session.allowBlockReads && session.BlockReadsFor(session.Station()) != BlockReads::Refused;
  size_t at = 0;
  while (at < byRegister.size()) {
    size_t end = at + 1;
    while (end < byRegister.size() && byRegister[end].first == byRegister[end - 1].first + 1) ++end;
    const size_t length = end - at;
    if (!blocks || length < static_cast<size_t>(kBlockReadMinimum)) {
      for (; at < end; ++at) steps_.push_back({{byRegister[at].second}, 0, 0});
      continue;
    }
    const size_t pieces = (length + kBlockReadMost - 1) / kBlockReadMost;
    for (size_t p = 0; p < pieces; ++p) {
      const size_t size = length / pieces + (p < length % pieces ? 1 : 0);
      Step step{{}, byRegister[at].first, static_cast<int>(size)};
      for (size_t k = 0; k < size; ++k) step.codes.push_back(byRegister[at + k].second);
      steps_.push_back(std::move(step));
      at += size;
    }
  }
}

int ParameterReads::NextCode() const { return Finished() ? 0 : steps_[next_].codes.front(); }

LinkResult ParameterReads::Next(std::vector<std::pair<int, uint16_t>>& done)
{
  done.clear();
  if (Finished()) return LinkResult::Ok;
  const Step& step = steps_[next_];
  const bool block = step.count > 0 && session_.allowBlockReads &&
                     session_.BlockReadsFor(session_.Station()) != BlockReads::Refused;
  const LinkResult r = block ? Block(step, done) : Singles(step, done);
  if (r == LinkResult::Ok) ++next_;
  else done.clear();
  return r;
}

LinkResult ParameterReads::Singles(const Step& step, std::vector<std::pair<int, uint16_t>>& done)
{
  for (int code : step.codes) {
    ++requests_;
    const LinkResult r = session_.Request([code](CommPg& c) { return c.ReadParameter(code); });
    if (r != LinkResult::Ok) return r;
    done.emplace_back(code, session_.Value(0));
  }
  return LinkResult::Ok;
}

LinkResult ParameterReads::Block(const Step& step, std::vector<std::pair<int, uint16_t>>& done)
{
  const int st = session_.Station();
  ++requests_;
  // One attempt: a block that is not answered is read singly, with their own retries.
  const LinkResult r = session_.Request([&](CommPg& c) { return c.ReadRegisters(step.first, step.count); }, 1);
  if (r == LinkResult::LineGone) return r;
  if (r != LinkResult::Ok) {
    ++fallBacks_;
    // A refusal or a wrong length (left unanswered, or a bad reply) is the station's way with
    // blocks; a time-out after blocks went through may pass.
    if (r != LinkResult::TimeOut || session_.BlockReadsFor(st) == BlockReads::Unknown)
      session_.SetBlockReadsFor(st, BlockReads::Refused);
    return Singles(step, done);
  }
  std::vector<uint16_t> values;
  for (int k = 0; k < step.count; ++k) values.push_back(session_.Value(k));
  if (session_.BlockReadsFor(st) == BlockReads::Unknown) {
    // The probe: the same registers one by one; blocks only when both agree. The single reads
    // are the values either way.
    const LinkResult s = Singles(step, done);
    if (s != LinkResult::Ok) return s;
    bool agree = true;
    for (size_t k = 0; k < done.size(); ++k)
      if (done[k].second != values[k]) agree = false;
    session_.SetBlockReadsFor(st, agree ? BlockReads::Allowed : BlockReads::Refused);
    return LinkResult::Ok;
  }
  for (size_t k = 0; k < step.codes.size(); ++k) done.emplace_back(step.codes[k], values[k]);
  return LinkResult::Ok;
}

}  // namespace fv::link
