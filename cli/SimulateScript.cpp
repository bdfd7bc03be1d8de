// Script commands mirror the Input Status, Simulation Analog and Simulation Encoder tools and the
// simulator's three timers; state lines show the element image the ladder page draws.
#include "cli/SimulateScript.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/ProgramTexts.h"
#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "simulator/SimulationTools.h"

namespace fv::cli {

namespace {

// An element as written in a script: its kind and the number decoded from its second character.
struct Element {
  ElementKind kind;
  int number;
};

// "I3", "MF": the upper-case kind letter and one hexadecimal number character.
std::optional<Element> ParseElement(std::string_view token) {
  // The token must be exactly two characters. Kind D is refused, and so is a lower-case letter,
  // because the first character must equal the kind's upper-case letter. The number must pass
  // NumberInRange for that kind.
  if (token.size() != 2) return std::nullopt;
  const auto kind = KindOfLetter(static_cast<uint8_t>(token[0]));
  if (!kind || *kind == ElementKind::D || token[0] != InfoOf(*kind).upper) return std::nullopt;
  const int number = NumberOfChar(static_cast<uint8_t>(token[1]));
  if (!NumberInRange(*kind, number)) return std::nullopt;
  return Element{*kind, number};
}

// Rebuilds the two-character token from the kind's upper-case letter and CharOfNumber, for
// messages about failed expects.
std::string ElementName(const Element& e) {
  return std::string{InfoOf(e.kind).upper, static_cast<char>(CharOfNumber(e.number))};
}

std::optional<long long> ParseNumber(std::string_view token) {
  long long value = 0;
  const char* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, value);
  // The whole token must be consumed, so "12x" fails. An empty token also fails. std::from_chars
  // accepts a leading '-' but not '+'.
  if (ec != std::errc() || ptr != end || token.empty()) return std::nullopt;
  return value;
}

// "V1".."V7"
std::optional<int> ParseQuantity(std::string_view token) {
  // "V3" gives 3; "V0", "V8" and "v3" are refused.
  if (token.size() != 2 || token[0] != 'V' || token[1] < '1' || token[1] > '7') return std::nullopt;
  return token[1] - '0';
}

std::optional<AnalogUnit> ParseUnit(std::string_view token) {
  // The names map by position to AnalogUnit values 0 to 3.
  static constexpr std::string_view kNames[kUnitCount] = {"volt", "amp", "freq", "scale"};
  for (int u = 0; u < kUnitCount; ++u)
    if (token == kNames[u]) return static_cast<AnalogUnit>(u);
  return std::nullopt;
}

// Upper bound of a quantity's own value; for V3..V5 it equals the Scale unit's.
int QuantityLimit(int q) {
  return AnalogLimit(q, AnalogUnit::Scale);
}

std::vector<std::string_view> Tokens(std::string_view line) {
  // Everything from '#' on is a comment. The tokens are views into the caller's line, so they are
  // used only while that line lives.
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t\r", pos);
    if (pos == std::string_view::npos) break;
    // find_first_of returns npos for the last token, and min clamps it to the line's end.
    const std::size_t end = std::min(line.find_first_of(" \t\r", pos), line.size());
    tokens.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return tokens;
}

// Drives one simulator run: it owns the RunState and the LadderSimulator, counts scans for state
// lines, and remembers whether any expect failed.
class ScriptRun {
 public:
  ScriptRun(const LadderProgram& program, bool trace, std::ostream& out, std::ostream& err)
      : program_(program), trace_(trace), out_(out), err_(err) {}

  // The offender list when the program is refused; empty when the simulator runs.
  std::string Start() { return sim_.Start(run_, program_); }

  // False when the line cannot be understood (the reason is on err).
  bool Execute(int lineNumber, std::string_view line) {
    // Stored so that every Fail message carries the script line number.
    line_ = lineNumber;
    const std::vector<std::string_view> t = Tokens(line);
    // Blank and comment-only lines succeed without doing anything.
    if (t.empty()) return true;
    const std::string_view command = t[0];
    if (command == "set") return Set(t);
    if (command == "value") return Value(t);
    if (command == "unit") return Unit(t);
    if (command == "encoder") return Encoder(t);
    if (command == "pulse") return Pulse(t);
    if (command == "scan" || command == "second" || command == "minute") return Ticks(t);
    if (command == "print") return Print(t);
    if (command == "expect") return Expect(t);
    return Fail("unknown command \"" + std::string(command) + "\"");
  }

  bool ExpectFailed() const { return expectFailed_; }

