#pragma once

// Command targets: objects that handle numbered commands, as the menus, buttons, ribbon
// elements and controls send them.
//
//   class CMyView : public CCmdTarget {
//       CMyView() {
//           OnCommand(ID_EDIT_COPY, [this] { Copy(); });
//           OnCommandRange(ID_ZOOM_FIRST, ID_ZOOM_LAST, [this](unsigned nId) { Zoom(nId); });
//           OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); });
//           OnControl(0x464, IDC_LIST, [this] { ListChanged(); });
//       }
//   };
//
// A target's map is searched newest entry first, so a derived class, which registers after
// its base, overrides the base's handler of the same id. `OnCmdMsg` is the routing hook:
// the default looks into the target's own map; an override may first hand the message to
// other targets (a view to its document, a frame to its active view) and falls back to
// CCmdTarget::OnCmdMsg. CCommandRouter walks view -> document -> frame -> application.
//
// The code says what is routed: CN_COMMAND (0) runs a command, CN_UPDATE_COMMAND_UI (-1)
// asks the target to fill the CCmdUI passed as pExtra, any other code is a control
// notification (WM_COMMAND's high word) or, for CN_NOTIFY_BASE + code, a WM_NOTIFY whose
// SNotifyArgs is pExtra. With bProbe set nothing runs: the answer tells whether a handler
// exists (the update pass enables a command that has one).

#include <QtGlobal>

#include <functional>
#include <vector>

class CCmdUI;
class QObject;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// WM_NOTIFY codes are routed as CN_NOTIFY_BASE + code, far from the 16-bit WM_COMMAND codes
// (WM_NOTIFY codes are mostly small negative numbers).
constexpr int CN_NOTIFY_BASE = 0x40000000;

// The header of a WM_NOTIFY notification.
struct NMHDR {
    QObject* hwndFrom = nullptr;
    unsigned idFrom = 0;
    int code = 0;
};

// What a WM_NOTIFY handler gets: the header (usually the first member of a larger record)
// and the result it may set.
struct SNotifyArgs {
    const NMHDR* pHeader = nullptr;
    qintptr* pResult = nullptr;
};

class CCmdTarget
{
public:
    CCmdTarget();
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Routing hook; true when handled (with bProbe: when a handler exists).
    virtual bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe);

    // Conveniences over OnCmdMsg.
    bool ExecuteCommand(unsigned nId) { return OnCmdMsg(nId, CN_COMMAND, nullptr, false); }
    bool HasCommandHandler(unsigned nId) { return OnCmdMsg(nId, CN_COMMAND, nullptr, true); }

protected:
    // A command handler; the extended form returns false to let routing go on.
    void OnCommand(unsigned nId, std::function<void()> handler);
    void OnCommandEx(unsigned nId, std::function<bool(unsigned)> handler);
    // Range handlers get the id; both bounds inclusive.
    void OnCommandRange(unsigned nFirst, unsigned nLast, std::function<void(unsigned)> handler);
    void OnUpdateCommand(unsigned nId, std::function<void(CCmdUI*)> handler);
    void OnUpdateCommandRange(unsigned nFirst, unsigned nLast, std::function<void(CCmdUI*)> handler);
    // A control notification (WM_COMMAND with the code in its high word).
    void OnControl(int nCode, unsigned nId, std::function<void()> handler);
    void OnControlRange(int nCode, unsigned nFirst, unsigned nLast, std::function<void(unsigned)> handler);
    // A WM_NOTIFY notification; the handler may set the result.
    void OnNotify(int nCode, unsigned nId, std::function<void(const NMHDR*, qintptr*)> handler);

private:
    struct SEntry {
        int nCode;
        unsigned nFirst;
        unsigned nLast;
        std::function<bool(unsigned, void*)> handler;
    };
    void Add(int nCode, unsigned nFirst, unsigned nLast, std::function<bool(unsigned, void*)> handler);

    std::vector<SEntry> m_entries;
};
