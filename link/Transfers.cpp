// Read and Write: the ladder program with its function blocks, or the parameter set, block by
// block with the progress window, between one station and the project.
#include <array>
#include <functional>

#include "link/LinkProcedures.h"
#include "link/LinkSupport.h"
#include "link/ParameterReads.h"
#include "link/RegisterMap.h"
#include "link/StationList.h"
#include "link/TransferEncoding.h"
#include "project/ModelCatalogue.h"
#include "project/ParameterTable.h"
#include "project/ProjectNaming.h"
#include "project/ProjectReset.h"

namespace fv::link {

namespace {

// Progress-window text ids, turned into strings by ui.Text. Reads use 2001 and 2016 and writes use
// 2006 and 2017. Verification reuses the two read texts.
constexpr int kReadLadderText = 2001;
constexpr int kReadParametersText = 2016;
constexpr int kWriteLadderText = 2006;
constexpr int kWriteParametersText = 2017;

// Parameter codes are group times 100 plus index, so 311 lives at ParameterTable[3][11]. The
// old-module range corrections touch only 311, 510 and 511.
constexpr int kCode311 = 311;  // slip compensation, 0.0..20.0 % on new modules
constexpr int kCode510 = 510;
constexpr int kCode511 = 511;
constexpr int kCode1500 = 1500;  // drive horsepower code
// ReadParameters tests driveVersion <= 220 and SentParameterValue tests >= 220, so a drive
// reporting exactly 220 gets the corrections on both paths.
constexpr int kLastOldModule = 220;  // Read: 220 and lower is an old module; Write: 220 and up is new

// Splits the code into row and column, e.g. 1505 gives [15][5]. Callers pass codes from the mapped
// lists.
int32_t SettingOf(const ProjectData& project, int code) { return project.ParameterTable[code / 100][code % 100].Setting; }

// Registers are unsigned 16-bit. A parameter whose minimum is negative is read as two's
// complement, so 0xFFFF becomes -1. An unknown code (null row) or a non-negative range keeps
// 0..65535.
int32_t FromRegister(int code, uint16_t value)
{
  const ParameterRowInfo* row = FindParameter(code);
  return row && row->Min < 0 ? static_cast<int16_t>(value) : value;
}

// Failed means the failure message has already been shown, so callers only pass the result on.
enum class Step { Ok, Failed, Cancelled };

// One block of requests under one progress text: request i of `count` (0-based) sent with the
// retry rule, `done` told of each success. A failure closes the progress before its message.
Step RunBlock(LinkSession& session, RunState& run, LinkUi& ui, int textId, int count,
              const std::function<LinkResult(CommPg&, int)>& request, const std::function<void(int)>& done)
{
  // Cancellation is checked before each request, so a cancel after the last request still returns
  // Ok. The progress window is closed on every exit path.
  ui.ProgressBegin(ui.Text(textId), count);
  for (int i = 0; i < count; ++i) {
    if (ui.Cancelled()) {
      ui.ProgressEnd();
      return Step::Cancelled;
    }
    // The lambda captures i by reference, so it sends the current index. `done` runs before the
    // progress step and may be empty.
    const LinkResult r = session.Request([&](CommPg& c) { return request(c, i); });
    if (r != LinkResult::Ok) {
      ui.ProgressEnd();
      TellOutcome(session, run, ui, r);
      return Step::Failed;
    }
    if (done) done(i);
    ui.ProgressStep();
  }
  ui.ProgressEnd();
  return Step::Ok;
}

// Only meaningful for a non-Ok step, because Ok would also map to Failed. Callers test s !=
// Step::Ok first.
ProcedureResult ToResult(Step s) { return s == Step::Cancelled ? ProcedureResult::Cancelled : ProcedureResult::Failed; }

// The block kinds in the drive's order (the table's), each under its progress text (`text` of
// the kind's texts). Analog limits are converted with the upper frequency limit, read (when
// readLimit) before the first kind whose registers carry them.
template <typename Block>
Step RunBlocks(LinkSession& session, RunState& run, LinkUi& ui, bool readLimit, int& upper, Block&& block,
               int BlockKindTexts::* text)
{
  // readLimit is cleared at its first use, so the limit is read at most once per call even when
  // several kinds carry analog limits.
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
    if (readLimit && UsesUpperLimit(kind.kind)) {
      readLimit = false;
      // No progress window is open between kinds, so a failed limit read only reports through
      // TellOutcome.
      if (ui.Cancelled()) return Step::Cancelled;
      const LinkResult r = session.Request([](CommPg& c) { return c.ReadFrequencyLimits(); });
      if (r != LinkResult::Ok) {
        TellOutcome(session, run, ui, r);
        return Step::Failed;
      }
      // The first reply register is taken as 3-00. It is kept on the session so that a later Write
      // or Verify, including a broadcast one, converts with it.
      upper = session.Value(0);
      session.lastUpperLimit = upper;
    }
    // The member pointer picks that kind's text id, e.g. &BlockKindTexts::read gives each kind's
    // read text.
    const Step s = block(kind.texts.*text, kind);
    if (s != Step::Ok) return s;
  }
  return Step::Ok;
}

// Reads every register of the ladder transfer into `image` (indexed by address).
Step ReadLadderImage(LinkSession& session, RunState& run, LinkUi& ui, std::vector<uint16_t>& image, int& upper)
{
  // Stores each reply value at its own register address. The caller sizes the image to
  // reg::IoImage entries.
  auto copy = [&](uint16_t first, int size) {
    for (int k = 0; k < size; ++k) image[static_cast<size_t>(first + k)] = session.Value(k);
  };
  // A kind sends `entries` requests; entry i+1 reads blockRegisters registers starting at
  // l.Register(i+1).
  auto block = [&](int textId, const FunctionBlockKindInfo& l) {
    return RunBlock(
        session, run, ui, textId, l.entries,
        [&](CommPg& c, int i) { return c.ReadRegisters(l.Register(i + 1), l.blockRegisters); },
        [&](int i) { copy(l.Register(i + 1), l.blockRegisters); });
  };
  Step s = RunBlock(
      session, run, ui, kReadLadderText, reg::LadderFrames,
      [](CommPg& c, int f) { return c.ReadRegisters(reg::LadderFrame(f), reg::LadderFrameSize); },
      [&](int f) { copy(reg::LadderFrame(f), reg::LadderFrameSize); });
  if (s != Step::Ok) return s;
  // Frames go first. The function blocks follow with readLimit set, so 3-00 is read just before
  // the first kind that needs it and updates `upper` for DecodeProgram.
  return RunBlocks(session, run, ui, true, upper, block, &BlockKindTexts::read);
}

Step ReadParameters(LinkSession& session, RunState& run, LinkUi& ui, TransferStaging& staging)
{
  // Every mapped code is read, including the groups a Write never sends.
  const std::vector<int>& codes = MappedParameterCodes();
  const std::string text = ui.Text(kReadParametersText);
  // driveVersion was set by ReadTransfer just before this runs.
  const bool oldModule = session.driveVersion <= kLastOldModule;
  ui.ProgressBegin(text, static_cast<int>(codes.size()));
  // One Next may answer several codes. Each code gets one progress step, and every code after the
  // first updates the progress text itself.
  ParameterReads reads(session, codes);
  std::vector<std::pair<int, uint16_t>> got;
  while (!reads.Finished()) {
    if (ui.Cancelled()) {
      ui.ProgressEnd();
      return Step::Cancelled;
    }
    // The text names the next code before the request, so a slow or failing request shows which
    // parameter was being asked for.
    ui.ProgressText(ParameterLine(text, reads.NextCode()));
    const LinkResult r = reads.Next(got);
    if (r != LinkResult::Ok) {
      ui.ProgressEnd();
      TellOutcome(session, run, ui, r);
      return Step::Failed;
    }
    for (size_t k = 0; k < got.size(); ++k) {
      const auto [code, raw] = got[k];
      if (k > 0) ui.ProgressText(ParameterLine(text, code));
      // Sign conversion first, then the old-module corrections on the signed value.
      int32_t v = FromRegister(code, raw);
      if (oldModule) {
        // A value above 200 asks the user. Answering No stores 50 and Yes keeps the value. UiBusy
        // marks the modal question for the rest of the program.
        if (code == kCode311 && v > 200) {
          run.UiBusy = true;
          if (!ui.AskYesNo(ui::OldModuleQuestion, ui::MessageBoxCaption)) v = 50;
          run.UiBusy = false;
        }
        // Same replacements as SentParameterValue: 510 outside 1..9999 becomes 1000, and 511 above
        // 4 becomes 0.
        if (code == kCode510 && (v < 1 || v > 9999)) v = 1000;
        if (code == kCode511 && v > 4) v = 0;
      }
      // Values go to staging, not the project. ApplyRead copies them only after the whole read
      // succeeded, so a cancel or failure leaves the project unchanged.
      staging.parameters[code / 100][code % 100] = v;
      ui.ProgressStep();
    }
  }
  ui.ProgressEnd();
  return Step::Ok;
}

// With no document open, a new project of the read kind is created. With a document of the other
// kind open, the page is switched and the project renamed. Both cases are noted in the report.
void ApplyRead(ProjectData& project, RunState& run, bool ladder, const TransferStaging& staging, int driveHorsepower,
               ReadReport& report)
{
  if (!run.DocumentOpen) {
    project.LadderPage = ladder;
    project.CompareDocument = false;
    ResetForNew(project, run);
    ReinitialiseDocumentTables(project);
    // What was read must survive the document window's first initialisation.
    project.TablesLoaded = true;
    report.projectCreated = true;
  } else if (project.LadderPage != ladder) {
    project.LadderPage = ladder;
    RenameForKind(project, ladder);
    report.pageSwitched = true;
  }
  if (ladder) {
    LadderProgram& p = project.Ladder;
    const LadderProgram& s = staging.ladder;
    // Only cells, flags and each kind's function-block table, reached by member pointer, are
    // replaced in the project's program.
    p.cells = s.cells;
    p.flags = s.flags;
    for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) p.*kind.table = s.*kind.table;
    project.CompareDocument = false;
  } else {
    // The project becomes the drive's model: its defaults are that model's, the settings what
    // the drive holds.
    project.HorsepowerCode = driveHorsepower;
    project.CompareDocument = false;
    ApplyStagedParameters(project, staging);
    ApplyDefaults(project, true);
  }
  // Both branches mark the project modified.
  project.ProjectModified = true;
}

}  // namespace

