// Input Status Tool: pressing a button writes the element image and marks the element as
// changed by hand; the tick shows what the scan (or the drive) made of it.
#include "simulator/ui/SimInDialog.h"

#include "app/platform/Texts.h"
#include "simulator/ui/ToolWindow.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

// The two button ids of one element: on sets its image bit to 1, off to 0.
struct PairIds {
  int on;
  int off;
};

// Button ids of the pairs by element number (index 0 unused).
constexpr std::array<PairIds, 8> kInputPairs = {{
    {0, 0}, {101, 119}, {102, 120}, {103, 121}, {104, 122}, {105, 142}, {106, 143}, {108, 109},
}};
// Index n holds relay Mn's pair, for relays M1..MF, that is 1..15. Index 0 only pads the table so
// element numbers index it directly.
constexpr std::array<PairIds, 16> kRelayPairs = {{
    {0, 0},     {125, 164}, {126, 165}, {127, 166}, {128, 167}, {129, 168}, {130, 169}, {131, 176},
    {132, 177}, {133, 178}, {134, 179}, {135, 180}, {136, 181}, {139, 185}, {140, 186}, {141, 187},
}};

constexpr int kInputs = 7;
constexpr int kRelays = 15;

// Returns nullptr for any other kind or for a number out of range, so OnButton and OffButton give
// nullptr, and ShowPair and the enabling loop do nothing, for such elements.
const PairIds* PairOf(fv::ElementKind kind, int number) {
  if (kind == fv::ElementKind::I && number >= 1 && number <= kInputs)
    return &kInputPairs[static_cast<size_t>(number)];
  if (kind == fv::ElementKind::M && number >= 1 && number <= kRelays)
    return &kRelayPairs[static_cast<size_t>(number)];
  return nullptr;
}

}  // namespace

SimInDialog* SimInDialog::Create(QWidget* parent, const fv::RunState& run, fv::ElementImage& image,
                                 fv::InputToolLink& link, bool& openFlag) {
  if (!platform::HasDialog(36)) return nullptr;
  // The changed marks are cleared only after the window is built and wired, so a new window starts
  // with no element marked as changed by hand. Refresh then shows the current image.
  auto* tool = new SimInDialog(parent, run, image, link, openFlag);
  link.ClearMarks();
  tool->Refresh();
  return tool;
}

SimInDialog::SimInDialog(QWidget* parent, const fv::RunState& run, fv::ElementImage& image,
                         fv::InputToolLink& link, bool& openFlag)
    : LoadedDialog(36, parent), run_(run), image_(image), link_(link) {
  setParent(dialog_);
  simui::MakeToolWindow(dialog_, this, openFlag);
  // A missing button is skipped. Each lambda captures kind and number by value, so every button
  // stays bound to its own element after the loop.
  auto wire = [this](fv::ElementKind kind, int number) {
    if (auto* on = OnButton(kind, number))
      connect(on, &QAbstractButton::clicked, this, [this, kind, number] { Press(kind, number, true); });
    if (auto* off = OffButton(kind, number))
      connect(off, &QAbstractButton::clicked, this, [this, kind, number] { Press(kind, number, false); });
  };
  for (int n = 1; n <= kInputs; ++n) wire(fv::ElementKind::I, n);
  for (int n = 1; n <= kRelays; ++n) wire(fv::ElementKind::M, n);
}

QAbstractButton* SimInDialog::OnButton(fv::ElementKind kind, int number) const {
  const PairIds* ids = PairOf(kind, number);
  return ids ? C<QAbstractButton>(ids->on) : nullptr;
}

QAbstractButton* SimInDialog::OffButton(fv::ElementKind kind, int number) const {
  const PairIds* ids = PairOf(kind, number);
  return ids ? C<QAbstractButton>(ids->off) : nullptr;
}

void SimInDialog::Press(fv::ElementKind kind, int number, bool on) {
  // The image bit is written first, then the element is marked in changedI or changedM at its
  // number. The number is always 1..7 or 1..15 here, because only wired buttons call Press.
  image_.Bit(kind, number) = on ? 1 : 0;
  (kind == fv::ElementKind::I ? link_.changedI : link_.changedM)[static_cast<size_t>(number)] = 1;
  // Both buttons are re-set from the image right after the write, so the pair never shows both on
  // or both off.
  ShowPair(kind, number);
}

void SimInDialog::ShowPair(fv::ElementKind kind, int number) {
  // Only a bit equal to 1 counts as on; any other value shows the off button checked.
  const bool on = image_.Bit(kind, number) == 1;
  // Checkable buttons toggle themselves on a click; the element's state decides instead.
  if (auto* b = OnButton(kind, number)) b->setChecked(on);
  if (auto* b = OffButton(kind, number)) b->setChecked(!on);
}

void SimInDialog::EnableInputPairs() {
  for (int n = 1; n <= kInputs; ++n) {
    // Outside monitor mode every input pair is enabled. In monitor mode a pair is enabled only
    // where plcInput holds a nonzero entry for that input. Relay pairs are never disabled here.
    const bool enabled = !run_.MonitorMode || link_.plcInput[static_cast<size_t>(n)] != 0;
    if (auto* b = OnButton(fv::ElementKind::I, n)) b->setEnabled(enabled);
    if (auto* b = OffButton(fv::ElementKind::I, n)) b->setEnabled(enabled);
  }
}

void SimInDialog::Refresh() {
  // Enabling is set before the pairs are redrawn; ShowPair changes only the checked state.
  EnableInputPairs();
  for (int n = 1; n <= kInputs; ++n) ShowPair(fv::ElementKind::I, n);
  for (int n = 1; n <= kRelays; ++n) ShowPair(fv::ElementKind::M, n);
}
