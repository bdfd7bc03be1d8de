// Register behaviour and the motor model of one simulated drive.
#include "drive/DriveStation.h"

#include <algorithm>

#include "drive/PlcRunner.h"
#include "link/Frame.h"
#include "link/RegisterMap.h"
#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"

namespace fv::drive {

namespace reg = fv::link::reg;
using fv::link::ExceptionCode;

namespace {
constexpr uint8_t Code(ExceptionCode c) { return static_cast<uint8_t>(c); }

// Units of 0.01 Hz: the output moves 1000, which is 10.00 Hz, per second of simulated time.
constexpr int kRampPerSecond = 1000;   // 10.00 Hz per second
constexpr int kRatedVoltage = 2200;    // 220.0 V at the upper frequency limit
constexpr int kBusVoltage = 310;
constexpr int kScanPeriodMs = 400;
// The analog quantities the compare blocks look at (w9..w11 of the measured values).
constexpr uint16_t kAnalogQuantities[3] = {500, 250, 1000};

// Registers below 160 and the listed ranges can be read. Any other register fails the whole read
// with an Address exception.
bool Readable(uint16_t r)
{
  return r < 160 || r == reg::CommandWord || r == reg::FrequencyCommand ||
         (r >= reg::DriveStatus && r < reg::DriveValues + reg::DriveValuesCount) ||
         (r >= reg::Ladder && r < reg::IoImage + reg::IoImageCount) || r == reg::RunState || r == reg::LadderClear;
}

// Rows with a negative minimum take the word as signed, so 0xFFFF reads as -1. For other rows it
// stays 0..65535.
int32_t AsSigned(uint16_t v, int32_t min) { return min < 0 ? static_cast<int16_t>(v) : v; }

// Drive horsepower code, software version and the other identity rows, and the communication
// settings: the tool never writes them, and a write would change what the drive is or how it
// is reached, so the drive refuses it.
bool WriteRefused(int code) { return (code >= 1500 && code <= 1504) || code / 100 == 13; }

constexpr int kFactoryResetCode = 1506;
constexpr int kControlModeCode = 0;    // 0-00
constexpr int kUpperLimitCode = 300;   // 3-00
constexpr uint16_t kReset50Hz = 1110;
constexpr uint16_t kReset60Hz = 1111;
constexpr uint16_t kResetProgram = 1112;
}  // namespace

// The model is settled before LoadDefaults because the defaults depend on it. The password is
// written after the defaults so the configured one is what the register holds. UpdateStatus fills
// the status and measured values so the first read already sees them.
DriveStation::DriveStation(const StationConfig& config) : config_(config), plc_(std::make_unique<PlcRunner>())
{
  if (config_.model == 0) config_.model = ModelCodeOfIndex(0);
  LoadDefaults(config_.base50Hz);
  regs_[reg::Password] = static_cast<uint16_t>(config.password);
  UpdateStatus();
}

// Negative defaults are stored as their 16-bit two's complement, which AsSigned turns back when
// they are checked.
void DriveStation::LoadDefaults(bool base50Hz)
{
  config_.base50Hz = base50Hz;
  for (const ParameterRowInfo& row : ParameterRows()) {
    const int32_t v = ComputeDefault(row, config_.model, base50Hz).Value;
    regs_[fv::link::ParameterRegister(row.Code())] = static_cast<uint16_t>(v);
  }
  regs_[reg::HorsepowerCode] = static_cast<uint16_t>(config_.model);
  regs_[reg::Version] = static_cast<uint16_t>(config_.version);
}

void DriveStation::EraseProgram()
{
  // The ladder area is cleared inclusive of LadderEnd. Telling the runner makes the next enabled
  // scan decode the empty program again.
  std::fill(regs_.begin() + reg::Ladder, regs_.begin() + reg::LadderEnd + 1, 0);
  plc_->ProgramChanged();
}

DriveStation::~DriveStation() = default;
DriveStation::DriveStation(DriveStation&&) noexcept = default;
DriveStation& DriveStation::operator=(DriveStation&&) noexcept = default;

std::optional<std::vector<uint16_t>> DriveStation::Read(uint16_t first, int count, uint8_t& code) const
{
  // Between 1 and 125 registers. The read is all or nothing: with first = 1022 and count = 4,
  // register 1024 reaches kRegisterSpace and the whole read fails with Address.
  if (count < 1 || count > 125) {
    code = Code(ExceptionCode::DataAmount);
    return std::nullopt;
  }
  std::vector<uint16_t> out;
  for (int i = 0; i < count; ++i) {
    const int r = first + i;
    if (r >= kRegisterSpace || !Readable(static_cast<uint16_t>(r))) {
      code = Code(ExceptionCode::Address);
      return std::nullopt;
    }
    out.push_back(regs_[static_cast<size_t>(r)]);
  }
  return out;
}

uint8_t DriveStation::CheckWrite(uint16_t r, uint16_t value) const
{
  if (r < 160) {
    // The password takes any value and is accepted before any parameter lookup.
    if (r == reg::Password) return 0;
    const auto code = fv::link::ParameterCodeOfRegister(r);
    if (!code) return Code(ExceptionCode::Address);
    const ParameterRowInfo* row = FindParameter(*code);
    if (!row) return Code(ExceptionCode::Address);
    if (WriteRefused(*code)) return Code(ExceptionCode::WriteMode);
    if (*code == kFactoryResetCode)
      return value == 0 || (value >= kReset50Hz && value <= kResetProgram) ? 0 : Code(ExceptionCode::DataOverRange);
    // Min = Max means the row has no range to test, not that it cannot be written.
    const int32_t v = AsSigned(value, row->Min);
    // For example, a row with Min -100 and Max 100 accepts 0xFF9C, which is -100, and refuses
    // 0x0065, which is 101.
    if (row->Min != row->Max && (v < row->Min || v > row->Max)) return Code(ExceptionCode::DataOverRange);
    return 0;
  }
  if (r == reg::CommandWord) return 0;
  // The check uses the upper limit held before this write. A request that raises the limit and
  // sets the frequency in the same block is checked against the old limit.
  if (r == reg::FrequencyCommand) return value > regs_[reg::FrequencyUpper] ? Code(ExceptionCode::DataOverRange) : 0;
  if (r >= reg::DriveStatus && r < reg::DriveValues + reg::DriveValuesCount) return Code(ExceptionCode::WriteMode);
  if (r >= reg::Ladder && r < reg::IoImage + reg::IoImageCount) return 0;
  if (r == reg::RunState) return value <= 1 ? 0 : Code(ExceptionCode::DataOverRange);
  if (r == reg::LadderClear) return 0;
  return Code(ExceptionCode::Address);
}

uint8_t DriveStation::Write(uint16_t first, const std::vector<uint16_t>& values)
{
  // Two passes: every value is checked before any is applied, so a refusal leaves all registers as
  // they were. The status is recomputed once, after the last value.
  if (values.empty() || values.size() > 123) return Code(ExceptionCode::DataAmount);
  for (size_t i = 0; i < values.size(); ++i) {
    const size_t r = first + i;
    if (r >= kRegisterSpace) return Code(ExceptionCode::Address);
    if (uint8_t c = CheckWrite(static_cast<uint16_t>(r), values[i])) return c;
  }
  for (size_t i = 0; i < values.size(); ++i) Apply(static_cast<uint16_t>(first + i), values[i]);
  UpdateStatus();
  return 0;
}

void DriveStation::Apply(uint16_t r, uint16_t value)
{
  // Writing 1 erases the program. Whatever the value, the register reads 0 afterwards.
  if (r == reg::LadderClear) {
    if (value == 1) EraseProgram();
    regs_[r] = 0;
    return;
  }
  if (r == fv::link::ParameterRegister(kFactoryResetCode)) {
    // A command, not a setting: carried out, then the register reads 0 again.
    if (value == kReset50Hz || value == kReset60Hz) LoadDefaults(value == kReset50Hz);
    if (value == kResetProgram) EraseProgram();
    regs_[r] = 0;
    return;
  }
  if (r == fv::link::ParameterRegister(kControlModeCode) && value == 0) {
    // Back to V/f control the drive takes its default upper frequency limit again; a tool that
    // wants to keep 3-00 reads it first and writes it back.
    if (const ParameterRowInfo* upper = FindParameter(kUpperLimitCode))
      regs_[reg::FrequencyUpper] = static_cast<uint16_t>(ComputeDefault(*upper, config_.model, config_.base50Hz).Value);
  }
  if (r >= reg::Ladder && r <= reg::LadderEnd) plc_->ProgramChanged();
  // Bit 3 clears the fault and is not stored: writing 0x0009 clears the fault and stores 0x0001.
  if (r == reg::CommandWord && (value & 0x8)) {
    fault_ = 0;  // fault reset is a request, not a state
    value &= static_cast<uint16_t>(~0x8u);
  }
  regs_[r] = value;
}

void DriveStation::UpdateStatus()
{
  const uint16_t cmd = regs_[reg::CommandWord];
  const bool running = (cmd & 1) && fault_ == 0;
  // The limit is at least 1 so the voltage division below cannot divide by zero.
  const int upper = std::max<int>(1, regs_[reg::FrequencyUpper]);
  const int set = std::min<int>(regs_[reg::FrequencyCommand], upper);
  const int f = outputFrequency_;
  // Command bits 5..11 show as terminals 1..7. Command bits 12..13, together with the PLC's
  // relays, show from bit 10 of the terminal status word.
  uint16_t terminals = static_cast<uint16_t>((cmd >> 5) & 0x7F);
  uint16_t relays = static_cast<uint16_t>((cmd >> 12) & 0x3);
  relays |= plc_->RelayOutputs();
  regs_[reg::DriveStatus] = static_cast<uint16_t>((running ? 1 : 0) | ((cmd & 2) ? 2 : 0));
  regs_[reg::DriveStatus + 1] = fault_;
  regs_[reg::DriveStatus + 2] = static_cast<uint16_t>(terminals | (relays << 10));
  uint16_t* v = &regs_[reg::DriveValues];
  v[0] = static_cast<uint16_t>(set);
  v[1] = static_cast<uint16_t>(f);
  // The voltage grows in proportion to the output frequency: with an upper limit of 6000 and f =
  // 3000, it is 2200 × 3000 / 6000 = 1100.
  v[2] = static_cast<uint16_t>(kRatedVoltage * f / upper);
  v[3] = kBusVoltage;
  // For example, f = 5000 gives 12 + 20 = 32. The value at index 6 is 450 while the output is
  // still below the set point and 180 once it has reached it.
  v[4] = static_cast<uint16_t>(f > 0 ? 12 + f / 250 : 0);
  v[5] = 0;
  v[6] = static_cast<uint16_t>(f > 0 ? (f < set ? 450 : 180) : 0);
  v[7] = v[8] = 0;
  v[9] = kAnalogQuantities[0];
  v[10] = kAnalogQuantities[1];
  v[11] = kAnalogQuantities[2];
}

void DriveStation::Advance(int elapsedMs)
{
  const uint16_t cmd = regs_[reg::CommandWord];
  const bool running = (cmd & 1) && fault_ == 0;
  // The target is 0 when the drive is stopped or faulted, and otherwise the command capped by the
  // upper limit. For example, 250 ms moves the output up to 250, which is 2.50 Hz, towards it.
  const int target = running ? std::min<int>(regs_[reg::FrequencyCommand], regs_[reg::FrequencyUpper]) : 0;
  const int step = kRampPerSecond * elapsedMs / 1000;
  if (outputFrequency_ < target)
    outputFrequency_ = std::min(target, outputFrequency_ + step);
  else
    outputFrequency_ = std::max(target, outputFrequency_ - step);
  plcClockMs_ += elapsedMs;
  // Scans catch up with the time that has passed: 900 ms gives two scans and carries 100 ms over
  // to the next call.
  while (plcClockMs_ >= kScanPeriodMs) {
    plcClockMs_ -= kScanPeriodMs;
    RunPlcScan();
  }
  UpdateStatus();
}

void DriveStation::RunPlcScan()
{
  // The PLC runs only with ladder run state 1 and run source 1-00 = 3.
  const bool enabled = regs_[reg::RunState] == 1 && (regs_[reg::RunSource] & 0xF) == 3;
  // The scan is called even when disabled, so the runner can drop its running state and release
  // the relays.
  plc_->Scan(enabled, regs_.data());
}

}  // namespace fv::drive
