// The simulated drive's PLC: the shared scan engine over the program decoded from registers.
#include "drive/PlcRunner.h"

#include <algorithm>
#include <span>

#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "simulator/LadderSimulator.h"

namespace fv::drive {

namespace reg = fv::link::reg;

// Keeps the decoded program and its simulator together behind the runner's pointer.
struct PlcRunner::Engine {
  LadderProgram program;
  LadderSimulator sim;
};

PlcRunner::PlcRunner() : engine_(std::make_unique<Engine>()) {}
PlcRunner::~PlcRunner() = default;

namespace {
constexpr int kTerminalCount = 7;

// Element n sets bit shift + n - 1. With shift 8 and count 7, elements 1..7 land on bits 8..14.
uint16_t Bits(const ElementImage& image, ElementKind kind, int count, int shift)
{
  uint16_t w = 0;
  for (int n = 1; n <= count; ++n)
    if (image.On(kind, n)) w = static_cast<uint16_t>(w | (1u << (shift + n - 1)));
  return w;
}
}  // namespace

void PlcRunner::Scan(bool enabled, uint16_t* regs)
{
  // Clearing running_ makes the next enabled scan decode the program again and start from a fresh
  // runtime state.
  if (!enabled) {
    running_ = false;
    relays_ = 0;
    return;
  }
  Engine& e = *engine_;
  const int upper = regs[reg::FrequencyUpper];
  // A program edit while the PLC runs decodes the program again but keeps the runtime state. Only
  // a start resets it.
  if (!running_ || programChanged_) {
    e.program = fv::link::DecodeProgram(std::span<const uint16_t>(regs, reg::IoImage), upper);
    if (!running_) e.sim.ResetRuntimeState();
    e.sim.LoadSimulationPresets(e.program);
    programChanged_ = false;
    running_ = true;
  }
  ElementImage& image = e.sim.image;

  // Inputs: the terminals, plus what the monitor forced through register 765.
  if (regs[reg::ForceInputs] != published765_) inputForce_ = static_cast<uint16_t>((regs[reg::ForceInputs] >> 8) & 0x7F);
  const uint16_t terminals = regs[reg::DriveStatus + 2] & 0x7F;
  for (int n = 1; n <= kTerminalCount; ++n) image.Bit(ElementKind::I, n) = ((inputForce_ | terminals) >> (n - 1)) & 1;
  // A write to 768 sets the markers once; the scan takes it from there.
  if (regs[reg::ForceMarkers] != published768_)
    for (int n = 1; n <= 15; ++n) {
      // Markers 1..8 come from bits 8..15, and markers 9..15 from bits 0..6.
      const int bit = n <= 8 ? 8 + n - 1 : n - 9;
      image.Bit(ElementKind::M, n) = (regs[reg::ForceMarkers] >> bit) & 1;
    }

  Quantities& q = e.sim.quantities;
  for (int k = 0; k < 3; ++k) {
    const int v = regs[reg::DriveValues + 9 + k];
    const int quantity = 3 + k;
    q.QuantityValue[static_cast<size_t>(quantity)] = v;
    q.Unit(quantity, AnalogUnit::Volt) = v;
    q.Unit(quantity, AnalogUnit::Amp) = v * 2;
    // For example, v = 500 with an upper limit of 6000 gives 3000, raised to the register after
    // the upper limit if that is higher.
    q.Unit(quantity, AnalogUnit::Freq) = std::max(v * upper / 1000, static_cast<int>(regs[reg::FrequencyUpper + 1]));
    q.Unit(quantity, AnalogUnit::Scale) = v * 10;
  }

  e.sim.SimulationScan(e.program);
  // The seconds and minutes are derived from the tick count, so 25 ticks give 10 seconds.
  e.sim.clock.seconds = e.sim.clock.ticks * 2 / 5;
  e.sim.clock.minutes = e.sim.clock.seconds / 60;

  published765_ = static_cast<uint16_t>(Bits(image, ElementKind::I, 7, 8));
  // Packs the markers in the same layout the forcing step reads. A monitor that writes back what
  // it read therefore forces nothing new.
  published768_ = static_cast<uint16_t>(Bits(image, ElementKind::M, 8, 8) | (Bits(image, ElementKind::M, 15, 0) >> 8));
  regs[reg::ForceInputs] = published765_;
  regs[reg::ForceMarkers] = published768_;
  // The block kinds' states where their rows put them (two kinds may share a register).
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) regs[kind.imageRegister] = 0;
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds)
    regs[kind.imageRegister] = static_cast<uint16_t>(regs[kind.imageRegister] | Bits(image, kind.kind, kind.entries, kind.imageShift));
  regs[reg::ImageOutputs] = Bits(image, ElementKind::Q, 2, 8);
  // Q1 and Q2 sit at bits 8 and 9 of the image, and shifting them down gives relay bits 0 and 1.
  relays_ = static_cast<uint16_t>(regs[reg::ImageOutputs] >> 8);

  // Current values of the function blocks, where the monitor reads them.
  for (int n = 1; n <= 8; ++n) {
    const auto& t = e.sim.timers[static_cast<size_t>(n)];
    // Timer n uses registers 610+5n and 611+5n, from 615 and 616 up to 650 and 651. Values are
    // clamped to 0..65535.
    regs[610 + 5 * n] = static_cast<uint16_t>(std::clamp(t.elapsed1, 0, 65535));
    regs[611 + 5 * n] = static_cast<uint16_t>(std::clamp(t.elapsed2, 0, 65535));
  }
  for (int n = 1; n <= 4; ++n) {
    // Counter n goes to 651+4n, which is 655..667, and encoder n to 683+5n, which is 688..703.
    regs[651 + 4 * n] = static_cast<uint16_t>(std::clamp(e.sim.counters[static_cast<size_t>(n)].count, 0, 65535));
    regs[683 + 5 * n] = static_cast<uint16_t>(std::clamp(e.sim.encoders[static_cast<size_t>(n)].currentValue, 0, 65535));
  }
}

}  // namespace fv::drive
