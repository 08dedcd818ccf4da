#pragma once

// The document's first view as the document reaches it: private view messages by their
// numbers and the freeze of the view window during a command bracket. The main view
// implements it and attaches itself to the document (CKalmoroDoc::SetFirstView); tests use
// a recording implementation. Without a view every message is dropped.
#include <QtGlobal>

class CDocumentView
{
public:
    // Message numbers the document sends or posts to its view.
    static constexpr int nMsgChangeControl = 1025;     // OnChangeControl, posted, WPARAM view type
    static constexpr int nMsgDialogInfo = 1039;        // OnDialogInfo
    static constexpr int nMsgDialogPlan = 1040;        // OnDialogPlan, WPARAM baseline copy, LPARAM main pack
    static constexpr int nMsgEditShape = 1046;         // OnEditShape, WPARAM the shape id
    static constexpr int nMsgEditPack = 1047;          // OnEditPack, WPARAM the pack
    static constexpr int nMsgEditTask = 1050;          // OnEditTask, WPARAM the task
    static constexpr int nMsgMoveInPack = 1057;        // OnMoveInPack, WPARAM the target pack
    static constexpr int nMsgNewConnect = 1063;        // OnNewConnect, posted
    static constexpr int nMsgNewShape = 1066;          // OnNewShape: inserts a shape of kind m_typeNewShape
    static constexpr int nMsgReloadCtrl = 1068;        // OnReloadCtrl
    static constexpr int nMsgResetSelectShape = 1070;  // OnResetSelectShape
    static constexpr int nMsgSuperDialogShow = 1080;   // OnSuperDialogShow
    static constexpr int nMsgSuperDialogPackOk = 1084; // OnSuperDialogPackOk
    static constexpr int nMsgSuperDialogSerialOk = 1085;
    static constexpr int nMsgSuperDialogTaskOk = 1086;
    static constexpr int nMsgUpdateCtrl = 1088;        // OnUpdateCtrl
    static constexpr int nMsgViewWindow1108 = 1108;    // passed on to the view window
    static constexpr int nMsgWarning = 1109;           // OnWarning, posted, WPARAM the code 0-3
    static constexpr int nMsgViewWindow1111 = 1111;    // passed on to the view window
    static constexpr int nMsgShowTime = 1117;          // OnShowTime, WPARAM the status date
    static constexpr int nMsgSuperDialogUseTasksOk = 1123;
    static constexpr int nMsgReloadModelCtrl = 1134;   // OnReloadModelCtrl

    virtual ~CDocumentView() = default;

    // Sends the message synchronously; with bPurge every queued copy of the same message for
    // the view window is removed first, so the refresh runs exactly once and here.
    virtual void SendMessage(int nMessage, quint64 wParam, bool bPurge) = 0;
    // Queues the message; an element it concerns is named by id (ElementParams), never by address.
    virtual void PostMessage(int nMessage, quint64 wParam, quint64 lParam = 0) = 0;
    // Sends a message that carries a second parameter (LPARAM) as well, without purging.
    virtual void SendMessageParams(int nMessage, quint64 wParam, quint64 lParam) = 0;
    // Sends a message synchronously and gives the view's answer (0 where nothing answers).
    virtual qint64 QueryMessage(int nMessage, quint64 wParam, quint64 lParam)
    {
        SendMessageParams(nMessage, wParam, lParam);
        return 0;
    }
    // Locks the view window against redrawing, hides and disables it (in this order), and the
    // reverse: shows, unlocks and enables it.
    virtual void Freeze() = 0;
    virtual void Thaw() = 0;
    // Lets the framework's message pump process one pending message.
    virtual void PumpOneMessage() = 0;
    // Gives the keyboard focus to the view.
    virtual void SetFocus() = 0;
    // Runs one of the document's own commands (their handlers reach the windows, so the view
    // keeps them for the document); with bHandlerQuery it only says whether the command is
    // the document's. False where the view keeps no such command.
    virtual bool RunDocumentCommand(unsigned nId, bool bHandlerQuery)
    {
        Q_UNUSED(nId);
        Q_UNUSED(bHandlerQuery);
        return false;
    }
};