// Copies the same mapped set that ReadParameters filled.
void ApplyStagedParameters(ProjectData& project, const TransferStaging& staging)
{
  for (int code : MappedParameterCodes())
    project.ParameterTable[code / 100][code % 100].Setting = staging.parameters[code / 100][code % 100];
}

const std::vector<int>& WrittenParameterCodes()
{
  // Built once on first use. Group 13 is dropped, and group 15 except 1505. So 1500 is never
  // written, and WriteParameters instead checks it against the drive.
  static const std::vector<int> codes = [] {
    std::vector<int> out;
    for (int code : MappedParameterCodes())
      if (code / 100 != 13 && (code / 100 != 15 || code == 1505)) out.push_back(code);
    return out;
  }();
  return codes;
}

// Sends the project setting. For driveVersion >= 220, a 311 above 200 becomes 50 and is reported
// through converted311, which may be null as in VerifyParameters. A negative setting is cast, e.g.
// -1 to 0xFFFF, which FromRegister turns back.
uint16_t SentParameterValue(const ProjectData& project, int code, int driveVersion, bool* converted311)
{
  int32_t v = SettingOf(project, code);
  if (driveVersion >= kLastOldModule) {
    if (code == kCode311 && v > 200) {
      v = 50;
      if (converted311) *converted311 = true;
    }
    if (code == kCode510 && (v < 1 || v > 9999)) v = 1000;
    if (code == kCode511 && v > 4) v = 0;
  }
  return static_cast<uint16_t>(v);
}

