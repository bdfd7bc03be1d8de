// Timers, counters, analog and encoder comparators and drive-control blocks, evaluated once per
// scan from the function-block tables, and the presets loaded at start.
#include <algorithm>
#include <cstdlib>

#include "ladder/BlockLayout.h"
#include "simulator/LadderSimulator.h"

namespace fv {

namespace {

using S = BlockSlot;
// Byte layouts of each block table; ReadSlot and RefOf use them to locate a slot in a block's
// data.
constexpr const BlockByteLayout& kT = layout::kTimer;
constexpr const BlockByteLayout& kC = layout::kCounter;
constexpr const BlockByteLayout& kG = layout::kAnalog;
constexpr const BlockByteLayout& kH = layout::kEncoder;
constexpr const BlockByteLayout& kF = layout::kControl;

// Coil word after a scan: an edge is remembered in bit 7 until the coil has been off once.
int32_t AdvanceCoilWord(int32_t w) {
  // 1 and 129 both become 128 and 128 becomes 0, so a coil word of 1 takes two scans to reach 0
  // unless it is set again. Other values pass through unchanged.
  switch (w) {
    case 1: case 129: return 128;
    case 128: return 0;
    default: return w;
  }
}

}  // namespace

void LadderSimulator::AccumulateElapsed(const LadderProgram& program, int n, int which) {
  // The base slot picks the clock field the timer counts in; any base outside 0..3 adds nothing.
  const int base = ReadSlot(program.TimerTable[n].d, kT, which == 1 ? S::Base1 : S::Base2);
  uint32_t now;
  switch (base) {
    case 0: now = clock.hundredths; break;
    case 1: now = clock.tenths; break;
    case 2: now = clock.seconds; break;
    case 3: now = clock.minutes; break;
    default: return;
  }
  auto& t = timers[static_cast<size_t>(n)];
  uint32_t& last = which == 1 ? t.last1 : t.last2;
  int& elapsed = which == 1 ? t.elapsed1 : t.elapsed2;
  // A last value of 0 means not started: the first call adopts the current clock value, so that
  // scan adds 0.
  if (last == 0) last = now;
  // The absolute difference is added. Example: last 40 and now 47 add 7 to elapsed.
  const uint32_t diff = now >= last ? now - last : last - now;
  elapsed += static_cast<int>(diff);
  last = now;
}

// Only the first timing channel, the coil word and the output are cleared; elapsed2 and last2 are
// left alone.
void LadderSimulator::ClearTimer(int n) {
  auto& t = timers[static_cast<size_t>(n)];
  t.elapsed1 = 0;
  t.W = 0;
  t.last1 = 0;
  image.Bit(ElementKind::T, n) = 0;
}

void LadderSimulator::EvaluateTimer(const LadderProgram& program, int n) {
  const auto& d = program.TimerTable[n].d;
  const int P1 = ReadSlot(d, kT, S::Value1);
  const int P2 = ReadSlot(d, kT, S::Value2);
  const int mode = ReadSlot(d, kT, S::Mode);
  auto& t = timers[static_cast<size_t>(n)];
  uint8_t& T = image.Bit(ElementKind::T, n);
  const bool resetOn = ReadElementRef(RefOf(d, kT, S::Input1)) == 1;

  // Stops counting at P1. Example: with P1 50 and elapsed 53, elapsed is set back to 50 and T
  // turns on.
  auto onDelay = [&] {
    AccumulateElapsed(program, n, 1);
    if (t.elapsed1 < P1) {
      T = 0;
    } else {
      t.elapsed1 = P1;
      T = 1;
    }
  };
  // While the coil word has bit 0 set, the output holds its on-state and timing restarts. At 128
  // the time runs until P1, and then ClearTimer zeroes the word.
  auto offDelay = [&](bool outputWhileOn) {
    if (resetOn) return ClearTimer(n);
    bool expiring = false;
    if (t.W == 128) {
      if (!outputWhileOn) T = 1;
      AccumulateElapsed(program, n, 1);
      if (P1 <= t.elapsed1) ClearTimer(n);
      expiring = true;
    }
    if (t.W & 1) {
      T = outputWhileOn ? 1 : 0;
      t.elapsed1 = 0;
      t.last1 = 0;
    }
    // Without this guard, 128 would advance to 0 after one scan and the off-delay would never
    // finish.
    if (!expiring) t.W = AdvanceCoilWord(t.W);
  };
  // Toggles T each time elapsed reaches P1, which gives a square wave with P1 per half-period.
  auto flashStep = [&] {
    AccumulateElapsed(program, n, 1);
    if (P1 <= t.elapsed1) {
      t.elapsed1 = 0;
      T = T ? 0 : 1;
    }
  };
  auto zeroBoth = [&] {
    t.elapsed1 = t.elapsed2 = 0;
    t.last1 = t.last2 = 0;
  };

  switch (mode) {
    case 1:
      // Mode 1 clears the timer on any scan where the coil word is not exactly 1.
      if (t.W == 1) onDelay();
      else ClearTimer(n);
      break;
    case 2:
      if (resetOn) ClearTimer(n);
      else if (t.W == 1) onDelay();
      else {
        // Mode 2 keeps elapsed1 while the coil is off, so timing resumes from where it stopped.
        // Zeroing last1 keeps the off-time from being counted on the next start.
        t.W = 0;
        t.last1 = 0;
      }
      break;
    case 3: offDelay(true); break;
    case 4: offDelay(false); break;
    case 5:
      // On the first scan, the output turns on and the word becomes 129 so this start step does
      // not repeat. Any word without bit 0 stops and clears the timer.
      if (t.W == 1 && t.elapsed1 == 0) {
        T = 1;
        t.W = 129;
      }
      if (t.W & 1) flashStep();
      else ClearTimer(n);
      break;
    case 6:
      if (resetOn) return ClearTimer(n);
      if (t.W == 1 && t.elapsed1 == 0) {
        T = 1;
        t.W = 129;
      }
      // Mode 6 keeps flashing while the word is 128 as well; only the reset input stops it.
      if (t.W & (1 | 128)) flashStep();
      break;
    case 7:
      // Mode 7 alternates phases. With word 1, T is on while channel 1 counts to P1; then T turns
      // off, the word becomes 129 and channel 2 counts to P2, and so on. Any other word stops it.
      if (t.W == 1 && t.elapsed1 == 0) T = 1;
      if (t.W == 1) {
        if (T == 1) AccumulateElapsed(program, n, 1);
        if (P1 <= t.elapsed1) {
          T = 0;
          t.W = 129;
          zeroBoth();
        }
      } else if (t.W == 129) {
        if (T == 0) AccumulateElapsed(program, n, 2);
        if (P2 <= t.elapsed2) {
          T = 1;
          t.W = 1;
          zeroBoth();
        }
      } else {
        zeroBoth();
        T = 0;
        t.W = 0;
      }
      break;
    default: break;
  }
}

void LadderSimulator::EvaluateCounter(const LadderProgram& program, int n) {
  const auto& d = program.CounterTable[n].d;
  const int P = ReadSlot(d, kC, S::Value1);
  const int mode = ReadSlot(d, kC, S::Mode);
  auto& c = counters[static_cast<size_t>(n)];
  uint8_t& C = image.Bit(ElementKind::C, n);
  // For a mode outside 1..4 the count stays untouched, but the coil-presence check at the end
  // still applies.
  if (mode >= 1 && mode <= 4) {
    const bool overtaking = mode == 2 || mode == 4;
    const bool resetOn = ReadElementRef(RefOf(d, kC, S::Input2)) == 1;
    // An Input1 reading of 0 counts up; any other reading counts down from the preset.
    if (ReadElementRef(RefOf(d, kC, S::Input1)) == 0) {
      c.loadDone = 1;
      if (resetOn) {
        c.count = 0;
        C = 0;
        c.W = 0;
        c.armed = 0;
      } else {
        if (c.W == 1 && c.armed) ++c.count;
        if (overtaking) {
          // Modes 2 and 4 count past P up to 9999. The other modes stop at P: with P 10, a count
          // of 11 is set back to 10.
          c.count = std::min(c.count, 9999);
          C = c.count >= P ? 1 : 0;
        } else if (c.count < P) {
          C = 0;
        } else {
          C = 1;
          c.count = P;
        }
        c.W = AdvanceCoilWord(c.W);
      }
    } else {
      // Loads the preset into the count only while loadDone is 0 and P differs from the last
      // loaded preset; the up branch sets loadDone.
      if (P != c.loadedPreset && c.loadDone == 0) {
        c.count = P;
        c.loadedPreset = P;
        c.loadDone = 1;
      }
      if (resetOn) {
        c.count = P;
        C = 0;
        c.W = 0;
        c.armed = 0;
      } else {
        if (c.W == 1 && c.armed) --c.count;
        // Once the count drops below 1, the output turns on and the count is held at 0.
        if (c.count < 1) {
          C = 1;
          c.count = 0;
        } else {
          C = 0;
        }
        c.W = AdvanceCoilWord(c.W);
      }
    }
  }
  // A counter whose coil-present flag is not 1 always reports off, whatever its count.
  if (CounterCoilPresent[static_cast<size_t>(n)] != 1) C = 0;
}

void LadderSimulator::EvaluateAnalogCompare(const LadderProgram& program, int n) {
  const auto& d = program.AnalogCompareTable[n].d;
  const int upper = ReadSlot(d, kG, S::Value1);
  const int lower = ReadSlot(d, kG, S::Value2);
  uint8_t& G = image.Bit(ElementKind::G, n);
  if (analogs[static_cast<size_t>(n)].enable == 0) {
    G = 0;
    return;
  }
  const int q = ReadSlot(d, kG, S::Quantity);
  const int unit = ReadSlot(d, kG, S::Unit);
  int value = 0;
  if (Quantities::HasUnits(q)) {
    // A unit index of 4 or more leaves the value at 0.
    if (unit < kUnitCount) value = quantities.Unit(q, static_cast<AnalogUnit>(unit));
  } else if (q >= 1 && q <= kQuantityCount) {
    value = quantities.QuantityValue[static_cast<size_t>(q)];
  }
  switch (ReadSlot(d, kG, S::Mode)) {
    // Example: with lower 100, upper 200 and value 150, mode 1 gives 0, mode 2 gives 0 and mode 3
    // gives 1. Any other mode leaves G as it was.
    case 1: G = value <= lower ? 1 : 0; break;
    case 2: G = value >= upper ? 1 : 0; break;
    case 3: G = (lower <= value && value <= upper) ? 1 : 0; break;
    default: break;
  }
}

void LadderSimulator::EvaluateEncoderCompare(const LadderProgram& program, int n) {
  const auto& d = program.EncoderCompareTable[n].d;
  const int64_t A2 = ReadSlot(d, kH, S::Value1);
  int64_t C = ReadSlot(d, kH, S::Value2);
  // A divisor of 0 is treated as 1 so the division below cannot fail.
  if (C == 0) C = 1;
  const bool up = ReadElementRef(RefOf(d, kH, S::Input1)) == 0;
  auto& e = encoders[static_cast<size_t>(n)];
  uint8_t& H = image.Bit(ElementKind::H, n);
  if (e.enable == 0) {
    H = 0;
    e.pendingPulses = 0;
    return;
  }
  // Mode 1 counts up to A2 (A1/C >= A2), mode 2 down to it.
  const int mode = ReadSlot(d, kH, S::Mode);
  // For other modes the output and the pending pulses are left for a later scan.
  if (mode != 1 && mode != 2) return;
  if (ReadElementRef(RefOf(d, kH, S::Input2)) == 1) {
    e.pendingPulses = 0;
    e.A1 = 0;
    e.currentValue = 0;
    H = 0;
    return;
  }
  // The saturation bound can pass 2^32 for divisors above 65535; A1 itself stays 32-bit.
  const int64_t cap = std::min<int64_t>(C * 65535, UINT32_MAX);
  int64_t a1 = e.A1;
  // Example: with C 10, A1 95 and 10 pending up-pulses, A1 becomes 105 and currentValue becomes
  // 10.
  a1 = up ? std::min(a1 + e.pendingPulses, cap) : std::max<int64_t>(a1 - e.pendingPulses, 0);
  a1 = std::clamp<int64_t>(a1, 0, UINT32_MAX);
  e.A1 = static_cast<uint32_t>(a1);
  e.currentValue = static_cast<int>(std::min<int64_t>(a1 / C, 65535));
  e.pendingPulses = 0;
  if (mode == 1) H = e.currentValue >= A2 ? 1 : 0;
  else H = e.currentValue <= A2 ? 1 : 0;
}

void LadderSimulator::EvaluateControlBlocks(const LadderProgram& program) {
  int n = 0;
  // The lowest-numbered block whose control word is exactly 1 is the only one that drives V1 and
  // the reverse bit this scan.
  for (int i = 1; i <= InfoOf(ElementKind::F).maxNumber && n == 0; ++i)
    if (image.F[static_cast<size_t>(i)] == 1) n = i;
  if (n == 0) return;
  const auto& d = program.ControlBlockTable[n].d;
  status.reverse = static_cast<uint8_t>(ReadElementRef(RefOf(d, kF, S::Input1)));
  const bool terminal = ReadElementRef(RefOf(d, kF, S::Input2)) == 1;
  // When Input2 reads 1, the second source and value pair is used instead of the first.
  const int source = ReadSlot(d, kF, terminal ? S::Source2 : S::Source1);
  const int ownValue = ReadSlot(d, kF, terminal ? S::Value4 : S::Value3);
  int& V1 = quantities.QuantityValue[1];
  switch (source) {
    // Sources 1 and 2 read V3 and V5, the same mapping as ControlSourceQuantity; an unknown source
    // leaves V1 unchanged.
    case 0: V1 = ownValue; break;
    case 1: V1 = quantities.Unit(3, AnalogUnit::Freq); break;
    case 2: V1 = quantities.Unit(5, AnalogUnit::Freq); break;
    default: break;
  }
}

void LadderSimulator::LoadSimulationPresets(const LadderProgram& program) {
  for (int n = 1; n <= InfoOf(ElementKind::C).maxNumber; ++n) {
    const auto& d = program.CounterTable[n].d;
    auto& c = counters[static_cast<size_t>(n)];
    const int P = ReadSlot(d, kC, S::Value1);
    // A counter whose Input2 reads 0 and Input1 reads 1 (the down branch of EvaluateCounter)
    // starts at its preset and records it as loaded.
    if (ReadElementRef(RefOf(d, kC, S::Input2)) == 0 && ReadElementRef(RefOf(d, kC, S::Input1)) == 1) {
      c.count = P;
      c.loadedPreset = P;
    }
    const int mode = ReadSlot(d, kC, S::Mode);
    // In modes 3 and 4, a retained count overrides the preset loaded just above.
    if ((mode == 3 || mode == 4) && c.hasRetainedCount) c.count = c.retainedCount;
  }
}

}  // namespace fv
