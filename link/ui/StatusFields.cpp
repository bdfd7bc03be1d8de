/*
 * Free functions that fill the online fields of the frame's status bar. Each turns one value into
 * text from the platform text table and sets one field. ShowUnlinked resets the link, version and
 * edit-mode fields together, plus the ladder field unless a simulation runs. No state is kept
 * here; the frame holds what was last shown.
 */
#include "link/ui/StatusFields.h"

#include "app/platform/Latin1.h"
#include "app/platform/Texts.h"
#include "app/ui/MyFrame.h"
#include "link/LinkUi.h"
#include "link/VersionText.h"
#include "project/ModelCatalogue.h"
#include "project/RunState.h"

namespace fv::link::ui {
namespace {

constexpr int kLinkingText = 1045;
constexpr int kNoStationText = 1039;
constexpr int kModelText = 1025;
constexpr int kOfflineEditText = 1048;
constexpr int kOnlineEditText = 1049;

}  // namespace

void ShowLinkField(MyFrame* frame, int station) {
  // The station is zero-padded to three digits after three spaces, so station 7 gives the linking
  // text followed by "   007".
  frame->SetStatusText(MyFrame::StatusLink,
                       QString::asprintf("%s   %03d", platform::TextBytes(kLinkingText, 20).c_str(), station));
}

void ShowVersion(MyFrame* frame, int versionNumber) {
  frame->SetStatusText(MyFrame::StatusVersion, platform::Latin1(VersionText(versionNumber)));
}

void ShowModel(MyFrame* frame, int horsepowerCode) {
  // The model text comes from the horsepower code, with text 1025 passed as its frame.
  frame->SetStatusText(MyFrame::StatusModel,
                       platform::Latin1(ModelStatusText(horsepowerCode, platform::TextBytes(kModelText, 80))));
}

void ShowLadderStatus(MyFrame* frame, bool running) {
  frame->SetStatusText(MyFrame::StatusLadder, platform::Text(running ? LadderRunText : LadderStopText));
}

void ShowEditMode(MyFrame* frame, bool onlineEdit) {
  frame->SetStatusText(MyFrame::StatusEditMode, platform::Text(onlineEdit ? kOnlineEditText : kOfflineEditText));
}

void ShowUnlinked(MyFrame* frame, const RunState& run) {
  // While a simulation is active the ladder field is left as it is.
  if (!run.SimulationActive) ShowLadderStatus(frame, false);
  frame->SetStatusText(MyFrame::StatusLink, platform::Text(kNoStationText));
  frame->SetStatusText(MyFrame::StatusVersion, platform::Latin1(kNoLinkVersionText));
  // The edit-mode field follows run.OnlineEdit rather than always showing offline edit.
  ShowEditMode(frame, run.OnlineEdit);
}

}  // namespace fv::link::ui
