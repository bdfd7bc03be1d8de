// The built-in PLC of a simulated drive: decodes the ladder registers and runs the scan engine,
// then publishes the I/O image and function-block current values back into the registers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace fv::drive {

class PlcRunner {
public:
  PlcRunner();
  ~PlcRunner();
  // One 400 ms scan over the station's register array (indexed by register address, at least
  // 1024 entries); `enabled` when the run state is 1 and 1-00 is 3.
  void Scan(bool enabled, uint16_t* regs);
  // The program registers were written over the line (or erased): the next scan decodes them.
  // The scan itself writes current values between them, which must not count as a new program.
  void ProgramChanged() { programChanged_ = true; }
  // Relays R1, R2 (bits 0, 1) driven by Q1, Q2 while the ladder runs.
  uint16_t RelayOutputs() const { return relays_; }

private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  bool running_ = false;
  bool programChanged_ = true;
  uint16_t inputForce_ = 0;
  uint16_t published765_ = 0;
  uint16_t published768_ = 0;
  uint16_t relays_ = 0;
};

}  // namespace fv::drive