// Order: link check, station selection, password (ladder only), version, horsepower, model check
// (parameters only), then the transfer into staging and its application.
ReadReport ReadTransfer(LinkSession& session, ProjectData& project, RunState& run, LinkUi& ui, const ReadRequest& request)
{
  ReadReport report;
  if (!session.Linked()) {
    Tell(run, ui, LinkMessage::Dialog(ui::NotLinkedDialog));
    report.result = ProcedureResult::NotLinked;
    return report;
  }
  session.SetStation(request.station);
  ui.StatusChanged();
  auto failed = [&](LinkResult r) {
    TellOutcome(session, run, ui, r);
    report.result = ProcedureResult::Failed;
    return report;
  };

  if (request.ladder) {
    // A password register of 0 means no password is set. Otherwise the typed number must equal the
    // register value.
    const LinkResult r = session.Request([](CommPg& c) { return c.ReadRegisters(reg::Password, 1); });
    if (r != LinkResult::Ok) return failed(r);
    if (const int password = session.Value(); password != 0) {
      run.UiBusy = true;
      const std::optional<int> typed = ui.AskPassword(ui::PasswordDialog);
      run.UiBusy = false;
      // No answer means the dialog was dismissed. A wrong password shows a message for the station
      // and returns the report with its default result.
      if (!typed) {
        report.result = ProcedureResult::Cancelled;
        return report;
      }
      if (*typed != password) {
        Tell(run, ui, LinkMessage::Text(ui::PasswordErrorText, ui::ErrorMessageCaption).At(request.station));
        return report;
      }
    }
  }
  // Version and horsepower are read for both kinds. The status is refreshed after each, so the
  // window shows them as they arrive.
  LinkResult r = session.Request([](CommPg& c) { return c.ReadVersion(); });
  if (r != LinkResult::Ok) return failed(r);
  session.driveVersion = session.Value();
  ui.StatusChanged();
  r = session.Request([](CommPg& c) { return c.ReadHorsepowerCode(); });
  if (r != LinkResult::Ok) return failed(r);
  session.driveHorsepower = session.Value();
  ui.StatusChanged();
  // Only a parameter read needs a known model, since the project then takes the drive's horsepower
  // code.
  if (!request.ladder && !IsKnownModel(session.driveHorsepower)) {
    LinkMessage m = LinkMessage::Text(ui::UnknownModelText, ui::ErrorCaption);
    m.number = session.driveHorsepower;
    Tell(run, ui, m.At(request.station));
    return report;
  }

  Step s;
  if (request.ladder) {
    // The image is zero-filled. `upper` starts at the default and ReadLadderImage replaces it once
    // some kind uses the limit.
    std::vector<uint16_t> image(reg::IoImage, 0);
    int upper = kDefaultUpperLimit;
    s = ReadLadderImage(session, run, ui, image, upper);
    // The program is decoded only from a complete image.
    if (s == Step::Ok) report.staging.ladder = DecodeProgram(image, upper);
  } else {
    s = ReadParameters(session, run, ui, report.staging);
  }
  if (s != Step::Ok) {
    report.result = ToResult(s);
    return report;
  }
  // The project is touched only after everything was read.
  ApplyRead(project, run, request.ladder, report.staging, session.driveHorsepower, report);
  report.result = ProcedureResult::Done;
  return report;
}

