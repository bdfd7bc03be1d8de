// The send-and-wait machinery of the serial line and the request builders on top of it.
#include "link/CommPg.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>

#include "link/RegisterMap.h"

namespace fv::link {

namespace {
// Bytes beyond this are dropped while nobody reads them, as a driver queue would.
constexpr size_t kQueueLimit = 4096;

// The pause before each request and the reply wait are timed to the character; the kernel's
// default 50 us of timer slack per sleep would add up over a long transfer.
void TightenTimers()
{
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}
}  // namespace

const char* ToString(LinkResult r)
{
  switch (r) {
    case LinkResult::Ok: return "ok";
    case LinkResult::TimeOut: return "time-out";
    case LinkResult::BadReply: return "bad reply";
    case LinkResult::Exception: return "exception";
    case LinkResult::NotLinked: return "not linked";
    case LinkResult::InvalidRequest: return "invalid request";
    case LinkResult::LineGone: return "port gone";
  }
  return "?";
}

int OpenFailureStringId(OpenResult r)
{
  switch (r) {
    case OpenResult::OpenFailed: return 3012;
    case OpenResult::SettingsRejected: return 3016;
    default: return 0;
  }
}

OpenFailure DescribeOpenFailure(OpenResult r, int port)
{
  OpenFailure f;
  f.result = r;
  f.port = port;
  f.stringId = OpenFailureStringId(r);
  if (r == OpenResult::ThreadFailed) f.text = kThreadOpenFailText;
  return f;
}

CommPg::CommPg() = default;

CommPg::~CommPg() { ClosePort(); }

OpenResult CommPg::Opened(OpenResult r, int port)
{
  lastOpenFailure_ = r == OpenResult::Ok ? OpenFailure{} : DescribeOpenFailure(r, port);
  return r;
}

OpenResult CommPg::OpenPort(const LineSettings& settings, const PortTable& ports)
{
  if (line_) return OpenResult::AlreadyOpen;
  const std::string& path = ports.DevicePath(settings.port);
  OpenError why;
  auto line = OpenSerialLine(path, &why);
  if (!line) {
    const OpenResult r = Opened(OpenResult::OpenFailed, settings.port);
    lastOpenFailure_.why = std::move(why);
    return r;
  }
  // Asked before the line settings: a driver may reset the line when it changes mode. A USB
  // adapter's latency timer tells whether the request made a difference.
  LineFeatures f;
  const PortInfo* info = ports.Info(settings.port);
  if (info) f.latencyBeforeMs = ReadLatencyTimer(*info);
  f.lowLatency = line->RequestLowLatency();
  if (info) f.latencyMs = ReadLatencyTimer(*info);
  f.rs485Asked = settings.rs485;
  if (settings.rs485) f.rs485 = line->SetRs485();
  const OpenResult r = OpenLine(std::move(line), settings);
  if (r == OpenResult::Ok) {
    features_ = f;
    device_ = path;
  }
  return r;
}

OpenResult CommPg::OpenLine(std::unique_ptr<SerialLine> line, const LineSettings& settings)
{
  if (line_) return OpenResult::AlreadyOpen;
  if (!line) return Opened(OpenResult::OpenFailed, settings.port);
  if (!line->Configure(settings)) return Opened(OpenResult::SettingsRejected, settings.port);
  line_ = std::move(line);
  settings_ = settings;
  features_ = {};
  device_.clear();
  lineGone_ = false;
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    receiveLength_ = 0;
    owed_.fill({});
    lastNoise_ = {};
  }
  receiveClosed_ = true;
  armed_ = false;
  running_ = true;
  TightenTimers();  // the thread that sends the requests
  try {
    receiver_ = std::thread(&CommPg::ReceiveThread, this);
  } catch (const std::system_error&) {
    running_ = false;
    line_.reset();
    return Opened(OpenResult::ThreadFailed, settings.port);
  }
  return Opened(OpenResult::Ok, settings.port);
}

