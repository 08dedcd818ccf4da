#include "platform/ui/CmdTarget.h"

#include "platform/ui/CmdUI.h"

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() = default;

bool CCmdTarget::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->nCode != nCode || nId < it->nFirst || nId > it->nLast)
            continue;
        if (bProbe)
            return true;
        if (it->handler(nId, pExtra))
            return true;
    }
    return false;
}

void CCmdTarget::Add(int nCode, unsigned nFirst, unsigned nLast, std::function<bool(unsigned, void*)> handler)
{
    if (handler && nFirst <= nLast)
        m_entries.push_back({nCode, nFirst, nLast, std::move(handler)});
}

void CCmdTarget::OnCommand(unsigned nId, std::function<void()> handler)
{
    Add(CN_COMMAND, nId, nId, [handler = std::move(handler)](unsigned, void*) {
        handler();
        return true;
    });
}

void CCmdTarget::OnCommandEx(unsigned nId, std::function<bool(unsigned)> handler)
{
    Add(CN_COMMAND, nId, nId, [handler = std::move(handler)](unsigned nCmd, void*) { return handler(nCmd); });
}

void CCmdTarget::OnCommandRange(unsigned nFirst, unsigned nLast, std::function<void(unsigned)> handler)
{
    Add(CN_COMMAND, nFirst, nLast, [handler = std::move(handler)](unsigned nCmd, void*) {
        handler(nCmd);
        return true;
    });
}

void CCmdTarget::OnUpdateCommand(unsigned nId, std::function<void(CCmdUI*)> handler)
{
    OnUpdateCommandRange(nId, nId, std::move(handler));
}

void CCmdTarget::OnUpdateCommandRange(unsigned nFirst, unsigned nLast, std::function<void(CCmdUI*)> handler)
{
    Add(CN_UPDATE_COMMAND_UI, nFirst, nLast, [handler = std::move(handler)](unsigned, void* pExtra) {
        // An update request without its CCmdUI has nothing to fill.
        if (!pExtra)
            return false;
        handler(static_cast<CCmdUI*>(pExtra));
        return true;
    });
}

void CCmdTarget::OnControl(int nCode, unsigned nId, std::function<void()> handler)
{
    Add(nCode, nId, nId, [handler = std::move(handler)](unsigned, void*) {
        handler();
        return true;
    });
}

void CCmdTarget::OnControlRange(int nCode, unsigned nFirst, unsigned nLast, std::function<void(unsigned)> handler)
{
    Add(nCode, nFirst, nLast, [handler = std::move(handler)](unsigned nCmd, void*) {
        handler(nCmd);
        return true;
    });
}

void CCmdTarget::OnNotify(int nCode, unsigned nId, std::function<void(const NMHDR*, qintptr*)> handler)
{
    Add(CN_NOTIFY_BASE + nCode, nId, nId, [handler = std::move(handler)](unsigned, void* pExtra) {
        const auto* pArgs = static_cast<const SNotifyArgs*>(pExtra);
        qintptr lIgnored = 0;
        handler(pArgs ? pArgs->pHeader : nullptr, pArgs && pArgs->pResult ? pArgs->pResult : &lIgnored);
        return true;
    });
}