// Only ladder projects are checked. A non-empty list blocks the write and goes out as the message
// detail.
bool CheckDoubleUse(const ProjectData& project, RunState& run, LinkUi& ui)
{
  if (!project.LadderPage) return true;
  const std::string list = DoubleUseList(project.Ladder);
  if (list.empty()) return true;
  LinkMessage m = LinkMessage::Text(ui::DoubleUsedText, ui::ErrorMessageCaption);
  m.detail = list;
  Tell(run, ui, m);
  return false;
}

namespace {

// Ladder blocks a Write sends: the ten ladder frames and every function-block entry.
int LadderBlockCount()
{
  // Ten frames plus the entries of T, C, G, H and F. This is the `total` set in each station's
  // report.
  int n = reg::LadderFrames;
  for (ElementKind k : {ElementKind::T, ElementKind::C, ElementKind::G, ElementKind::H, ElementKind::F})
    n += BlockInfoOf(k)->entries;
  return n;
}

Step WriteLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui, int& done)
{
  const LadderProgram& program = project.Ladder;
  // Frames are written first. `done` counts each block acknowledged by the station.
  Step s = RunBlock(session, run, ui, kWriteLadderText, reg::LadderFrames, [&](CommPg& c, int f) {
    const auto words = EncodeLadderFrame(program, f);
    return c.WriteRegisters(reg::LadderFrame(f), words);
  }, [&](int) { ++done; });
  // The block lambda captures `upper` by reference. For a single station RunBlocks replaces it
  // with a fresh 3-00 before the first analog kind; a broadcast keeps this value.
  int upper = session.lastUpperLimit.value_or(kDefaultUpperLimit);
  auto block = [&](int textId, const FunctionBlockKindInfo& l) {
    return RunBlock(session, run, ui, textId, l.entries, [&](CommPg& c, int i) {
      const std::vector<uint16_t> words = EncodeBlock(program, l.kind, i + 1, upper);
      return c.WriteRegisters(l.WriteRegister(i + 1), words);
    }, [&](int) { ++done; });
  };
  // A failed or cancelled frame write stops before any function block is sent.
  if (s != Step::Ok) return s;
  // A broadcast cannot read the limit: the last one read, else the default.
  return RunBlocks(session, run, ui, session.Station() != kBroadcastStation, upper, block, &BlockKindTexts::write);
}

