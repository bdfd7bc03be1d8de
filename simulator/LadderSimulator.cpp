// Evaluation of the ladder lines, the coil stage, the scan order and the simulator's start and
// stop. Function blocks are in FunctionBlocks.cpp.
#include "simulator/LadderSimulator.h"

#include <cctype>

#include "ladder/BlockLayout.h"
#include "project/RunState.h"
#include "simulator/VerticalLinks.h"

namespace fv {

namespace {

// How a contact cell's first byte is evaluated, derived once from the element-kind table. The
// element forms are evaluated without branches: ((state ^ inverted) | wire) & active.
enum class ContactClass : uint8_t { Open, Wire, Normal, Inverted, ControlNormal, ControlInverted, Rising, Falling };

// One decoded contact byte. A default entry is Open with active 0, so any byte that names no
// contact gives a result of 0 in the branch-free form.
struct ContactDecode {
  ContactClass cls = ContactClass::Open;
  uint8_t row = 0;
  uint8_t inverted = 0;
  uint8_t wire = 0;
  uint8_t active = 0;   // evaluated by the branch-free form
  uint8_t control = 0;  // reads a ControlWord
  uint8_t edge = 0;
};

constexpr std::array<ContactDecode, 256> MakeContactTable() {
  std::array<ContactDecode, 256> t{};
  // The wire has wire = 1 and active = 1, so its result is just its input power: ((state ^ 0) | 1)
  // & 1 = 1, then in & 1.
  t['-'] = {ContactClass::Wire, 0, 0, 1, 1, 0, 0};
  for (const auto& info : kElementKinds) {
    const auto row = static_cast<uint8_t>(info.kind);
    const auto up = static_cast<uint8_t>(info.upper);
    const auto low = static_cast<uint8_t>(info.lower);
    // Edge contacts have active = 0, so the branch-free form gives 0 for them. Their result comes
    // only from the edge memories in EvaluateLadder.
    if (info.kind == ElementKind::D) {
      t[up] = {ContactClass::Rising, row, 0, 0, 0, 0, 1};
      t[low] = {ContactClass::Falling, row, 0, 0, 0, 0, 1};
    } else if (info.kind == ElementKind::F) {
      // Control contacts read image.F instead of a state row. The lower-case letter is the
      // inverted form.
      t[up] = {ContactClass::ControlNormal, row, 0, 0, 1, 1, 0};
      t[low] = {ContactClass::ControlInverted, row, 1, 0, 1, 1, 0};
    } else if (info.asContact) {
      // Every other kind usable as a contact has its upper-case letter as normal and its
      // lower-case letter as inverted. Kinds with no contact form leave both letters Open.
      t[up] = {ContactClass::Normal, row, 0, 0, 1, 0, 0};
      t[low] = {ContactClass::Inverted, row, 1, 0, 1, 0, 0};
    }
  }
  return t;
}

constexpr std::array<ContactDecode, 256> kContactTable = MakeContactTable();

// Number character to an index into the state rows; 0 (never set) for anything unusable.
constexpr std::array<uint8_t, 256> MakeNumberTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const int n = NumberOfChar(static_cast<uint8_t>(c));
    // Zero and negative results fold into index 0, so a bad number byte reads slot 0 instead of
    // indexing out of range.
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(n > 0 ? n : 0);
  }
  return t;
}

constexpr std::array<uint8_t, 256> kNumberTable = MakeNumberTable();

// Coil number character to its number; kNoNumber for anything else.
constexpr uint8_t kNoNumber = 0xFF;
constexpr std::array<uint8_t, 256> MakeCoilNumberTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const int n = NumberOfChar(static_cast<uint8_t>(c));
    // Unlike kNumberTable, a number of 0 stays 0 here and only negative results become kNoNumber,
    // which CoilStage skips.
    t[static_cast<size_t>(c)] = n < 0 ? kNoNumber : static_cast<uint8_t>(n);
  }
  return t;
}

