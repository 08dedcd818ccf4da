#pragma once

#include "foundation/Format.h"

#include <QString>
#include <QtGlobal>

#include <span>

class CMessageBoxObserver;

// The program's message box service. Every message to the user goes through these
// front-ends; they format the text, return a remembered answer at once, and otherwise
// hand the box to the registered presenter (foundation/MessageBoxPresenter.h). They return
// the id of the answer as the system's message box does.

// Button sets (the low four bits of the flags).
constexpr quint32 MB_OK = 0x0;
constexpr quint32 MB_OKCANCEL = 0x1;
constexpr quint32 MB_ABORTRETRYIGNORE = 0x2;
constexpr quint32 MB_YESNOCANCEL = 0x3;
constexpr quint32 MB_YESNO = 0x4;
constexpr quint32 MB_RETRYCANCEL = 0x5;
constexpr quint32 MB_TYPEMASK = 0xF;
// Icons (bits 4 to 7).
constexpr quint32 MB_ICONHAND = 0x10;
constexpr quint32 MB_ICONQUESTION = 0x20;
constexpr quint32 MB_ICONEXCLAMATION = 0x30;
constexpr quint32 MB_ICONASTERISK = 0x40;
constexpr quint32 MB_ICONERROR = MB_ICONHAND;
constexpr quint32 MB_ICONSTOP = MB_ICONHAND;
constexpr quint32 MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr quint32 MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr quint32 MB_ICONMASK = 0xF0;
// Default-button bits: accepted, not used (the default follows from the button set).
constexpr quint32 MB_DEFBUTTON1 = 0x000;
constexpr quint32 MB_DEFBUTTON2 = 0x100;
constexpr quint32 MB_DEFBUTTON3 = 0x200;
constexpr quint32 MB_DEFBUTTON4 = 0x300;
// Modality and window.
constexpr quint32 MB_APPLMODAL = 0x0000;
constexpr quint32 MB_SYSTEMMODAL = 0x1000;
constexpr quint32 MB_TASKMODAL = 0x2000;
constexpr quint32 MB_HELP = 0x4000;
constexpr quint32 MB_SETFOREGROUND = 0x10000;
constexpr quint32 MB_TOPMOST = 0x40000;
constexpr quint32 MB_RIGHT = 0x80000;
constexpr quint32 MB_RTLREADING = 0x100000;
// The program's own bits: the option not to ask again (bits 24 to 27, three captions)
// and whether it starts ticked.
constexpr quint32 MB_DONTASK_MASK = 0x0F000000;
constexpr quint32 MB_DONTASK = 0x01000000;      // captioned with string 24830
constexpr quint32 MB_DONTASK_SHOW = 0x02000000; // captioned with string 24820
constexpr quint32 MB_DONTASK_SLOT = 0x03000000; // captioned by the option caption slot
constexpr quint32 MB_DONTASK_CHECKED = 0x10000000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

// Button captions a caller may replace while its boxes show (and must restore after):
// string ids, indexed by EMessageBoxButtonSlot; -1 means no string.
enum EMessageBoxButtonSlot { MessageBoxSlotRetry, MessageBoxSlotOk, MessageBoxSlotOption, MessageBoxSlotIgnore };
extern int g_arrMessageBoxButtonStrings[4];

// Automation, set by the MCP layer for the duration of a recorded tool call.
// Mode 0 off; 1 close after the delay with the cancel-like answer; 2 with the default button.
extern int g_nMessageBoxAutoCloseMode;
// Delay of the automatic close in seconds; 0 or less means none.
extern int g_nMessageBoxAutoCloseSeconds;
// Told about every box that shows; not owned; nullptr for none.
extern CMessageBoxObserver* g_pMessageBoxObserver;

// Formatted texts are cut to the size of the original fixed buffer (102400 characters
// including its terminator).
constexpr qsizetype kMessageBoxTextMax = 102399;

qint64 ShowMessageBox(int nMessageId, const QString& strText, const QString& strLinkCaption,
                      const QString& strLinkTarget, quint32 nFlags);
qint64 MessageBoxFromIdV(int nStringId, int nLinkCaptionId, int nLinkTargetId, quint32 nFlags,
                         std::span<const CFormatArg> args);
qint64 MessageBoxFromFormatV(const QString& strFormat, const QString& strLinkCaption, const QString& strLinkTarget,
                             quint32 nFlags, std::span<const CFormatArg> args);

// The message of string nStringId, formatted with the arguments; remembered per string id.
template <typename... Args> qint64 VelmMessageBoxId(int nStringId, quint32 nFlags, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return MessageBoxFromIdV(nStringId, 0, 0, nFlags, {});
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return MessageBoxFromIdV(nStringId, 0, 0, nFlags, argArray);
    }
}

// The same with a link under the message, its caption and target loaded by string id.
template <typename... Args>
qint64 VelmMessageBoxLink(int nStringId, int nLinkCaptionId, int nLinkTargetId, quint32 nFlags, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return MessageBoxFromIdV(nStringId, nLinkCaptionId, nLinkTargetId, nFlags, {});
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return MessageBoxFromIdV(nStringId, nLinkCaptionId, nLinkTargetId, nFlags, argArray);
    }
}

// A message given as text. With arguments the text is the caller's own format and is
// formatted type-safely; without arguments it is shown as it stands, so a text that came
// from elsewhere (a file, a server, an error list) is never read as a format.
template <typename... Args> qint64 VelmMessageBox(const QString& strFormat, quint32 nFlags, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return ShowMessageBox(0, strFormat.left(kMessageBoxTextMax), QString(), QString(), nFlags);
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return MessageBoxFromFormatV(strFormat, QString(), QString(), nFlags, argArray);
    }
}

// A plain text, never formatted.
qint64 VelmMessageBoxText(const QString& strText, quint32 nFlags);

// A message given as text with a link under it; formatting as VelmMessageBox.
template <typename... Args>
qint64 VelmMessageBoxLinkText(const QString& strFormat, const QString& strLinkCaption, const QString& strLinkTarget,
                              quint32 nFlags, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return ShowMessageBox(0, strFormat.left(kMessageBoxTextMax), strLinkCaption, strLinkTarget, nFlags);
    } else {
        const CFormatArg argArray[] = {CFormatArg(args)...};
        return MessageBoxFromFormatV(strFormat, strLinkCaption, strLinkTarget, nFlags, argArray);
    }
}

// Cuts a long text for display, in place, and returns it: more than 25 lines become the
// first 25, each with its line feed, and "...\n"; then more than 92160 characters become
// the first 92160 and "...".
QString LimitMessageText(QString& strText);