// Skipped means the user chose to go on with the next station. Stop ends the whole write after the
// message was shown.
enum class StationEnd { Written, Skipped, Stop, Cancelled };

// After a failure at one station of several: dialog 53 or 54 decides.
StationEnd ContinueOrStop(RunState& run, LinkUi& ui, bool several, int dialogId, bool beep, int station)
{
  // With a single station there is no question and the write stops.
  if (!several) return StationEnd::Stop;
  run.UiBusy = true;
  const bool go = ui.AskContinue(dialogId, beep, station);
  run.UiBusy = false;
  return go ? StationEnd::Skipped : StationEnd::Stop;
}

// A failed request of the parameter path: time-out and exception may go on with the next station.
StationEnd ParameterFailure(LinkSession& session, RunState& run, LinkUi& ui, LinkResult r, bool several)
{
  const int st = session.Station();
  // A time-out with several stations goes straight to the beeping time-out dialog without
  // TellOutcome. An exception shows its message and then asks. Every other failure stops.
  if (r == LinkResult::TimeOut && several) return ContinueOrStop(run, ui, several, ui::ContinueTimeOutDialog, true, st);
  TellOutcome(session, run, ui, r);
  if (r == LinkResult::Exception) return ContinueOrStop(run, ui, several, ui::ContinueDialog, false, st);
  return StationEnd::Stop;
}

StationEnd WriteParameters(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui, bool several,
                           bool& noticeShown, int& done)
{
  // A broadcast gets no reply, so the horsepower check runs only for a single station. The drive's
  // code is compared with the project's 1500 setting cast to 16 bits.
  if (session.Station() != kBroadcastStation) {
    const LinkResult r = session.Request([](CommPg& c) { return c.ReadHorsepowerCode(); });
    if (r != LinkResult::Ok) return ParameterFailure(session, run, ui, r, several);
    if (session.Value() != static_cast<uint16_t>(SettingOf(project, kCode1500))) {
      Tell(run, ui, LinkMessage::Text(ui::HorsepowerErrorText, ui::ErrorCaption).At(session.Station()));
      return ContinueOrStop(run, ui, several, ui::ContinueDialog, false, session.Station());
    }
  }
  const std::vector<int>& codes = WrittenParameterCodes();
  const std::string text = ui.Text(kWriteParametersText);
  ui.ProgressBegin(text, static_cast<int>(codes.size()));
  for (int code : codes) {
    if (ui.Cancelled()) {
      ui.ProgressEnd();
      return StationEnd::Cancelled;
    }
    ui.ProgressText(ParameterLine(text, code));
    bool converted311 = false;
    const uint16_t value = SentParameterValue(project, code, session.driveVersion, &converted311);
    // noticeShown belongs to WriteTransfer, so the 311 notice appears once per write across all
    // stations.
    if (converted311 && !noticeShown) {
      noticeShown = true;
      Tell(run, ui, LinkMessage::Text(ui::NewModuleNotice, ui::MessageBoxCaption, false));
    }
    // One request per parameter; code and value are captured by copy.
    const LinkResult r = session.Request([code, value](CommPg& c) { return c.WriteParameter(code, value); });
    if (r != LinkResult::Ok) {
      ui.ProgressEnd();
      return ParameterFailure(session, run, ui, r, several);
    }
    ++done;
    ui.ProgressStep();
  }
  ui.ProgressEnd();
  return StationEnd::Written;
}

}  // namespace

