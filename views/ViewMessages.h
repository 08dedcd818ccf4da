#pragma once

// Messages and scroll codes of the view windows and their panes. Scroll messages carry the
// code in the low word of wParam and the thumb position in the high word; lParam names the
// scroll bar (0 for the window's own request).
#include "BaseCalss/document/CommandKinds.h"
#include "platform/ui/WindowMessage.h"

constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_NONE = 0xFF;

// Private messages of the view windows (WM_USER + n).
constexpr unsigned WM_VIEW_MOVESPLITTER = 1031;       // splitter or main view -> window: distance, index
constexpr unsigned WM_VIEW_DIALOGINFO = 1039;         // pane -> main view: OnDialogInfo
constexpr unsigned WM_VIEW_EDITPACK = 1047;           // pane -> main view: OnEditPack, the pack (posted: its id)
constexpr unsigned WM_VIEW_EDITTASK = 1050;           // pane -> main view: OnEditTask, the task (posted: its id)
constexpr unsigned WM_VIEW_MOVECONTROLTIME = 1054;    // timescale -> main view: the new status date
constexpr unsigned WM_VIEW_MOVEFINISHTIME = 1056;     // timescale -> main view: the new project finish
constexpr unsigned WM_VIEW_SUPERDIALOGSHOW = 1080;    // pane -> main view: OnSuperDialogShow
constexpr unsigned WM_VIEW_UPDATECTRL = 1088;         // pane -> main view: OnUpdateCtrl
constexpr unsigned WM_VIEW_RESYNC = 1090;             // window -> itself after a large scroll
constexpr unsigned WM_VIEW_MOVEPERIODTIME = 1098;     // timescale -> main view: period start, finish
constexpr unsigned WM_VIEW_UPDATESCROLLRANGE = 1108;  // main view -> window
constexpr unsigned WM_VIEW_SYNCROWS = 1111;           // pane -> window: resynchronise the vertical scroll
constexpr unsigned WM_VIEW_SHOWTIME = 1117;           // pane -> main view: OnShowTime, the time
constexpr unsigned WM_VIEW_CHANGEHEIGHTBOTTOM = 1126; // window -> main view: lower-pane height
constexpr unsigned WM_VIEW_CHANGEWIDTHLEFT = 1127;    // window -> main view: list width
constexpr unsigned WM_VIEW_SHOWROW = 1137;            // pane -> window: show the row (0x7FFF the sum row)
constexpr unsigned WM_VIEW_SPLITTERSTART = 1139;      // splitter -> window: 0, index
constexpr unsigned WM_VIEW_SPLITTEREND = 1140;        // splitter -> window: 0, index

// The list panes and the Gantt window (WM_USER + n).
constexpr unsigned WM_VIEW_DELETESERIAL = 1037;        // list -> main view: OnDeleteSerial, the link
constexpr unsigned WM_VIEW_DIALOGPLAN = 1040;          // list -> main view: baseline shape, current shape
constexpr unsigned WM_VIEW_NEWCONNECT = 1063;          // list -> main view: predecessor id, successor id
constexpr unsigned WM_VIEW_NEWSHAPE = 1066;            // list -> main view: create from the new-item row
constexpr unsigned WM_VIEW_RELOADCTRL = 1068;          // list -> main view: OnReloadCtrl
constexpr unsigned WM_VIEW_DRAWSELECTION = 1069;       // pane -> window: draw the selection
constexpr unsigned WM_VIEW_INVALIDATESELECTION = 1070; // pane -> window: drop the selection
constexpr unsigned WM_VIEW_DEBUGITEM = 1074;           // main view -> window: select row wParam
constexpr unsigned WM_VIEW_SUPERDIALOGPACKOK = 1084;   // list -> main view
constexpr unsigned WM_VIEW_SUPERDIALOGTASKOK = 1086;   // list -> main view
constexpr unsigned WM_VIEW_SHOWSHAPE = 1089;           // pane -> window: show the selection in the list
constexpr unsigned WM_VIEW_OPENPACK = 1100;            // list -> main view (posted): the pack's id
constexpr unsigned WM_VIEW_CLOSEPACK = 1101;           // list -> main view (posted): the pack's id
constexpr unsigned WM_VIEW_MODIFIED = 1110;            // pane -> main view: OnModified
constexpr unsigned WM_VIEW_DEBUGMOUSE = 1124;          // main view -> window: synthetic chart click
constexpr unsigned WM_VIEW_SELECTITEM = 1149;          // main view -> window: navigation key wParam
constexpr unsigned WM_VIEW_EDITGRID = 1154;            // main view -> window: edit the current row
constexpr unsigned WM_VIEW_ENDEDITREQUEST = 1224;      // cell editor -> pane: end the edit

// lParam of WM_VIEW_EDITPACK naming the project itself (wParam 0): the root an undo may have
// replaced, which its id (0) cannot name.
constexpr qintptr VIEW_EDITPACK_PROJECT = 1;

// The command kind of the bracket around a splitter drag.
constexpr int nCommandKindSplitter = CCommandKinds::nKindSplitter;
