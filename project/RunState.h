// Run-time state of the program: modes, open tool windows, layout values (the line, stations and
// drive identity belong to the link session; StationLinked mirrors its linked state for the
// Qt-free command enabling and pages, set only by the link procedures). Never
// stored in project files. One instance per process, passed by reference; the initialisers
// below are the start values of a program run, set nowhere else.
#pragma once

#include <array>
#include <cstdint>

namespace fv {

inline constexpr int kMaxStations = 254;

struct RunState {
    bool DocumentOpen = false;
    bool DocumentWindowCreated = false;
    void* ActiveDocumentWindow = nullptr;  // opaque, owned by the GUI
    void* PreviewWindow = nullptr;         // opaque, owned by the GUI
    bool PreviewMode = false;

    bool StationLinked = false;
    bool MonitorMode = false;
    bool LadderLive = false;
    bool SimulationActive = false;
    bool LadderRunning = false;
    bool OnlineEdit = false;
    bool UiBusy = false;
    bool MonitorErrorPending = false;

    bool FindDialogOpen = false;
    bool ReplaceDialogOpen = false;
    bool InputToolOpen = false;
    bool AnalogToolOpen = false;
    bool StatusToolOpen = false;
    bool EncoderToolOpen = false;

    // The function block the ladder page's block box describes (document block code 1 T, 2 C,
    // 3 F, 4 G, 5 H; 0 for none) and the one whose presets the coil dialog changed while
    // monitoring; the monitor poll and the online block write read them.
    int InfoBlockKind = 0;
    int InfoBlockNumber = 0;
    int ChangedBlockKind = 0;
    int ChangedBlockNumber = 0;
    // A value confirmed on the parameter page with online editing on (code g*100+nn), for the
    // client's online parameter write; the project's setting changes only once the drive took it.
    int OnlineWriteCode = 0;
    std::int32_t OnlineWriteValue = 0;

    bool ShowIoStatus = true;
    bool ShowCapacity = true;

    bool CtrlDown = false;
    int LastKeyCode = 0;

    bool HighDpi = false;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int LadderRowsVisible = 0;
    int ParameterRowsVisible = 0;
    int ToolAnchorX1 = 0;
    int ToolAnchorX2 = 0;
    int ToolAnchorY = 0;
};

} // namespace fv
