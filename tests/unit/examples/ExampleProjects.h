// The example projects shipped in examples/, built through the core API the way the editor and
// the parameter page store them. examples/conveyor.plc and conveyor.qpr are these projects as
// the project writer saves them; FV_WRITE_EXAMPLES=1 build/bin/unit_examples writes them again.
#pragma once

#include <memory>
#include <string_view>

#include "ladder/BlockSettings.h"
#include "project/ParameterTable.h"
#include "project/ProjectData.h"
#include "project/ProjectReset.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::examples {

// A 2 HP 400 V drive on the 50 Hz basis.
inline constexpr int kModel = 402;

// Conveyor start/stop: S1 START and S2 STOP with a seal-in on M1; F1 runs the drive at 50.00 Hz
// (20.00 Hz while S5 SLOW is on, reverse while S4 is on); T1 switches the fan relay R1 on 3.0 s
// after the start; G1 lights R2 AT SPEED while the frequency V1 is at least 45.00 Hz; C1 counts
// the starts and sets M2 SERVICE after three (S3 resets it).
inline std::unique_ptr<ProjectData> ConveyorProgram() {
  using fv::test::Coil;
  using fv::test::Contact;
  using fv::test::Join;
  using fv::test::Rung;
  auto project = std::make_unique<ProjectData>();
  project->LadderPage = true;
  project->HorsepowerCode = kModel;
  project->Base50Hz = true;
  ReinitialiseDocumentTables(*project);
  LadderProgram& p = project->Ladder;

  Rung(p, 0, "I1", "i2", "--", "M1");
  Contact(p, 1, 0, "M1");
  Join(p, 1, 0);
  Rung(p, 2, "M1", "--", "--", "F1");
  Rung(p, 3, "M1", "--", "--", "T1");
  Rung(p, 4, "T1", "--", "--", "Q1");
  Rung(p, 5, "M1", "--", "--", "G1");
  Rung(p, 6, "G1", "--", "--", "Q2");
  Rung(p, 7, "M1", "--", "--", "C1");
  Rung(p, 8, "C1", "--", "--", "M2");

  ControlSettings drive;
  drive.acceleration = 50;  // 5.0 s
  drive.deceleration = 50;
  drive.setFrequency = 5000;      // 50.00 Hz
  drive.segmentFrequency = 2000;  // 20.00 Hz, chosen by "Terminal Control"
  drive.forwardReverse = {'I', '4'};
  drive.terminal = {'I', '5'};
  Encode(drive, p.ControlBlockTable[1]);

  TimerSettings fan;
  fan.mode = 1;         // on-delay
  fan.preset = {30, 0};  // 3.0 s on the 0.1 s base
  Encode(fan, p.TimerTable[1]);

  AnalogSettings atSpeed;
  atSpeed.mode = 2;  // current value >= upper limit
  atSpeed.quantity = 1;
  atSpeed.upper = 4500;  // 45.00 Hz
  Encode(atSpeed, p.AnalogCompareTable[1]);

  CounterSettings starts;
  starts.mode = 1;
  starts.preset = 3;
  starts.direction = {'I', '6'};  // S6 is not wired: the counter counts up
  starts.reset = {'I', '3'};
  Encode(starts, p.CounterTable[1]);

  // Comment lines above the rungs they explain (display lines; program line L sits below them).
  const struct {
    int display;
    const char* text;
  } comments[] = {
      {0, "Start/stop: S1 starts, S2 stops, M1 holds itself"},
      {3, "F1 runs the drive at 50 Hz, or 20 Hz while S5 is on"},
      {5, "R1 (fan) switches on 3.0 s after the start"},
      {8, "R2 (at speed) while the frequency is >= 45.00 Hz"},
      {11, "C1 counts the starts: M2 asks for service after 3"},
  };
  for (const auto& c : comments) {
    p.InsertCommentLine(c.display);
    SetFixedText(p.LineComments[static_cast<size_t>(c.display)].text[0], c.text);
  }

  const struct {
    ElementKind kind;
    int number;
    const char* label;
  } symbols[] = {
      {ElementKind::I, 1, "START"},     {ElementKind::I, 2, "STOP"},      {ElementKind::I, 3, "RESET C1"},
      {ElementKind::I, 4, "REVERSE"},   {ElementKind::I, 5, "SLOW"},      {ElementKind::Q, 1, "FAN"},
      {ElementKind::Q, 2, "AT SPEED"},  {ElementKind::M, 1, "RUN"},       {ElementKind::M, 2, "SERVICE"},
      {ElementKind::T, 1, "FAN TIME"}, {ElementKind::C, 1, "STARTS"},    {ElementKind::G, 1, "FREQ>=45"},
      {ElementKind::F, 1, "DRIVE"},
  };
  for (const auto& s : symbols) SetFixedText(p.Symbols.label[SymbolIndexOf(s.kind, s.number)], s.label);

  project->PrintTitles = {"Conveyor 1 start/stop", "Example", "fvstudio", "1.0", "2026-12-15",
                          "S1 start, S2 stop, S3 reset C1, S4 reverse, S5 slow",
                          "R1 fan after 3.0 s, R2 at speed (>= 45.00 Hz)", ""};
  p.RebuildJunctions();
  return project;
}

// The parameter set for the same drive: run commands from the built-in PLC, 5.0 s ramps, the
// motor's rated current, the station's description.
struct Setting {
  int code;
  int value;  // scaled as the parameter table holds it
};
inline constexpr Setting kConveyorSettings[] = {
    {100, 3},    // 1-00 run command source: the built-in PLC
    {302, 50},   // 3-02 acceleration time #1: 5.0 s
    {303, 50},   // 3-03 deceleration time #1: 5.0 s
    {301, 500},  // 3-01 frequency lower limit: 5.00 Hz
    {908, 1},   // 9-08 electronic motor overload protection: on
};

inline std::unique_ptr<ProjectData> ConveyorParameters() {
  auto project = std::make_unique<ProjectData>();
  project->LadderPage = false;
  project->HorsepowerCode = kModel;
  project->Base50Hz = true;
  ReinitialiseDocumentTables(*project);
  for (const Setting& s : kConveyorSettings) project->ParameterTable[s.code / 100][s.code % 100].Setting = s.value;
  project->StationDescriptions[1] = "Conveyor 1 infeed belt";
  project->PrintTitles = {"Conveyor 1 parameters", "Example", "fvstudio", "1.0", "2026-12-15",
                          "1-00 = 3: the built-in PLC gives the run commands", "", ""};
  return project;
}

}  // namespace fv::examples