WriteReport WriteTransfer(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui,
                          std::string_view entry, bool all)
{
  WriteReport report;
  if (!session.Linked()) {
    Tell(run, ui, LinkMessage::Dialog(ui::NotLinkedDialog));
    report.result = ProcedureResult::NotLinked;
    return report;
  }
  // The kind written follows the page currently shown.
  const bool ladder = project.LadderPage;
  if (!CheckDoubleUse(project, run, ui)) return report;
  // An empty station list means broadcast. Every target gets a NotReached entry with the full
  // total, so stations after a stop stay NotReached in the report.
  session.stations = ParseStationList(entry, all).stations;
  const std::vector<int> targets = session.stations.empty() ? std::vector<int>{kBroadcastStation} : session.stations;
  const int total = ladder ? LadderBlockCount() : static_cast<int>(WrittenParameterCodes().size());
  for (int st : targets) report.stations.push_back({st, StationWriteEnd::NotReached, 0, total, !ladder});
  // Decides whether failures offer the continue dialogs.
  const bool several = targets.size() > 1;
  bool noticeShown = false;
  for (StationWrite& target : report.stations) {
    const int st = target.station;
    if (ui.Cancelled()) {
      report.result = ProcedureResult::Cancelled;
      return report;
    }
    session.SetStation(st);
    ui.StatusChanged();
    // Marked Failed before any request, so every early return leaves this station Failed unless
    // changed below.
    target.end = StationWriteEnd::Failed;
    // The version is read only when exactly one station is listed. A broadcast has an empty list,
    // and several stations keep the driveVersion already held.
    if (session.stations.size() == 1) {
      if (const LinkResult r = session.Request([](CommPg& c) { return c.ReadVersion(); }); r != LinkResult::Ok) {
        TellOutcome(session, run, ui, r);
        return report;
      }
      session.driveVersion = session.Value();
      ui.StatusChanged();
    }
    // For a ladder write, any failure or cancel ends the whole write with no continue dialog; a
    // cancel marks the station Stopped.
    if (ladder) {
      const Step s = WriteLadder(session, project, run, ui, target.done);
      if (s != Step::Ok) {
        if (s == Step::Cancelled) target.end = StationWriteEnd::Stopped;
        report.result = ToResult(s);
        return report;
      }
      target.end = StationWriteEnd::Written;
      report.written.push_back(st);
      continue;
    }
    switch (WriteParameters(session, project, run, ui, several, noticeShown, target.done)) {
      case StationEnd::Written:
        target.end = StationWriteEnd::Written;
        report.written.push_back(st);
        break;
      case StationEnd::Skipped: target.end = StationWriteEnd::Skipped; break;
      // Stop returns with the report's default result, and this station stays Failed.
      case StationEnd::Stop: return report;
      case StationEnd::Cancelled:
        target.end = StationWriteEnd::Stopped;
        report.result = ProcedureResult::Cancelled;
        return report;
    }
  }
  report.result = ProcedureResult::Done;
  return report;
}

