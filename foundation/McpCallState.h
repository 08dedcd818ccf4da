#pragma once

#include <QString>
#include <QStringList>

// Program-wide state around one MCP tool call. The tool executor sets these for the run of
// a handler and puts them back afterwards; the rest of the system reads them to collect
// texts instead of showing boxes. User-interface thread only.

// 1 while a tool handler runs.
extern int g_bMcpCallRunning;
// 1 while message-box recording is on for the running call: boxes may then show, seen and
// answered by the recording observer.
extern int g_bMcpDialogRecording;
// 1 while boxes of file and edit operations are to be skipped (the executor saves and
// restores the earlier value, since other callers set it too).
extern int g_bSuppressMessageBoxes;
// The texts with which the command bracket explains a refusal or a roll-back during a
// call, lines joined by a line break.
extern QString g_strCommandMessages;
// The texts of the boxes the running call answered without showing them (recording off),
// in the order they came; the executor empties the list when a call starts.
extern QStringList g_strlstMcpUnshownBoxes;
