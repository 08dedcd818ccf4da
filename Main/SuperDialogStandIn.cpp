#include "Main/SuperDialogStandIn.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "views/EditCopy.h"

CSuperDialogStandIn::CSuperDialogStandIn(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("CSuperDialog"));
    setFocusPolicy(Qt::StrongFocus);
}

CSuperDialogStandIn::~CSuperDialogStandIn()
{
    DropCopies();
    if (GetPropertiesPanel() == this)
        SetPropertiesPanel(nullptr);
}

void CSuperDialogStandIn::SetType(int nType, int nTypeSource, int)
{
    m_nType = nType;
    m_nTypeSource = nTypeSource;
    m_nTimeMode = 0;
    DropCopies();
    // An undo or a tool call may have replaced the project since the context was given: an
    // element is taken only while the project still holds it under the id it had.
    const CPack* pRoot = m_context.pDocument ? m_context.pDocument->m_pBase->m_pMainPack : nullptr;
    if (nType == 0 && m_context.pTask) {
        if (!pRoot || pRoot->GetTaskById(m_nElementId) == m_context.pTask || m_nElementId == 0)
            TakeTask(m_context.pTask);
    } else if (nType >= 1 && nType <= 4 && m_context.pPack) {
        const bool bHeld = !pRoot || m_nElementId == 0 || m_context.pPack == pRoot ||
                           pRoot->GetPackById(m_nElementId) == m_context.pPack;
        if (bHeld)
            TakePack(m_context.pPack);
    }
}

void CSuperDialogStandIn::SetContext(const SPropertiesContext& context)
{
    m_context = context;
    // A new context names its elements while they are live.
    m_nElementId = context.pTask ? context.pTask->m_nId : context.pPack ? context.pPack->m_nId : 0;
}

void CSuperDialogStandIn::TakeTask(CTask* pTask)
{
    m_context.pTask = pTask;
    if (!pTask)
        return;
    m_nElementId = pTask->m_nId;
    if (!m_pTaskCopy)
        m_pTaskCopy = new CTask;
    m_pTaskCopy->Copy(*pTask);
}

void CSuperDialogStandIn::TakePack(CPack* pPack)
{
    m_context.pPack = pPack;
    if (!pPack)
        return;
    m_nElementId = pPack->m_nId;
    if (!m_pPackCopy)
        m_pPackCopy = new CPack;
    m_pPackCopy->Copy(pPack);
}

void CSuperDialogStandIn::DropCopies()
{
    SEditCopyDelete()(m_pTaskCopy);
    m_pTaskCopy = nullptr;
    SEditCopyDelete()(m_pPackCopy);
    m_pPackCopy = nullptr;
}

bool CSuperDialogStandIn::IsBarVisible() const
{
    const QWidget* pBar = parentWidget();
    while (pBar && !pBar->inherits("QDockWidget"))
        pBar = pBar->parentWidget();
    return pBar ? pBar->isVisible() : isVisible();
}
