// Snapshot history of the project's editable content.
#include "project/UndoHistory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ladder/FunctionBlockKind.h"

namespace fv {

namespace {

// Compares object representations, so two values count as equal only when every byte, padding
// included, matches.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Byte for byte, member by member (padding left out). A member added to the program must be
// compared and is caught here.
constexpr std::size_t kProgramMemberBytes =
    sizeof(int) + 2 * sizeof(std::array<uint8_t, kCellPositions>) +
    sizeof(std::array<uint8_t, kMaxDisplayLines>) + sizeof(std::array<LineComment, kMaxDisplayLines>) +
    kFunctionBlockKindCount * sizeof(FunctionBlockTable) + sizeof(SymbolTable);
static_assert(sizeof(LadderProgram) < kProgramMemberBytes + alignof(LadderProgram),
              "a new LadderProgram member needs its place in SameProgram");

// Compares the scalar and array members with ==, the comment and symbol blocks byte for byte, then
// each function block table in turn.
bool SameProgram(const LadderProgram& a, const LadderProgram& b) {
  if (!(a.CommentLineCount == b.CommentLineCount && a.cells == b.cells && a.flags == b.flags &&
        a.DisplayLineKind == b.DisplayLineKind && SameBytes(a.LineComments, b.LineComments) &&
        SameBytes(a.Symbols, b.Symbols)))
    return false;
  // Each kind's table is reached through the member pointer listed for it in kFunctionBlockKinds.
  for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds)
    if (!SameBytes(a.*kind.table, b.*kind.table)) return false;
  return true;
}

// Only the Setting field of each slot is taken, so the other fields of ParameterTable are neither
// snapshotted nor restored by undo.
ParameterSettings SettingsOf(const ProjectData& project) {
  ParameterSettings s{};
  for (std::size_t g = 0; g < kGroupCount; ++g)
    for (std::size_t i = 0; i < kSlotsPerGroup; ++i) s[g][i] = project.ParameterTable[g][i].Setting;
  return s;
}

// A default string's capacity is what fits inside the object, so only a larger capacity means a
// heap block, counted with its terminator: capacity 40 counts 41 bytes.
std::size_t StringBytes(const std::string& s) {
  // Short texts live inside the string object.
  return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

}  // namespace

// A depth of zero or below is raised to 1, so at least one step can always be undone.
UndoHistory::UndoHistory(int depth) : depth_(std::max(1, depth)) {}

// Each of the four parts is compared on its own; editing one print title copies only the titles
// array, while the ladder, settings and stations keep pointing at the base's objects. With no base
// every part is copied and changed is true.
UndoHistory::State UndoHistory::Capture(const ProjectData& project, const State* base, bool& changed) {
  State s;
  changed = base == nullptr;
  if (base && SameProgram(*base->ladder, project.Ladder)) {
    s.ladder = base->ladder;
  } else {
    s.ladder = std::make_shared<const LadderProgram>(project.Ladder);
    changed = true;
  }
  ParameterSettings settings = SettingsOf(project);
  if (base && *base->settings == settings) {
    s.settings = base->settings;
  } else {
    s.settings = std::make_shared<const ParameterSettings>(settings);
    changed = true;
  }
  if (base && *base->stations == project.StationDescriptions) {
    s.stations = base->stations;
  } else {
    s.stations = std::make_shared<const std::array<std::string, kStationSlots>>(project.StationDescriptions);
    changed = true;
  }
  if (base && *base->titles == project.PrintTitles) {
    s.titles = base->titles;
  } else {
    s.titles = std::make_shared<const std::array<std::string, 8>>(project.PrintTitles);
    changed = true;
  }
  return s;
}

void UndoHistory::Restore(ProjectData& project, const State& state) {
  project.Ladder = *state.ladder;
  for (std::size_t g = 0; g < kGroupCount; ++g)
    for (std::size_t i = 0; i < kSlotsPerGroup; ++i)
      project.ParameterTable[g][i].Setting = (*state.settings)[g][i];
  project.StationDescriptions = *state.stations;
  project.PrintTitles = *state.titles;
}

void UndoHistory::Reset(const ProjectData& project) {
  states_.clear();
  bool changed = false;
  states_.push_back(Capture(project, nullptr, changed));
  cursor_ = 0;
  // With ProjectModified set no state counts as saved, so no undo or redo clears the modified
  // flag.
  saved_ = project.ProjectModified ? -1 : 0;
}

bool UndoHistory::Record(const ProjectData& project, const EditStep& step) {
  // A Record before any Reset only takes the content as the first state; no step is added.
  if (states_.empty()) {
    Reset(project);
    return false;
  }
  bool changed = false;
  State next = Capture(project, &states_[static_cast<std::size_t>(cursor_)], changed);
  if (changed) {
    // When the saved state lay in the dropped redo branch, saved_ becomes -1, because no remaining
    // state holds the file's content.
    states_.resize(static_cast<std::size_t>(cursor_) + 1);  // a new edit ends the redo branch
    if (saved_ > cursor_) saved_ = -1;
    next.step = step;
    states_.push_back(std::move(next));
    ++cursor_;
    // The states are the first one plus up to depth_ steps. With depth 100, pushing the 102nd
    // state drops the oldest, cursor goes from 101 to 100, and saved_ moves down one, becoming -1
    // if it was 0.
    if (static_cast<int>(states_.size()) > depth_ + 1) {
      states_.pop_front();
      --cursor_;
      saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
  }
  // This also runs when nothing changed, so a save with unchanged content makes the current state
  // the saved one.
  if (!project.ProjectModified) saved_ = cursor_;
  return changed;
}

void UndoHistory::Absorb(const ProjectData& project) {
  if (states_.empty()) {
    Reset(project);
    return;
  }
  // Settings the drive has now hold in every state: no undo or redo takes them back.
  const ParameterSettings now = SettingsOf(project);
  // Only the slots where the project differs from the current state are patched into the other
  // states; slots that differ only in older states are kept.
  const ParameterSettings was = *states_[static_cast<std::size_t>(cursor_)].settings;
  if (now != was) {
    // Pairs each original settings object with its patched copy, so states that shared one object
    // still share one afterwards.
    std::vector<std::pair<std::shared_ptr<const ParameterSettings>, std::shared_ptr<const ParameterSettings>>> done;
    for (State& state : states_) {
      auto it = std::find_if(done.begin(), done.end(), [&](const auto& d) { return d.first == state.settings; });
      if (it == done.end()) {
        ParameterSettings patched = *state.settings;
        for (std::size_t g = 0; g < kGroupCount; ++g)
          for (std::size_t i = 0; i < kSlotsPerGroup; ++i)
            if (now[g][i] != was[g][i]) patched[g][i] = now[g][i];
        done.emplace_back(state.settings, std::make_shared<const ParameterSettings>(patched));
        it = std::prev(done.end());
      }
      state.settings = it->second;
    }
    saved_ = -1;  // the file holds the old values
  }
  bool changed = false;
  State& current = states_[static_cast<std::size_t>(cursor_)];
  // The current state's settings now match the project, so any change found here lies in the other
  // parts; it replaces the current state and keeps its step name.
  State next = Capture(project, &current, changed);
  if (!changed) return;
  next.step = current.step;
  current = std::move(next);
  // The saved state's content no longer matches the file.
  if (saved_ == cursor_) saved_ = -1;
}

bool UndoHistory::Matches(const ProjectData& project) const {
  if (states_.empty()) return false;
  bool changed = false;
  // Copies made for parts that differ are thrown away; only the changed flag is used.
  Capture(project, &states_[static_cast<std::size_t>(cursor_)], changed);
  return !changed;
}

EditStep UndoHistory::UndoStep() const {
  // A state holds the step that led to it, so Undo is named by the state at the cursor and Redo by
  // the one after it.
  return CanUndo() ? states_[static_cast<std::size_t>(cursor_)].step : EditStep{};
}

EditStep UndoHistory::RedoStep() const {
  return CanRedo() ? states_[static_cast<std::size_t>(cursor_) + 1].step : EditStep{};
}

void UndoHistory::Move(ProjectData& project, int to) {
  cursor_ = to;
  Restore(project, states_[static_cast<std::size_t>(cursor_)]);
  // With saved_ at -1 every move leaves the project marked modified.
  project.ProjectModified = cursor_ != saved_;
}

bool UndoHistory::Undo(ProjectData& project) {
  if (!CanUndo()) return false;
  Move(project, cursor_ - 1);
  return true;
}

bool UndoHistory::Redo(ProjectData& project) {
  if (!CanRedo()) return false;
  Move(project, cursor_ + 1);
  return true;
}

std::size_t UndoHistory::MemoryBytes() const {
  std::vector<const void*> seen;
  // The State objects are counted directly; each shared part is counted once, the first time its
  // address is seen.
  std::size_t bytes = sizeof(*this) + states_.size() * sizeof(State);
  auto once = [&](const void* part) {
    if (std::find(seen.begin(), seen.end(), part) != seen.end()) return false;
    seen.push_back(part);
    return true;
  };
  for (const State& s : states_) {
    bytes += StringBytes(s.step.detail);
    if (once(s.ladder.get())) bytes += sizeof(LadderProgram);
    if (once(s.settings.get())) bytes += sizeof(ParameterSettings);
    if (once(s.stations.get())) {
      bytes += sizeof(*s.stations);
      for (const std::string& t : *s.stations) bytes += StringBytes(t);
    }
    if (once(s.titles.get())) {
      bytes += sizeof(*s.titles);
      for (const std::string& t : *s.titles) bytes += StringBytes(t);
    }
  }
  return bytes;
}

void UndoHistory::NameEdit(const EditStep& step) {
  // A name given outside any scope is ignored; a later name inside the scope replaces an earlier
  // one.
  if (open_ > 0) pending_ = step;
}

bool UndoHistory::EndEdit(const ProjectData& project, const EditStep& fallback) {
  // An End with no open scope records nothing.
  if (open_ == 0) return false;
  // Only the outermost End records, so nested actions become part of one step.
  if (--open_ > 0) return false;
  // A pending text of 0 means the scope was never named. It is cleared before recording so the
  // next scope starts unnamed.
  const EditStep step = pending_.text != 0 ? pending_ : fallback;
  pending_ = {};
  return Record(project, step);
}

}  // namespace fv