namespace {

// Reads `count` registers from `first` and compares them with `sent`; false when the read failed.
bool ReadBack(LinkSession& session, RunState& run, LinkUi& ui, uint16_t first, const std::vector<uint16_t>& sent,
              bool& differs)
{
  // Reads back exactly as many registers as were sent.
  const LinkResult r = session.Request(
      [&](CommPg& c) { return c.ReadRegisters(first, static_cast<int>(sent.size())); });
  if (r != LinkResult::Ok) {
    TellOutcome(session, run, ui, r);
    return false;
  }
  // Every register is compared; any mismatch sets differs.
  differs = false;
  for (size_t k = 0; k < sent.size(); ++k)
    if (session.Value(static_cast<int>(k)) != sent[k]) differs = true;
  return true;
}

Step VerifyLadder(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui,
                  std::vector<WriteDifference>& differences)
{
  const LadderProgram& program = project.Ladder;
  // first(i) gives the address, sent(i) the expected words and name(i) the label for a difference.
  auto block = [&](int textId, int count, const std::function<uint16_t(int)>& first,
                   const std::function<std::vector<uint16_t>(int)>& sent, const std::function<std::string(int)>& name) {
    ui.ProgressBegin(ui.Text(textId), count);
    for (int i = 0; i < count; ++i) {
      if (ui.Cancelled()) {
        ui.ProgressEnd();
        return Step::Cancelled;
      }
      bool differs = false;
      if (!ReadBack(session, run, ui, first(i), sent(i), differs)) {
        ui.ProgressEnd();
        return Step::Failed;
      }
      if (differs) differences.push_back({name(i)});
      ui.ProgressStep();
    }
    ui.ProgressEnd();
    return Step::Ok;
  };
  Step s = block(
      kReadLadderText, reg::LadderFrames, [](int f) { return reg::LadderFrame(f); },
      [&](int f) {
        const auto words = EncodeLadderFrame(program, f);
        return std::vector<uint16_t>(words.begin(), words.end());
      },
      [](int f) { return "lines " + std::to_string(4 * f + 1) + "-" + std::to_string(4 * f + 4); });
  if (s != Step::Ok) return s;
  // The station is never the broadcast one here, so RunBlocks re-reads 3-00 before the first
  // analog kind and the expected words match what a Write would encode now.
  int upper = session.lastUpperLimit.value_or(kDefaultUpperLimit);
  auto kind = [&](int textId, const FunctionBlockKindInfo& l) {
    return block(
        textId, l.entries, [&](int i) { return l.WriteRegister(i + 1); },
        [&](int i) { return EncodeBlock(program, l.kind, i + 1, upper); },
        [&](int i) { return std::string(1, InfoOf(l.kind).upper) + std::to_string(i + 1); });
  };
  return RunBlocks(session, run, ui, true, upper, kind, &BlockKindTexts::read);
}

Step VerifyParameters(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui,
                      std::vector<WriteDifference>& differences)
{
  // Only the codes a Write sends are checked.
  const std::vector<int>& codes = WrittenParameterCodes();
  const std::string text = ui.Text(kReadParametersText);
  ui.ProgressBegin(text, static_cast<int>(codes.size()));
  ParameterReads reads(session, codes);
  std::vector<std::pair<int, uint16_t>> got;
  while (!reads.Finished()) {
    if (ui.Cancelled()) {
      ui.ProgressEnd();
      return Step::Cancelled;
    }
    ui.ProgressText(ParameterLine(text, reads.NextCode()));
    const LinkResult r = reads.Next(got);
    if (r != LinkResult::Ok) {
      ui.ProgressEnd();
      TellOutcome(session, run, ui, r);
      return Step::Failed;
    }
    for (size_t k = 0; k < got.size(); ++k) {
      const auto [code, read] = got[k];
      if (k > 0) ui.ProgressText(ParameterLine(text, code));
      // The expected value is recomputed with the Write's corrections, so corrected values do not
      // count as differences. Both values are stored signed.
      const uint16_t sent = SentParameterValue(project, code, session.driveVersion);
      if (read != sent)
        differences.push_back(
            {ParameterLine("", code).substr(2), true, code, FromRegister(code, sent), FromRegister(code, read)});
      ui.ProgressStep();
    }
  }
  ui.ProgressEnd();
  return Step::Ok;
}

}  // namespace

VerifyReport VerifyWrite(LinkSession& session, const ProjectData& project, RunState& run, LinkUi& ui)
{
  VerifyReport report;
  if (!session.Linked()) {
    Tell(run, ui, LinkMessage::Dialog(ui::NotLinkedDialog));
    report.result = ProcedureResult::NotLinked;
    return report;
  }
  // Nobody answers the broadcast address: there is nothing to read back.
  if (session.Station() == kBroadcastStation) return report;
  const Step s = project.LadderPage ? VerifyLadder(session, project, run, ui, report.differences)
                                    : VerifyParameters(session, project, run, ui, report.differences);
  // A non-Ok step becomes Cancelled or Failed.
  report.result = s == Step::Ok ? ProcedureResult::Done : ToResult(s);
  return report;
}

}  // namespace fv::link
