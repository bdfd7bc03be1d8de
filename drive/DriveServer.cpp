// Request decoding, dispatch to the stations, and the fault injection of the simulated line.
#include "drive/DriveServer.h"

#include <cctype>

#include "link/Frame.h"
#include "link/RegisterMap.h"

namespace fv::drive {

using namespace fv::link;

namespace {
// Reads a big-endian 16-bit word from the two bytes at `at` and `at + 1`, so the caller must have
// checked that both exist. For example, bytes 0x00 and 0x87 give 0x0087, which is 135.
uint16_t Word(const std::string& b, size_t at)
{
  return static_cast<uint16_t>((static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]));
}
constexpr uint8_t kFunctionError = static_cast<uint8_t>(ExceptionCode::FunctionCode);
constexpr uint8_t kAmountError = static_cast<uint8_t>(ExceptionCode::DataAmount);
}  // namespace

void DriveServer::AddStation(const StationConfig& config) { stations_.insert_or_assign(config.address, DriveStation(config)); }

DriveStation* DriveServer::Find(int address)
{
  auto it = stations_.find(address);
  return it == stations_.end() ? nullptr : &it->second;
}

// Returns the first matching fault in the order the faults were added. A fault whose `from` is 0
// always applies. Otherwise it applies on requests `from` to `from + count - 1`: with from = 5 and
// count = 2, only requests 5 and 6 meet it.
const Fault* DriveServer::FaultFor(FaultKind kind, int station) const
{
  for (const Fault& f : faults_) {
    const bool due = f.from == 0 || (requests_ >= f.from && (f.count == 0 || requests_ < f.from + f.count));
    if (f.kind == kind && due && (f.station == 0 || f.station == station)) return &f;
  }
  return nullptr;
}

// Reseeding here makes a given seed start its sequence of draws over.
void DriveServer::SetChaos(const Chaos& chaos)
{
  chaos_ = chaos;
  random_.seed(chaos.seed);
}

// Each request to a station still inside its drop window gets NoReply without using a random draw.
// Once the window has passed it is erased and drawing starts again.
std::optional<Fault> DriveServer::DrawFault(int station)
{
  if (!chaos_) return std::nullopt;
  const auto now = std::chrono::steady_clock::now();
  if (auto it = droppedUntil_.find(station); it != droppedUntil_.end()) {
    if (now < it->second) return Fault{FaultKind::NoReply, station};
    droppedUntil_.erase(it);
  }
  // One draw in 0..999, compared with perMille: with perMille 5, only draws 0 to 4 give a fault,
  // which is 5 in 1000.
  if (std::uniform_int_distribution<int>(0, 999)(random_) >= chaos_->perMille) return std::nullopt;
  Fault f;
  f.station = station;
  // Five equally likely outcomes. LowerCase is never drawn, and two of the five outcomes give
  // NoReply.
  switch (std::uniform_int_distribution<int>(0, 4)(random_)) {
    case 0: f.kind = FaultKind::NoReply; break;
    case 1: f.kind = FaultKind::BadLrc; break;
    case 2:
      f.kind = FaultKind::Late;
      f.lateMs = std::uniform_int_distribution<int>(450, 2000)(random_);
      break;
    case 3:
      f.kind = FaultKind::Exception;
      f.code = static_cast<uint8_t>(std::uniform_int_distribution<int>(0x51, 0x55)(random_));
      break;
    default:
      f.kind = FaultKind::NoReply;
      // Only this kind of NoReply opens a window, which lasts 3 to 20 s. During it, the check at
      // the top of this method silences the station.
      droppedUntil_[station] = now + std::chrono::seconds(std::uniform_int_distribution<int>(3, 20)(random_));
      break;
  }
  return f;
}

void DriveServer::Advance(int elapsedMs)
{
  for (auto& [address, station] : stations_) station.Advance(elapsedMs);
}

// The order of steps: decode, count, broadcast, HangUp, find the station, draw a Chaos fault,
// NoReply, build the reply, damage the LRC, lower the case, then timing. A HangUp or an unknown
// station therefore uses no random draw.
Answer DriveServer::Handle(const std::string& frame)
{
  Answer answer;
  const auto bytes = DecodeFrameBytes(frame);
  // A damaged request gets no reply, as on a real line.
  if (!bytes || bytes->size() < 2) return answer;
  ++requests_;
  const int address = static_cast<uint8_t>((*bytes)[0]);
  // Every station carries out the request and its reply is thrown away. None of the line faults
  // below applies to a broadcast.
  if (address == kBroadcastStation) {
    // Broadcast writes are carried out by every station; nobody answers.
    for (auto& [a, station] : stations_) Respond(station, *bytes, frame);
    return answer;
  }
  // This is checked before the station lookup, so a HangUp fault with station 0 also hangs up
  // requests to addresses that have no station.
  if (FaultFor(FaultKind::HangUp, address)) {
    answer.hangUp = true;
    return answer;
  }
  DriveStation* station = Find(address);
  if (!station) return answer;
  answer.station = address;
  const std::optional<Fault> drawn = DrawFault(address);
  const auto drawnIs = [&](FaultKind k) { return drawn && drawn->kind == k; };
  if (drawn) {
    static const char* const kWords[] = {"no-reply", "bad-lrc", "lower-case", "late", "exception"};
    // Indexed by the enum's value, so this list must follow the order of the first five FaultKind
    // entries.
    answer.chaos = kWords[static_cast<int>(drawn->kind)];
    if (drawn->kind == FaultKind::Late) answer.chaos += "=" + std::to_string(drawn->lateMs);
  }
  if (drawnIs(FaultKind::NoReply) || FaultFor(FaultKind::NoReply, address)) return answer;
  std::string reply = drawnIs(FaultKind::Exception)
                          ? BuildExceptionReply(static_cast<uint8_t>(address), static_cast<uint8_t>((*bytes)[1]), drawn->code)
                          : Respond(*station, *bytes, frame);
  if (drawnIs(FaultKind::BadLrc) || FaultFor(FaultKind::BadLrc, address))
    reply[reply.size() - 3] = reply[reply.size() - 3] == '0' ? '1' : '0';
  if (FaultFor(FaultKind::LowerCase, address))
    for (char& c : reply) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (wireBaud_ > 0)
    answer.delay = std::chrono::microseconds(static_cast<int64_t>(frame.size() + reply.size()) * 10 * 1000000 / wireBaud_);
  // A configured Late fault, a drawn Late fault and the latency all add up rather than replace one
  // another.
  if (const Fault* late = FaultFor(FaultKind::Late, address)) answer.delay += std::chrono::milliseconds(late->lateMs);
  if (drawnIs(FaultKind::Late)) answer.delay += std::chrono::milliseconds(drawn->lateMs);
  answer.delay += std::chrono::milliseconds(latencyMs_);
  answer.reply = std::move(reply);
  answer.station = address;
  return answer;
}