 private:
  bool Fail(const std::string& reason) {
    err_ << "line " << line_ << ": " << reason << '\n';
    return false;
  }

  bool ArgumentCount(const std::vector<std::string_view>& t, std::size_t count, const char* form) {
    // count excludes the command word. Fail always returns false, so the expression is false
    // exactly when the size is wrong.
    return t.size() == count + 1 || Fail(std::string("expected: ") + form);
  }
  bool NoArguments(const std::vector<std::string_view>& t) {
    return t.size() == 1 || Fail("\"" + std::string(t[0]) + "\" takes no arguments");
  }

  std::optional<long long> Number(std::string_view token, long long min, long long max) {
    const auto n = ParseNumber(token);
    // Both limits are inclusive, and a token that does not parse gets the same range message.
    if (!n || *n < min || *n > max) {
      Fail("\"" + std::string(token) + "\" is not a number in " + std::to_string(min) + ".." +
           std::to_string(max));
      return std::nullopt;
    }
    return n;
  }

  // The Input Status Tool's "o" and "x".
  bool Set(const std::vector<std::string_view>& t) {
    if (!ArgumentCount(t, 2, "set I1..I7|M1..MF 0|1")) return false;
    const auto e = ParseElement(t[1]);
    if (!e || (e->kind != ElementKind::I && e->kind != ElementKind::M))
      return Fail("\"" + std::string(t[1]) + "\" is not an input I1..I7 or a relay M1..MF");
    const auto v = Number(t[2], 0, 1);
    if (!v) return false;
    // Writes the element image bit directly, as the Input Status Tool's toggle does.
    sim_.image.Bit(e->kind, e->number) = static_cast<uint8_t>(*v);
    return true;
  }

  bool Value(const std::vector<std::string_view>& t) {
    if (!ArgumentCount(t, 2, "value V1..V7 N")) return false;
    const auto q = ParseQuantity(t[1]);
    if (!q) return Fail("\"" + std::string(t[1]) + "\" is not a quantity V1..V7");
    // For example, "value V2 N" accepts N from 0 up to AnalogLimit(2, Scale).
    const auto v = Number(t[2], 0, QuantityLimit(*q));
    if (!v) return false;
    sim_.quantities.QuantityValue[static_cast<std::size_t>(*q)] = static_cast<int>(*v);
    // After the raw value is stored, SetUnitsFromQuantity is called for the same quantity.
    SetUnitsFromQuantity(sim_.quantities, *q);
    return true;
  }

  bool Unit(const std::vector<std::string_view>& t) {
    if (!ArgumentCount(t, 3, "unit V3..V5 volt|amp|freq|scale N")) return false;
    const auto q = ParseQuantity(t[1]);
    // Quantities for which HasUnits is false are refused before the unit name is even parsed.
    if (!q || !Quantities::HasUnits(*q)) return Fail("\"" + std::string(t[1]) + "\" is not a quantity V3..V5");
    const auto unit = ParseUnit(t[2]);
    if (!unit) return Fail("\"" + std::string(t[2]) + "\" is not a unit volt, amp, freq or scale");
    // The upper limit depends on both the quantity and the chosen unit.
    const auto v = Number(t[3], 0, AnalogLimit(*q, *unit));
    if (!v) return false;
    AnalogSetValue(sim_.quantities, *q, *unit, static_cast<int>(*v));
    return true;
  }

  bool Encoder(const std::vector<std::string_view>& t) {
    if (!ArgumentCount(t, 1, "encoder N")) return false;
    const auto v = Number(t[1], 0, kEncoderToolMax);
    if (!v) return false;
    sim_.EncoderToolValue = static_cast<int>(*v);
    return true;
  }

  // The encoder tool's "Set".
  bool Pulse(const std::vector<std::string_view>& t) {
    if (!NoArguments(t)) return false;
    sim_.InjectEncoderPulses();
    return true;
  }

  bool Ticks(const std::vector<std::string_view>& t) {
    // An optional count with no count means one tick. A count of 0 is accepted and does nothing,
    // and the count may be at most 100000000.
    if (t.size() > 2) return Fail("expected: " + std::string(t[0]) + " [N]");
    long long count = 1;
    if (t.size() == 2) {
      const auto n = Number(t[1], 0, 100000000);
      if (!n) return false;
      count = *n;
    }
    for (long long i = 0; i < count; ++i) {
      // Only scan ticks run the program, advance the scan counter and print a state line under
      // trace; second and minute ticks do neither.
      if (t[0] == "scan") {
        sim_.OnTimerTick(run_, program_);
        ++scans_;
        if (trace_) PrintState();
      } else if (t[0] == "second") {
        sim_.OnSecondTick(run_);
      } else {
        sim_.OnMinuteTick(run_);
      }
    }
    return true;
  }