constexpr std::array<uint8_t, 256> kCoilNumberTable = MakeCoilNumberTable();

constexpr std::array<OutputType, 256> MakeOutputTypeTable() {
  std::array<OutputType, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = OutputTypeOfByte(static_cast<uint8_t>(b));
  return t;
}

constexpr std::array<OutputType, 256> kOutputTypeTable = MakeOutputTypeTable();

// Coil letter to its kind; only upper-case letters of coil kinds name a coil.
struct CoilDecode {
  CoilRole role = CoilRole::None;
  ElementKind kind = ElementKind::I;
};

constexpr std::array<CoilDecode, 256> MakeCoilTable() {
  std::array<CoilDecode, 256> t{};
  for (const auto& info : kElementKinds)
    if (info.asCoil) t[static_cast<uint8_t>(info.upper)] = {info.coilRole, info.kind};
  return t;
}

constexpr std::array<CoilDecode, 256> kCoilTable = MakeCoilTable();

// One bit per program line. The shift is only defined while kProgramLines is below 64.
constexpr uint64_t kAllLines = (uint64_t{1} << kProgramLines) - 1;

}  // namespace

LadderSimulator::LadderSimulator() { ResetRuntimeState(); }

int LadderSimulator::ReadElementRef(const uint8_t* ref) const {
  // Wire, edge and Open bytes fall to the default and read 0. A number byte that cannot be used
  // reads slot 0 of the row.
  const ContactDecode d = kContactTable[ref[0]];
  const int n = kNumberTable[ref[1]];
  switch (d.cls) {
    case ContactClass::Normal: return image.rows[d.row][static_cast<size_t>(n)] == 1 ? 1 : 0;
    case ContactClass::Inverted: return image.rows[d.row][static_cast<size_t>(n)] == 0 ? 1 : 0;
    case ContactClass::ControlNormal: return image.F[static_cast<size_t>(n)] == 1 ? 1 : 0;
    case ContactClass::ControlInverted: return image.F[static_cast<size_t>(n)] == 0 ? 1 : 0;
    default: return 0;
  }
}

void LadderSimulator::EvaluateLadder(const LadderProgram& program, bool coilStage) {
  // Every line starts powered at the left rail.
  uint64_t powerIn = kAllLines;
  const uint8_t* cells = program.cells.data();
  // The three contact positions are evaluated left to right. Each column's results pass through
  // the vertical links before they become the next column's input power.
  for (int k = 0; k < 3; ++k) {
    const int contactOffset = kContactOffsets[k];
    const int linkOffset = kLinkOffsets[k];
    uint64_t results = 0;
    uint64_t joins = 0;
    for (int line = 0; line < kProgramLines; ++line) {
      const int pos = line * kCellsPerLine + contactOffset;
      const int in = static_cast<int>((powerIn >> line) & 1);
      const ContactDecode d = kContactTable[cells[pos]];
      const uint8_t n = kNumberTable[cells[pos + 1]];
      const int state = d.control ? image.F[n] == 1 : image.rows[d.row][n] == 1;
      // Example: an inverted contact (inverted 1) whose element is on (state 1) gives in & ((1 ^
      // 1) | 0) & 1 = 0. A normal contact gives in & 1.
      int r = in & (((state ^ d.inverted) | d.wire) & d.active);
      if (d.edge) switch (d.cls) {
        case ContactClass::Rising:
          // In the first column the edge memories stay untouched, and r keeps the 0 of the
          // branch-free form.
          if (k == 0) break;  // an edge needs something to its left
          // Rising: edgeHistory is set while the input is off. The first powered evaluation after
          // that outputs 1 once and clears the history. Inputs 0, 1, 1 give 0, 1, 0. After a reset
          // the history is 0, so an input that is already on does not fire until it has been off
          // once.
          if (in) {
            if (edgeHistory[pos]) {
              risingOutput[pos] = 1;
              edgeHistory[pos] = 0;
            } else {
              risingOutput[pos] = 0;
            }
          } else {
            risingOutput[pos] = 0;
            edgeHistory[pos] = 1;
          }
          r = risingOutput[pos];
          break;
        case ContactClass::Falling:
          if (k == 0) break;
          // Falling: while the input is on, the inverted output is held at 1 (result 0) and the
          // history is set. The first unpowered evaluation after that gives result 1 and clears
          // the history. Inputs 1, 0, 0 give 0, 1, 0.
          if (in) {
            fallingOutputInverted[pos] = 1;
            edgeHistory[pos] = 1;
          } else if (edgeHistory[pos]) {
            fallingOutputInverted[pos] = 0;
            edgeHistory[pos] = 0;
          } else {
            fallingOutputInverted[pos] = 1;
          }
          r = fallingOutputInverted[pos] == 0 ? 1 : 0;
          break;
        default: break;
      }
      results |= static_cast<uint64_t>(r) << line;
      // The link cell of this column marks the line as joined to its neighbour when the code is
      // Through or UpperHalf. ShareVerticalPower uses these joins.
      const uint8_t code = cells[line * kCellsPerLine + linkOffset];
      if (code == junction::Through || code == junction::UpperHalf) joins |= uint64_t{1} << line;
    }
    powerIn = ShareVerticalPower(results, joins);
    // The value is stored after the vertical links are applied, so it is exactly the power the
    // next column, or the coil stage, receives.
    powerOut[static_cast<size_t>(k)] = powerIn;
  }
  // A monitoring evaluation has coilStage false. It moves the edge memories and powerOut but
  // writes no coil.
  if (coilStage) CoilStage(program, powerIn);
}