// Ignored registers are saved before the write and put back after it, so the write is acknowledged
// but the old value stays. Apply's side effects for those registers still run. For example, with
// IgnoreWrites(100, 101), writing three values from 99 stores only register 99.
uint8_t DriveServer::Write(DriveStation& station, uint16_t first, const std::vector<uint16_t>& values)
{
  std::vector<std::pair<uint16_t, uint16_t>> kept;
  for (size_t i = 0; i < values.size(); ++i) {
    const int r = first + static_cast<int>(i);
    for (auto [low, high] : ignored_)
      if (r >= low && r <= high && r < DriveStation::kRegisterSpace)
        kept.emplace_back(static_cast<uint16_t>(r), station.Raw(static_cast<uint16_t>(r)));
  }
  const uint8_t code = station.Write(first, values);
  for (auto [r, v] : kept) station.Preset(r, v);
  return code;
}

// `b` holds the address, the function code and the data without the checksum, as the length checks
// show. A read of registers is address, function, first and count: 6 bytes.
std::string DriveServer::Respond(DriveStation& station, const std::string& b, const std::string& frame)
{
  const auto st = static_cast<uint8_t>(station.Address());
  const auto function = static_cast<uint8_t>(b[1]);
  auto fail = [&](uint8_t code) { return BuildExceptionReply(st, function, code); };
  const size_t n = b.size();
  // An Exception fault with reg -1 hits every request. Otherwise it hits a request only when reg
  // lies in first..first+count-1: reg 135 hits first = 130, count = 8.
  auto touches = [&](uint16_t first, int count) -> const Fault* {
    const Fault* f = FaultFor(FaultKind::Exception, station.Address());
    return f && (f->reg < 0 || (f->reg >= first && f->reg < first + count)) ? f : nullptr;
  };
  switch (static_cast<FunctionCode>(function)) {
    case FunctionCode::ReadRegisters: {
      if (n != 6) return fail(kAmountError);
      const uint16_t first = Word(b, 2), count = Word(b, 4);
      if (const Fault* f = touches(first, count)) return fail(f->code);
      // The parameter registers end before the password register.
      const bool block = count >= kBlockFaultMinimum && first < reg::Password;
      if (const Fault* f = block ? FaultFor(FaultKind::BlockException, station.Address()) : nullptr) return fail(f->code);
      const bool wrong = block && FaultFor(FaultKind::BlockWrong, station.Address());
      uint8_t code = 0;
      // BlockWrong shifts the start by one, so the reply holds registers first+1..first+count
      // under the requested addresses.
      auto values = station.Read(static_cast<uint16_t>(first + (wrong ? 1 : 0)), count, code);
      // Only a successful read is shortened, so the reply carries count - 1 values.
      if (values && block && FaultFor(FaultKind::BlockShort, station.Address())) values->pop_back();
      return values ? BuildReadReply(st, *values) : fail(code);
    }
    case FunctionCode::WriteRegister: {
      if (n != 6) return fail(kAmountError);
      const uint16_t r = Word(b, 2);
      if (const Fault* f = touches(r, 1)) return fail(f->code);
      if (uint8_t code = Write(station, r, {Word(b, 4)})) return fail(code);
      return frame;  // the echo is the request itself
    }
    case FunctionCode::WriteRegisters: {
      if (n < 7) return fail(kAmountError);
      const uint16_t first = Word(b, 2), count = Word(b, 4);
      const auto byteCount = static_cast<uint8_t>(b[6]);
      // The byte count must be exactly twice the register count, and the frame must hold just
      // those bytes. With count 2, the byte count is 4 and n is 11.
      if (byteCount != 2 * count || n != 7u + byteCount) return fail(kAmountError);
      if (const Fault* f = touches(first, count)) return fail(f->code);
      std::vector<uint16_t> values;
      for (size_t i = 0; i < count; ++i) values.push_back(Word(b, 7 + 2 * i));
      if (uint8_t code = Write(station, first, values)) return fail(code);
      const uint16_t head[] = {first, count};
      // The reply to a multiple write repeats only the first register and the count.
      return BuildFrame(st, function, head);
    }
    case FunctionCode::Diagnostics:
      // Only the loopback sub-function is served, and it is answered by echoing the request frame
      // unchanged. Anything else is refused as an unknown function.
      if (n != 6 || Word(b, 2) != kLoopbackSubFunction) return fail(kFunctionError);
      return frame;
    default:
      return fail(kFunctionError);
  }
}

}  // namespace fv::drive
