// Command ids of the menu bar (menu 1000), the toolbars and the recent-file items; the menu
// resource, the toolbar buttons and the client's command table all use these numbers.
#pragma once

#include <array>

namespace fv::app {

enum CommandId : int {
  // File
  CmNew = 101,
  CmOpen = 102,
  CmSave = 103,
  CmSaveAs = 104,
  CmPrintTitle = 105,
  CmPrintPreview = 106,
  CmPrint = 107,
  CmExit = 108,
  CmCompareMenu = 109,  // popup "Co&mpare"
  CmCompareInverterDefault = 110,
  CmCompareFileFile = 111,
  CmCompareFilesDefault = 112,
  CmRecentFile1 = 890,
  CmRecentFile2 = 891,
  CmRecentFile3 = 892,
  CmRecentFile4 = 893,
  CmRecentSeparator = 894,  // id of the separator between the recent items and Exit

  // Edit
  CmStationTitle = 201,
  CmClearProgram = 202,
  CmSymbol = 205,
  CmClearComments = 206,
  CmUndo = 207,
  CmRedo = 208,

  // Operation
  CmMonitor = 301,
  CmLadderSimulator = 302,
  CmLadderRun = 303,
  CmLadderStop = 304,
  CmRead = 305,
  CmWrite = 306,
  CmLadderClear = 307,
  CmLink = 308,
  CmLadderQuit = 309,
  CmPasswordMenu = 310,  // popup "&Password"
  CmPasswordSet = 311,
  CmPasswordClear = 312,

  // View
  CmIoStatus = 401,
  CmInverterStatus = 402,
  CmCapacity = 403,
  CmFind = 404,
  CmReplace = 405,
  CmLadderToolbar = 406,
  CmInputStatusTool = 407,
  CmAnalogTool = 408,
  CmEncoderTool = 409,

  // Ladder toolbar: tool n is CmTool1 + n - 1
  CmTool1 = 502,
  CmTool14 = 515,

  // Help
  CmHelp = 901,
  CmAbout = 902,
};

// The ladder page's Mark popup (menu 2000); its commands belong to the page, not the client.
inline constexpr int kMenuMark = 2000;
enum MarkCommandId : int {
  CmMarkStart = 20001,
  CmMarkEnd = 20002,
  CmMarkCut = 20003,
  CmMarkCopy = 20004,
  CmMarkPaste = 20005,
};

// Ladder tools by number (tool n is command CmTool1 + n - 1): 1..9 the contact and coil kinds,
// then these.
enum LadderToolId : int {
  ToolWire = 10,
  ToolLink = 11,
  ToolDelete = 12,
  ToolInsertLine = 13,
  ToolComment = 14,
};

constexpr int kRecentFileCount = 4;
constexpr int kToolCount = 14;

constexpr int RecentFileCommand(int entry) { return CmRecentFile1 + entry - 1; }  // entry 1..4
constexpr int ToolCommand(int tool) { return CmTool1 + tool - 1; }                 // tool 1..14
constexpr bool IsToolCommand(int id) { return id >= CmTool1 && id <= CmTool14; }
constexpr bool IsRecentFileCommand(int id) { return id >= CmRecentFile1 && id <= CmRecentFile4; }

// Every command the client routes, the two popups included, in menu order.
inline constexpr std::array<int, 59> kAllCommands = {
    CmNew, CmOpen, CmCompareMenu, CmCompareInverterDefault, CmCompareFileFile,
    CmCompareFilesDefault, CmSave, CmSaveAs, CmPrintTitle, CmPrintPreview, CmPrint, CmExit,
    CmRecentFile1, CmRecentFile2, CmRecentFile3, CmRecentFile4,
    CmLink, CmRead, CmWrite, CmLadderClear, CmMonitor, CmLadderSimulator, CmLadderRun,
    CmLadderStop, CmLadderQuit, CmPasswordMenu, CmPasswordSet, CmPasswordClear,
    CmUndo, CmRedo, CmStationTitle, CmClearProgram, CmClearComments, CmFind, CmReplace, CmSymbol,
    CmIoStatus, CmInverterStatus, CmCapacity, CmInputStatusTool, CmAnalogTool, CmEncoderTool,
    CmLadderToolbar,
    502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515,
    CmHelp, CmAbout,
};

}  // namespace fv::app