void LadderSimulator::CoilStage(const LadderProgram& program, uint64_t coilPower) {
  // The flags are cleared on every pass, so only counters that have a coil in this pass survive
  // the clearing loop at the end.
  CounterCoilPresent.fill(0);
  for (int line = 0; line < kProgramLines; ++line) {
    const uint8_t* c = program.Line(line);
    const CoilDecode coil = kCoilTable[c[kCoilKindOffset]];
    if (coil.role == CoilRole::None) continue;
    const int n = kCoilNumberTable[c[kCoilNumberOffset]];
    // n is an int, so a byte that maps to 0xFF compares as 255 here.
    if (n == kNoNumber) continue;
    const auto un = static_cast<size_t>(n);
    const bool powered = (coilPower >> line) & 1;
    const OutputType type = kOutputTypeTable[c[kCoilTypeOffset]];
    if (coil.role == CoilRole::Bit) {
      uint8_t& state = image.Bit(coil.kind, n);
      // Pulse memories are kept per program line, not per element. Two P coils of the same element
      // on different lines each have their own memory.
      uint8_t& pulse = (coil.kind == ElementKind::Q ? pulseQ : pulseM)[static_cast<size_t>(line)];
      switch (type) {
        case OutputType::Normal: state = powered ? 1 : 0; break;
        case OutputType::Set: if (powered) state = 1; break;
        case OutputType::Reset: if (powered) state = 0; break;
        case OutputType::Pulse:
          // A P coil toggles its element on the first powered pass and stays armed until power
          // drops. Power 1, 1, 0, 1 toggles on the first and the fourth pass.
          if (powered && pulse == 0) {
            state = state ? 0 : 1;
            pulse = 1;
          } else if (!powered && pulse == 1) {
            pulse = 0;
          }
          break;
        case OutputType::None: break;
      }
      continue;
    }
    switch (coil.kind) {
      case ElementKind::T:
        // Only a Normal output drives the timer. Only bit 0 of W changes, so the other bits, such
        // as the evaluation's bit 7, survive.
        if (type == OutputType::Normal) timers[un].W = powered ? (timers[un].W | 1) : (timers[un].W & ~1);
        break;
      case ElementKind::C:
        CounterCoilPresent[un] = 1;
        counters[un].W = powered ? (counters[un].W | 1) : (counters[un].W & ~1);
        // armed is set on every unpowered pass and is not cleared here.
        if (!powered) counters[un].armed = 1;
        break;
      case ElementKind::G:
        analogs[un].enable = powered ? (analogs[un].enable | 1) : (analogs[un].enable & ~1);
        break;
      case ElementKind::H:
        encoders[un].enable = powered ? (encoders[un].enable | 1) : (encoders[un].enable & ~1);
        break;
      case ElementKind::F:
        if (powered) {
          // A powered F coil clears every other F number in full, not just bit 0. If F1 on an
          // earlier line and F2 on a later line are both powered, F2 ends set and F1 ends 0.
          for (int other = 1; other <= InfoOf(ElementKind::F).maxNumber; ++other)
            if (other != n) image.F[static_cast<size_t>(other)] = 0;
          image.F[un] |= 1;
        } else {
          image.F[un] &= ~1;
        }
        break;
      default: break;
    }
  }
  // A counter with no C coil in this pass has its C bit forced to 0.
  for (int n = 1; n <= 15; ++n)
    if (!CounterCoilPresent[static_cast<size_t>(n)]) image.Bit(ElementKind::C, n) = 0;
}