  bool Print(const std::vector<std::string_view>& t) {
    if (t.size() == 1) {
      PrintState();
      return true;
    }
    if (t.size() == 2 && t[1] == "blocks") {
      PrintBlocks();
      return true;
    }
    return Fail("expected: print [blocks]");
  }

  bool Expect(const std::vector<std::string_view>& t) {
    if (!ArgumentCount(t, 2, "expect ELEMENT N")) return false;
    const auto e = ParseElement(t[1]);
    if (!e) return Fail("\"" + std::string(t[1]) + "\" is not an element of I Q M T C G H F");
    // The expected value is not range-checked, so an out-of-range value simply fails the
    // comparison.
    const auto expected = ParseNumber(t[2]);
    if (!expected) return Fail("\"" + std::string(t[2]) + "\" is not a number");
    const long long got = State(*e);
    // A mismatch is reported and remembered, but the line still succeeds, so the script keeps
    // running and the failure only changes the exit code.
    if (got != *expected) {
      err_ << "line " << line_ << ": expected " << ElementName(*e) << '=' << *expected << ", got " << got
           << '\n';
      expectFailed_ = true;
    }
    return true;
  }

  long long State(const Element& e) const {
    // F elements read a whole value from image.F; every other kind reads a single bit through Bit.
    if (e.kind == ElementKind::F) return sim_.image.F[static_cast<std::size_t>(e.number)];
    return sim_.image.Bit(e.kind, e.number);
  }

  void PrintState() {
    std::ostringstream line;
    line << "scan=" << scans_;
    // Kinds with maxNumber 0 are skipped. For the rest, the values of elements 1 to maxNumber are
    // written one after another with no separator, for example " I=0100000".
    for (const ElementKindInfo& info : kElementKinds) {
      if (info.maxNumber == 0) continue;
      line << ' ' << info.upper << '=';
      for (int n = 1; n <= info.maxNumber; ++n) line << State(Element{info.kind, n});
    }
    line << " V1=" << sim_.quantities.QuantityValue[1] << " REV=" << int(sim_.status.reverse) << '\n';
    out_ << line.str();
  }

  void PrintBlocks() {
    // Timers, counters and encoder compares are indexed from 1 up to their kind's maxNumber,
    // matching element numbers.
    for (int n = 1; n <= InfoOf(ElementKind::T).maxNumber; ++n) {
      const TimerRuntime& r = sim_.timers[static_cast<std::size_t>(n)];
      out_ << 'T' << n << " elapsed1=" << r.elapsed1 << " elapsed2=" << r.elapsed2 << '\n';
    }
    for (int n = 1; n <= InfoOf(ElementKind::C).maxNumber; ++n)
      out_ << 'C' << n << " count=" << sim_.counters[static_cast<std::size_t>(n)].count << '\n';
    for (int n = 1; n <= InfoOf(ElementKind::H).maxNumber; ++n) {
      const EncoderCompareRuntime& r = sim_.encoders[static_cast<std::size_t>(n)];
      out_ << 'H' << n << " a1=" << r.A1 << " value=" << r.currentValue << '\n';
    }
  }

  const LadderProgram& program_;
  const bool trace_;
  std::ostream& out_;
  std::ostream& err_;
  RunState run_;
  LadderSimulator sim_;
  long long scans_ = 0;
  int line_ = 0;
  bool expectFailed_ = false;
};

}  // namespace

int RunSimulation(const LadderProgram& program, std::istream& script, bool trace, std::ostream& out,
                  std::ostream& err) {
  ScriptRun run(program, trace, out, err);
  // The program is checked before any script line is read. A refused program prints the double-use
  // message with the offenders and returns at once, so nothing reaches out.
  const std::string offenders = run.Start();
  if (!offenders.empty()) {
    err << DoubleUseCheckMessage(ProgramText(kTextDoubleUsed), offenders) << '\n';
    return kExitDoubleUse;
  }
  std::string line;
  // Lines are numbered from 1. The first line that fails stops the run with kExitUsage, even if an
  // earlier expect failed.
  for (int number = 1; std::getline(script, line); ++number)
    if (!run.Execute(number, line)) return kExitUsage;
  return run.ExpectFailed() ? kExitExpect : kExitOk;
}

}  // namespace fv::cli
