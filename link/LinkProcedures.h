// The online commands as procedures of the core: link, unlink, read and write transfers, ladder
// run control and the drive password. The face that calls one has already run the dialog that
// precedes it (Link, Read, Write) and hands its result in; everything asked half-way goes through
// LinkUi. A procedure changes the project only from a staging copy once every request succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/LadderProgram.h"
#include "link/LinkSession.h"
#include "link/LinkUi.h"
#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv::link {

enum class ProcedureResult {
  Done,
  Failed,     // a message said why; the project is as it was
  Cancelled,  // the user stopped it (a dialog's Cancel or the progress window's)
  NotLinked,  // dialog 9 was shown
};

// Link: opens the line with session.settings and finds the stations of the entry ("1,3,5-12";
// `all` for 1..254). Several stations: each is tested with the loopback request, the ones that do
// not answer become 0 in session.stations and the first that answered is the current one. One
// station: its run state, version and horsepower code are read; a failure there leaves the
// program unlinked. The progress window's cancel stops the station scan and links nothing.
ProcedureResult LinkStations(LinkSession& session, RunState& run, LinkUi& ui, std::string_view entry, bool all);
// Unlink: closes the line; ends monitoring and the live ladder state unless the simulator runs.
void Unlink(LinkSession& session, RunState& run);

// What a Read staged: the program lines and function blocks, or the parameter values by group
// and slot. After a parameter Read the values are kept for Compare with Default.
struct TransferStaging {
  LadderProgram ladder;
  std::array<std::array<int32_t, kSlotsPerGroup>, kGroupCount> parameters{};
};

struct ReadRequest {
  int station = 1;
  bool ladder = true;  // "PLC Ladder"; false: "Inverter parameter"
};

struct ReadReport {
  ProcedureResult result = ProcedureResult::Failed;
  bool projectCreated = false;  // no project was open: a new one holds what was read
  bool pageSwitched = false;    // the project changed page kind and file name ending
  TransferStaging staging;
};

// Read: password (ladder only), version, horsepower code, then every block into the staging copy,
// which replaces the project's program or parameter values only when all succeeded. A parameter
// Read of a drive whose horsepower code names no model is refused: its defaults are unknown.
ReadReport ReadTransfer(LinkSession& session, ProjectData& project, RunState& run, LinkUi& ui,
                        const ReadRequest& request);

// The staged parameter values into the project's settings. The program's parameter page first
// resets the settings to the model's defaults after a Read, then puts these back.
void ApplyStagedParameters(ProjectData& project, const TransferStaging& staging);

// How a Write ended at one of its stations.
enum class StationWriteEnd {
  Written,     // every request acknowledged
  Skipped,     // it failed and the user went on with the next station
  Failed,      // it failed and the Write stopped there
  Stopped,     // the user stopped the Write while this station was under way
  NotReached,  // the Write ended before it came to this station
};

struct StationWrite {
  int station = 0;
  StationWriteEnd end = StationWriteEnd::NotReached;
  // Parameters (or ladder blocks) it acknowledged, of the `total` the Write sends it.
  int done = 0;
  int total = 0;
  bool parameters = true;
};

struct WriteReport {
  ProcedureResult result = ProcedureResult::Failed;
  // Stations that received every request (0 for the broadcast address).
  std::vector<int> written;
  // Every station of the Write in order, with how it ended.
  std::vector<StationWrite> stations;
};

// Refuses a ladder whose T, C, G, H or F coils are used twice ("Double Used !!" and the list);
// true when the program may be written. Write runs it before its dialog as well.
bool CheckDoubleUse(const ProjectData& project, RunState& run, LinkUi& ui);

// Write: the project's ladder or parameters to the stations of the entry (the Write dialog's
// list; empty after separators only: the broadcast address). The project is never changed.
//
// Broadcast (address 0) rules, where no station can answer:
// - each frame is sent once and counts as delivered (a time-out there is not an error);
// - the version and horsepower-code reads are skipped, so a parameter write has no horsepower
//   check: whoever broadcasts vouches that every drive on the line is of the project's model;
// - the version conversions (3-11, 5-10, 5-11) use the version known to the session;
// - the analog blocks use the upper frequency limit last read in this session, else 65000.
WriteReport WriteTransfer(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui,
                          std::string_view entry, bool all);

// The value a parameter Write sends for `code`: the project's setting, with the conversions of a
// new module (version 220 and up): 3-11 above 20.0 % as 5.0 % (converted311 set), 5-10 outside
// 1..9999 as 1000, 5-11 above 4 as 0.
uint16_t SentParameterValue(const ProjectData& project, int code, int driveVersion, bool* converted311 = nullptr);

// A block or parameter whose read-back differs from what the Write sent.
struct WriteDifference {
  std::string name;        // "3-11", "lines 5-8" (a ladder frame), "T2"
  bool parameter = false;  // a parameter: its code and, as settings, the value sent and read back
  int code = 0;
  int32_t sent = 0;
  int32_t read = 0;
};

struct VerifyReport {
  ProcedureResult result = ProcedureResult::Failed;  // Done: every value was read back
  std::vector<WriteDifference> differences;
};

// Reads back from the current station everything a Write of the project sent and compares it
// with what was sent (the same conversions, the same upper frequency limit). A failed read has
// the standard handling; the project is never changed. The broadcast address cannot be read
// back: Failed, without a message.
VerifyReport VerifyWrite(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui);

// Ladder run and stop: the station picker (unless monitoring), the version, then register 816.
ProcedureResult RunLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui);
ProcedureResult StopLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui);
// Ladder Clear: register 817 <- 1 at the current station, without a question.
ProcedureResult LadderClear(LinkSession& session, RunState& run, LinkUi& ui);
// The drive password (register 152): set with the old one checked and the new one confirmed,
// clear after the user typed it. A password is never logged or shown.
ProcedureResult PasswordSet(LinkSession& session, RunState& run, LinkUi& ui);
ProcedureResult PasswordClear(LinkSession& session, RunState& run, LinkUi& ui);

// The parameter codes a Write sends, in order: all but group 13, 15-00..15-04 and 15-06.
const std::vector<int>& WrittenParameterCodes();

}  // namespace fv::link