void LadderSimulator::SimulationScan(const LadderProgram& program) {
  // The comparators run before the ladder, so anything they write is seen by this scan's contacts.
  // Timers and counters run after the coil stage and see the coil words it just set.
  for (int n = 1; n <= InfoOf(ElementKind::G).maxNumber; ++n) EvaluateAnalogCompare(program, n);
  for (int n = 1; n <= InfoOf(ElementKind::H).maxNumber; ++n) EvaluateEncoderCompare(program, n);
  EvaluateLadder(program, true);
  // One tick per scan. With the 400 ms scan, tenths = 4 per tick and hundredths = 40 per tick, so
  // 5 ticks give 20 tenths and 200 hundredths.
  ++clock.ticks;
  clock.tenths = clock.ticks * 4;
  clock.hundredths = clock.ticks * 40;
  for (int n = 1; n <= InfoOf(ElementKind::T).maxNumber; ++n) EvaluateTimer(program, n);
  for (int n = 1; n <= InfoOf(ElementKind::C).maxNumber; ++n) EvaluateCounter(program, n);
  EvaluateControlBlocks(program);
}

void LadderSimulator::OnTimerTick(const RunState& rs, const LadderProgram& program) {
  if (rs.SimulationActive && rs.LadderLive) {
    if (rs.MonitorMode) EvaluateLadder(program, false);
    else SimulationScan(program);
  }
}

bool LadderSimulator::DocumentTick(const RunState& rs, const LadderProgram& program, bool ladderPage) {
  const bool simulating = rs.SimulationActive && rs.LadderLive;
  if (simulating) OnTimerTick(rs, program);
  else if (rs.MonitorMode && ladderPage) EvaluateLadder(program, false);
  return simulating;
}

void LadderSimulator::OnSecondTick(const RunState& rs) {
  // Seconds and minutes are counted by their own ticks, apart from clock.ticks, and only while the
  // simulator runs.
  if (rs.SimulationActive && rs.LadderLive) ++clock.seconds;
}

void LadderSimulator::OnMinuteTick(const RunState& rs) {
  if (rs.SimulationActive && rs.LadderLive) ++clock.minutes;
}

void LadderSimulator::ResetRuntimeState() {
  image.Clear();
  status = DriveStatusBits{};
  pulseQ.fill(0);
  pulseM.fill(0);
  for (auto& t : timers) t = TimerRuntime{};
  for (auto& c : counters) {
    c.W = 0;
    c.count = 0;
    c.armed = 0;
    c.loadDone = 0;  // loaded preset and retained count stay
  }
  for (auto& a : analogs) a.enable = 0;
  for (auto& e : encoders) {
    e.enable = 0;
    e.currentValue = 0;
    e.A1 = 0;
  }
  risingOutput.fill(0);
  // Inverted falling outputs start at 1, so falling contacts start drawn as off.
  fallingOutputInverted.fill(1);
  edgeHistory.fill(0);
  powerOut.fill(0);
  quantities.Clear();
}

