// One simulated drive: its registers (parameters, identity, command, status and measured values,
// ladder and function blocks, I/O image, run state), a small motor model and the built-in PLC.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fv::drive {

struct StationConfig {
  int address = 1;
  int model = 0;       // horsepower code; 0 takes the first model of the catalogue
  int version = 230;   // shown as 2.30
  int password = 0;
  bool base50Hz = false;
};

class PlcRunner;

class DriveStation {
public:
  static constexpr int kRegisterSpace = 1024;

  explicit DriveStation(const StationConfig& config);
  ~DriveStation();
  DriveStation(DriveStation&&) noexcept;
  DriveStation& operator=(DriveStation&&) noexcept;

  int Address() const { return config_.address; }

  // Reads `count` registers; nullopt with an exception code in `code` when refused.
  std::optional<std::vector<uint16_t>> Read(uint16_t first, int count, uint8_t& code) const;
  // Writes every value or none; 0 on success, else the exception code.
  uint8_t Write(uint16_t first, const std::vector<uint16_t>& values);

  // Advances the motor model and, every 400 ms, the built-in PLC.
  void Advance(int elapsedMs);
  void InjectFault(uint8_t faultCode) { fault_ = faultCode; }

  uint16_t Raw(uint16_t reg) const { return regs_[reg]; }
  // Puts a value in place unchecked, as a drive set up by hand holds it (an old module's 3-11).
  void Preset(uint16_t reg, uint16_t value) { regs_[reg] = value; }

private:
  uint8_t CheckWrite(uint16_t reg, uint16_t value) const;
  // Every parameter to the model's defaults on this basis; the identity registers stay.
  void LoadDefaults(bool base50Hz);
  void EraseProgram();
  void Apply(uint16_t reg, uint16_t value);
  void UpdateStatus();
  void RunPlcScan();

  StationConfig config_;
  std::array<uint16_t, kRegisterSpace> regs_{};
  int outputFrequency_ = 0;  // 0.01 Hz
  uint8_t fault_ = 0;
  int plcClockMs_ = 0;
  std::unique_ptr<PlcRunner> plc_;
};

}  // namespace fv::drive