void CommPg::ClosePort()
{
  if (!line_) return;
  {
    // Under the lock: a receive thread waiting for the close must not miss it.
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  replied_.notify_all();
  armed_ = false;
  line_->Interrupt();
  if (receiver_.joinable()) receiver_.join();
  line_.reset();
  std::lock_guard lock(mutex_);
  queue_.clear();
  owed_.fill({});
}

void CommPg::ReceiveThread()
{
  TightenTimers();
  std::array<uint8_t, 512> chunk;
  while (running_) {
    if (!line_->WaitReadable()) {
      if (line_->Gone()) WaitForClose();
      continue;
    }
    // Taking the bytes and queueing them is one step under the lock: a purge comes before or
    // after it, never between.
    std::lock_guard lock(mutex_);
    const size_t n = line_->ReadAvailable(chunk.data(), chunk.size());
    if (n == 0) continue;
    const size_t room = kQueueLimit - std::min(kQueueLimit, queue_.size());
    queue_.insert(queue_.end(), chunk.begin(), chunk.begin() + static_cast<long>(std::min(n, room)));
    TakeFrames();
  }
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void CommPg::WaitForClose()
{
  // Nothing more can come: a waiting request learns it now, and the thread rests until the
  // line is closed.
  std::unique_lock lock(mutex_);
  replied_.notify_all();
  replied_.wait(lock, [this] { return !running_.load(); });
}

void CommPg::TakeFrames()
{
  // Each line feed ends a frame. The first that answers the request being waited for is its
  // reply, cut to the receive buffer; every other frame is a stray and dropped. Either way a
  // station's frame is one of the answers it owed.
  const auto now = Clock::now();
  for (;;) {
    const auto lf = std::find(queue_.begin(), queue_.end(), '\n');
    if (lf == queue_.end()) return;
    const size_t length = static_cast<size_t>(lf - queue_.begin()) + 1;
    const size_t take = std::min(length, kReceiveBufferSize);
    const std::string_view frame(reinterpret_cast<const char*>(queue_.data()), take);
    const bool answers = armed_ && !receiveClosed_ && awaitingReply_ && ReplyAnswers(expected_, frame);
    if (!answers && tracing_ && dropped_.size() < kMaxDroppedPerTrace) {
      const auto station = frame.size() >= 3 && frame[0] == ':' ? ReplyStation(frame) : std::nullopt;
      const bool owed = station && *station != kBroadcastStation && owed_[*station].replies > 0;
      dropped_.push_back({std::string(frame), owed ? owed_[*station].frame : std::string(),
                          std::chrono::system_clock::now(), owed});
    }
    Heard(frame, now);
    if (answers) {
      std::copy_n(frame.begin(), take, receiveBuffer_.begin());
      receiveLength_ = take;
      awaitingReply_ = false;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(length));
    replied_.notify_all();
  }
}

void CommPg::Heard(std::string_view frame, Clock::time_point now)
{
  // A damaged answer still names its station when its address field reads as one that owes;
  // a frame that names none may be anyone's answer, so it only shows that the line is busy.
  const auto station = frame.size() >= 3 && frame[0] == ':' ? ReplyStation(frame) : std::nullopt;
  if (!station || *station == kBroadcastStation || owed_[*station].replies == 0) {
    if (!station) lastNoise_ = now;
    return;
  }
  Owed& o = owed_[*station];
  --o.replies;
  o.lastWord = now;
}

void CommPg::Purge()
{
  std::lock_guard lock(mutex_);
  queue_.clear();
  line_->Purge();
}

void CommPg::OpenReceive(std::string_view request)
{
  // Opened before the write: a station that answers at once must not beat the wait, nor its
  // answer the count of what it owes.
  std::lock_guard lock(mutex_);
  expected_.assign(request);
  awaitingReply_ = true;
  receiveLength_ = 0;
  receiveClosed_ = false;
  if (station_ != kBroadcastStation) {
    Owed& o = owed_[station_];
    o.frame.assign(request);
    ++o.replies;
  }
  TakeFrames();
}

bool CommPg::WaitReply(Clock::time_point deadline)
{
  std::unique_lock lock(mutex_);
  replied_.wait_until(lock, deadline, [this] { return !awaitingReply_.load() || line_->Gone(); });
  const bool replied = !awaitingReply_;
  if (!replied) armed_ = false;
  receiveClosed_ = true;
  return replied;
}

CommPg::Clock::duration CommPg::LateWindow() const
{
  // 11 bits a character covers every data format; the longest frame is a full receive buffer.
  const auto bits = static_cast<int64_t>(transmit_.size() + kReceiveBufferSize) * 11;
  return std::chrono::milliseconds(kLateReplyWindowMs) +
         std::chrono::microseconds(bits * 1000000 / std::max(1, settings_.baud));
}

bool CommPg::Owes(int station) const
{
  if (station <= kBroadcastStation || station >= static_cast<int>(owed_.size())) return false;
  std::lock_guard lock(mutex_);
  const Owed& o = owed_[static_cast<size_t>(station)];
  // Noise is left out: it must not keep a station passed over for ever.
  return o.replies > 0 && Clock::now() < o.lastWord + LateWindow();
}

void CommPg::AwaitOwedReplies()
{
  // While a station owes answers, the next one may answer an earlier request with the fields
  // of this one (two reads of one register each, say): a different request waits until the
  // station has paid or has been quiet for the late window. Each owed answer gets at most one
  // window, so a line full of noise cannot hold the request for ever.
  if (station_ == kBroadcastStation) return;
  std::unique_lock lock(mutex_);
  Owed& o = owed_[station_];
  if (o.replies == 0) return;
  const auto window = LateWindow();
  // Quiet for a whole window: what it owes will not come. Forgotten here too when the same
  // request goes again, or the count would hold its next different request for ever after.
  if (Clock::now() >= std::max(o.lastWord, lastNoise_) + window) {
    o.replies = 0;
    return;
  }
  if (o.frame == transmit_) return;
  const auto giveUp = Clock::now() + o.replies * window;
  while (o.replies > 0 && !line_->Gone()) {
    const auto until = std::min(std::max(o.lastWord, lastNoise_) + window, giveUp);
    if (Clock::now() >= until) break;
    replied_.wait_until(lock, until);
  }
  o.replies = 0;  // what has not come by now is not waited for
}

void CommPg::Transact()
{
  const auto until = Clock::now() + std::chrono::milliseconds(kPauseBeforeWriteMs);
  while (Clock::now() < until) std::this_thread::sleep_until(until);
  replyBad_ = false;
  exceptionReply_ = false;
  lineGone_ = false;
  if (!line_) {
    awaitingReply_ = true;
    return;
  }
  AwaitOwedReplies();
  if (line_->Gone()) {
    awaitingReply_ = true;
    lineGone_ = true;
    return;
  }
  armed_ = true;
  Purge();
  OpenReceive(transmit_);
  if (!line_->Write(reinterpret_cast<const uint8_t*>(transmit_.data()), transmit_.size())) {
    // The line would not take the frame: the same as a station that never answers, except that
    // nothing is owed for it.
    std::lock_guard lock(mutex_);
    armed_ = false;
    receiveClosed_ = true;
    if (station_ != kBroadcastStation && owed_[station_].replies > 0) --owed_[station_].replies;
    lineGone_ = line_->Gone();
    return;
  }
  const auto sent = Clock::now();
  if (station_ != kBroadcastStation) {
    std::lock_guard lock(mutex_);
    owed_[station_].lastWord = sent;
  }
  const bool replied = WaitReply(sent + std::chrono::milliseconds(kReplyTimeoutMs));
  if (!replied) {
    lineGone_ = line_->Gone();
    return;
  }
  const ReplyCheck check = CheckReply(Reply());
  replyBad_ = check.bad;
  exceptionReply_ = check.exception;
}

LinkResult CommPg::Outcome() const
{
  if (lineGone_) return LinkResult::LineGone;
  if (awaitingReply_) return LinkResult::TimeOut;
  if (replyBad_) return LinkResult::BadReply;
  if (exceptionReply_) return LinkResult::Exception;
  return LinkResult::Ok;
}

std::string CommPg::Reply() const
{
  std::lock_guard lock(mutex_);
  return std::string(receiveBuffer_.data(), receiveLength_);
}

std::optional<uint16_t> CommPg::ReplyValue(int k) const { return ReplyRegister(Reply(), k); }

uint8_t CommPg::ExceptionCodeOfReply() const { return ReplyExceptionCode(Reply()).value_or(0); }

char CommPg::LastDigitOfReply() const
{
  const std::string r = Reply();
  return r.size() > 10 ? r[10] : '0';
}

LinkResult CommPg::Send(std::string frame, int expectedRegisters)
{
  if (!line_) return LinkResult::NotLinked;
  transmit_ = std::move(frame);
  const auto start = Clock::now();
  Transact();
  LinkResult r = Outcome();
  // A well-formed reply that lacks registers would otherwise be decoded from thin air.
  if (r == LinkResult::Ok && ReplyRegisterCount(Reply()) < expectedRegisters) {
    replyBad_ = true;
    r = LinkResult::BadReply;
  }
  if (trace_) {
    FrameTrace t{transmit_, r == LinkResult::TimeOut || r == LinkResult::LineGone ? std::string() : Reply(), r,
                 std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start), attempt_, {}};
    {
      std::lock_guard lock(mutex_);
      t.dropped.swap(dropped_);
    }
    trace_(t);
  }
  return r;
}

LinkResult CommPg::ReadRegisters(uint16_t first, int count)
{
  // Nobody answers a read sent to every drive: its registers would read as zeros.
  if (station_ == kBroadcastStation || station_ > kMaxStation || count < 1 || count > kMaxReadCount ||
      first + count > 65536)
    return LinkResult::InvalidRequest;
  return Send(BuildReadFrame(station_, first, static_cast<uint16_t>(count)), count);
}

LinkResult CommPg::WriteRegister(uint16_t reg, uint16_t value)
{
  if (station_ > kMaxStation) return LinkResult::InvalidRequest;
  return Send(BuildWriteOneFrame(station_, reg, value), 0);
}

LinkResult CommPg::WriteRegisters(uint16_t first, std::span<const uint16_t> values)
{
  if (station_ > kMaxStation || values.empty() || values.size() > static_cast<size_t>(kMaxWriteCount) ||
      first + values.size() > 65536)
    return LinkResult::InvalidRequest;
  return Send(BuildWriteFrame(station_, first, values), 0);
}

LinkResult CommPg::ReadParameter(int code)
{
  if (!IsMappedParameter(code)) return LinkResult::InvalidRequest;
  return ReadRegisters(ParameterRegister(code), ParameterReadCount(code));
}

LinkResult CommPg::WriteParameter(int code, uint16_t value)
{
  if (!IsMappedParameter(code)) return LinkResult::InvalidRequest;
  const uint16_t v[] = {value};
  return WriteRegisters(ParameterRegister(code), v);
}

LinkResult CommPg::LoopbackTest()
{
  if (station_ > kMaxStation) return LinkResult::InvalidRequest;
  return Send(BuildLoopbackFrame(station_), 0);
}

LinkResult CommPg::ReadRunState() { return ReadRegisters(reg::RunState, 1); }
LinkResult CommPg::RunLadder() { return WriteRegister(reg::RunState, 1); }
LinkResult CommPg::StopLadder() { return WriteRegister(reg::RunState, 0); }
LinkResult CommPg::ClearLadder() { return WriteRegister(reg::LadderClear, 1); }
LinkResult CommPg::ReadVersion() { return ReadRegisters(reg::Version, 1); }
LinkResult CommPg::ReadHorsepowerCode() { return ReadRegisters(reg::HorsepowerCode, 1); }
LinkResult CommPg::ReadRunSource() { return ReadRegisters(reg::RunSource, 1); }
LinkResult CommPg::ReadFrequencyLimits() { return ReadRegisters(reg::FrequencyUpper, 2); }
LinkResult CommPg::ReadDriveStatus() { return ReadRegisters(reg::DriveStatus, reg::DriveStatusCount); }
LinkResult CommPg::ReadDriveValues() { return ReadRegisters(reg::DriveValues, reg::DriveValuesCount); }
LinkResult CommPg::ReadIoImage() { return ReadRegisters(reg::IoImage, reg::IoImageCount); }

LinkResult CommPg::ReadFunctionValue(FunctionValueKind kind, int n)
{
  const auto block = KindOfFunctionValue(kind);
  if (!block) return ReadDriveValues();
  const FunctionBlockKindInfo& b = *BlockInfoOf(*block);
  if (!b.HasNumber(n)) return LinkResult::InvalidRequest;
  return ReadRegisters(b.CurrentRegister(n), b.current.count);
}

uint16_t CommPg::ForceRegister(int kind)
{
  switch (kind) {
    case 1: return reg::ImageOutputs;
    case 2: return reg::ForceMarkers;
    case 3: return reg::ImageControl;
    case 4: return reg::ImageCounters;
    case 5: return reg::ImageTimers;
    case 6:
    case 7: return reg::ImageCompares;
    default: return reg::ForceInputs;
  }
}

LinkResult CommPg::WriteForce(int kind, uint16_t value) { return WriteRegister(ForceRegister(kind), value); }

}  // namespace fv::link
