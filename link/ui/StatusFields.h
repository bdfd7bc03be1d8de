// The status bar fields the online commands fill: link, version, model, ladder status and edit
// mode. One place for the link commands and the monitor command.
#pragma once

class MyFrame;

namespace fv {
struct RunState;
}

namespace fv::link::ui {

// "Linking   007".
void ShowLinkField(MyFrame* frame, int station);
void ShowVersion(MyFrame* frame, int versionNumber);
void ShowModel(MyFrame* frame, int horsepowerCode);
void ShowLadderStatus(MyFrame* frame, bool running);
void ShowEditMode(MyFrame* frame, bool onlineEdit);
// After the line closed: no station, no version, offline edit; the ladder status stops unless
// the simulator runs.
void ShowUnlinked(MyFrame* frame, const RunState& run);

}  // namespace fv::link::ui