std::string LadderSimulator::Start(RunState& rs, const LadderProgram& program) {
  std::string offenders = DoubleUseList(program);
  // On a double use nothing is changed: the flags and the run-time state stay as they were.
  if (!offenders.empty()) return offenders;
  rs.LadderLive = true;
  rs.SimulationActive = true;
  rs.LadderRunning = true;
  rs.MonitorMode = false;
  // The reset comes before the presets, so the presets it would otherwise clear survive into the
  // run.
  ResetRuntimeState();
  LoadSimulationPresets(program);
  return {};
}

bool LadderSimulator::Stop(RunState& rs, const LadderProgram& program) {
  // MonitorMode alone does not count as live.
  if (!rs.LadderLive && !rs.LadderRunning && !rs.SimulationActive) return false;
  if (rs.SimulationActive) {
    // Counters "with power down retain" keep their count for the next run of this project.
    for (int n = 1; n <= InfoOf(ElementKind::C).maxNumber; ++n) {
      // The count is captured before ResetRuntimeState zeroes count. The reset never touches
      // retainedCount or hasRetainedCount, so they carry over to the next Start.
      const int mode = ReadSlot(program.CounterTable[n].d, layout::kCounter, BlockSlot::Mode);
      auto& c = counters[static_cast<size_t>(n)];
      c.hasRetainedCount = (mode == 3 || mode == 4);
      c.retainedCount = c.hasRetainedCount ? c.count : 0;
    }
  }
  rs.SimulationActive = false;
  rs.LadderLive = false;
  rs.MonitorMode = false;
  rs.LadderRunning = false;
  ResetRuntimeState();
  return true;
}

// Only the carried-over values are dropped here. Flags and the other run-time state are left
// alone.
void LadderSimulator::ProjectReplaced() {
  for (auto& c : counters) {
    c.retainedCount = 0;
    c.hasRetainedCount = false;
  }
  EncoderToolValue = 0;
  for (auto& e : encoders) {
    e.pendingPulses = 0;
    e.A1 = 0;
  }
}

void LadderSimulator::InjectEncoderPulses() {
  // Each Set adds the tool value again on top of any pulses still pending.
  for (int n = 1; n <= InfoOf(ElementKind::H).maxNumber; ++n)
    encoders[static_cast<size_t>(n)].pendingPulses += EncoderToolValue;
}

bool LadderSimulator::ContactOn(const LadderProgram& program, int line, int column, bool ladderLive) const {
  const int pos = line * kCellsPerLine + CellOffsetOfColumn(column);
  const uint8_t* c = program.cells.data() + pos;
  // The coil column reads the letter and number bytes after the first one. The letter is
  // upper-cased so that it decodes as the normal form of its element.
  if (column == 6) return c[1] != ' ' && ReadElementRef(static_cast<uint8_t>(std::toupper(c[1])), c[2]) == 1;
  // The wire is drawn by whether the ladder is live, not by the power that actually reaches it.
  if (c[0] == '-') return ladderLive;
  if (c[0] == 'D') return risingOutput[static_cast<size_t>(pos)] == 1;
  if (c[0] == 'd') return fallingOutputInverted[static_cast<size_t>(pos)] == 0;
  // Other contacts are drawn through ReadElementRef, so an inverted contact is drawn on while its
  // element is off.
  return c[0] != ' ' && ReadElementRef(c) == 1;
}

bool LadderSimulator::ElementOn(ElementKind kind, int number) const {
  // The upper-case letter always reads the element's plain state.
  return ReadElementRef(static_cast<uint8_t>(InfoOf(kind).upper), CharOfNumber(number)) == 1;
}

}  // namespace fv
