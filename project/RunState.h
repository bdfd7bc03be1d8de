// Run-time state of the program: modes, link values, open tool windows, layout values. Never
// stored in project files. One instance per process, passed by reference; the initialisers
// below are the start values of a program run, set nowhere else.
#pragma once

#include <array>
#include <cstdint>

#include "link/SerialLine.h"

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

    // Link values: the station addressed by every request, the chosen stations (0 = did not
    // answer), the serial line settings and what the linked drive reported.
    std::uint8_t CurrentStation = 1;
    std::array<std::uint8_t, kMaxStations> StationList{1};
    int StationCount = 1;
    // The line values are the codes of link::LineSettings, with its defaults.
    int LinePort = link::LineSettings{}.port;  // COM1..COM8
    int LineBaud = link::LineSettings{}.baud;
    int LineDataBits = link::LineSettings{}.dataBits;
    int LineParity = static_cast<int>(link::LineSettings{}.parity);  // 0 none, 1 odd, 2 even
    int LineStopBits = link::LineSettings{}.stopBits;                // 0 one, 2 two
    int DriveVersion = 230;
    int DriveHorsepowerCode = 1205;
};

} // namespace fv
