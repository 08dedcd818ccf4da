// The insertion commands: the context menu's inserts and links set a mode for one request
// and restore it once the view has handled the request (it is sent, not posted, so the mode
// in force is never left changed); the ribbon's link-drawing modes stay in force for the
// mouse and the connect pass; the ribbon's inserts run the document's insertion commands.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"

namespace
{
void TraceEntry(const char16_t* pszName)
{
    theLogger.Log(4000, u"< %s", pszName);
}

void TraceExit(const char16_t* pszName)
{
    theLogger.Log(5000, u" >%s", pszName);
}

void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

// The application pool comes from the integration server.
bool IsServerPool()
{
    return g_reference.IsDB();
}

struct SModeCommand {
    unsigned nId;
    int nMode;
    const char16_t* pszName;
    const char16_t* pszUpdateName = nullptr;
};
} // namespace

void CKalmoroViewCommands::MapInsertCommands()
{
    static constexpr SModeCommand contextShapes[] = {
        {nIdContextNewTask, nNewShapeTask, u"CKalmoroDoc::OnContextNewTask"},
        {nIdContextNewPack, nNewShapePack, u"CKalmoroDoc::OnContextNewPack"},
        {nIdContextFileTask, nNewShapeFileTask, u"CKalmoroDoc::OnContextFileTask"},
        {nIdContextFilePack, nNewShapeFilePack, u"CKalmoroDoc::OnContextFilePack"},
        {nIdContextDBTask, nNewShapeDBTask, u"CKalmoroDoc::OnContextDBTask"},
        {nIdContextDBPack, nNewShapeDBPack, u"CKalmoroDoc::OnContextDBPack"},
    };
    for (const SModeCommand& entry : contextShapes)
        OnCommand(entry.nId, [this, entry] { OnContextNewShape(entry.pszName, entry.nMode); });
    static constexpr SModeCommand contextSerials[] = {
        {nIdContextNewSerial0, 0, u"CKalmoroDoc::OnContextNewSerial0"},
        {nIdContextNewSerial1, 1, u"CKalmoroDoc::OnContextNewSerial1"},
        {nIdContextNewSerial2, 2, u"CKalmoroDoc::OnContextNewSerial2"},
        {nIdContextNewSerial3, 3, u"CKalmoroDoc::OnContextNewSerial3"},
        {nIdContextNewSerial4, 4, u"CKalmoroDoc::OnContextNewSerial4"},
        {nIdContextNewIncompatibl, nNewSerialIncompatibl, u"CKalmoroDoc::OnContextNewIncompatibl"},
    };
    for (const SModeCommand& entry : contextSerials)
        OnCommand(entry.nId, [this, entry] { OnContextNewSerial(entry.pszName, entry.nMode); });
    static constexpr SModeCommand startSerials[] = {
        {nIdStartSerial0, 0, u"CKalmoroDoc::OnStartSerial0", u"CKalmoroDoc::OnUpdateStartSerial0"},
        {nIdStartSerial0 + 1, 1, u"CKalmoroDoc::OnStartSerial1", u"CKalmoroDoc::OnUpdateStartSerial1"},
        {nIdStartSerial0 + 2, 2, u"CKalmoroDoc::OnStartSerial2", u"CKalmoroDoc::OnUpdateStartSerial2"},
        {nIdStartSerial0 + 3, 3, u"CKalmoroDoc::OnStartSerial3", u"CKalmoroDoc::OnUpdateStartSerial3"},
        {nIdStartSerial0 + 4, 4, u"CKalmoroDoc::OnStartSerial4", u"CKalmoroDoc::OnUpdateStartSerial4"},
        {nIdStartIncompatibl, nNewSerialIncompatibl, u"CKalmoroDoc::OnStartIncompatibl",
         u"CKalmoroDoc::OnUpdateStartIncompatibl"},
    };
    for (const SModeCommand& entry : startSerials) {
        OnCommand(entry.nId, [this, entry] { OnStartSerial(entry.pszName, entry.nMode); });
        OnUpdateCommand(entry.nId, [this, entry](CCmdUI* pCmdUI) {
            TraceUpdate(entry.pszUpdateName);
            pCmdUI->Enable(true);
            pCmdUI->SetCheck(Base()->m_typeNewSerial == entry.nMode ? 1 : 0);
        });
    }

    // The ribbon's inserts: the document's insertion commands.
    OnCommand(nIdStartNewTask, [this] { m_pDocument->OnStartNewTask(); });
    OnCommand(nIdStartNewPack, [this] { m_pDocument->OnStartNewPack(); });
    OnCommand(nIdStartNewConnects, [this] { m_pDocument->OnStartNewConnect(); });
    OnCommand(nIdStartFileTask, [this] { m_pDocument->OnStartFileTask(); });
    OnCommand(nIdStartDBTask, [this] { m_pDocument->OnStartDBTask(); });
    OnCommand(nIdStartFilePack, [this] { m_pDocument->OnStartFilePack(); });
    OnCommand(nIdStartDBPack, [this] { m_pDocument->OnStartDBPack(); });

    // Enable rules.
    for (unsigned nId : {nIdContextNewSerial0, nIdContextNewSerial1, nIdContextNewSerial2, nIdContextNewSerial3,
                         nIdContextNewSerial4, nIdContextNewIncompatibl})
        OnUpdateCommand(nId, [this](CCmdUI* pCmdUI) {
            TraceUpdate(u"CKalmoroDoc::OnUpdateContextNew");
            pCmdUI->Enable(IsChartView(ViewType()));
        });
    for (unsigned nId : {nIdContextNewTask, nIdContextNewPack, nIdContextFileTask, nIdContextFilePack})
        OnUpdateCommand(nId, [this](CCmdUI* pCmdUI) {
            TraceUpdate(u"CKalmoroDoc::OnUpdateContextNewShape");
            pCmdUI->Enable(IsChartView(ViewType()));
        });
    for (unsigned nId : {nIdContextDBTask, nIdContextDBPack})
        OnUpdateCommand(nId, [this](CCmdUI* pCmdUI) {
            TraceUpdate(u"CKalmoroDoc::OnUpdateContextNewShape");
            pCmdUI->Enable(IsServerPool() && IsChartView(ViewType()));
        });
    OnUpdateCommand(nIdStartNewTask, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartNewTask");
        pCmdUI->Enable(IsChartView(ViewType()) || HasSecondGantt());
    });
    OnUpdateCommand(nIdStartNewConnects, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartNewConnects");
        pCmdUI->Enable(IsChartView(ViewType()) || HasSecondGantt());
    });
    OnUpdateCommand(nIdStartNewPack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartNewPack");
        pCmdUI->Enable(CanStartNewPack());
    });
    OnUpdateCommand(nIdStartFileTask, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFileTask");
        pCmdUI->Enable(IsChartView(ViewType()));
    });
    OnUpdateCommand(nIdStartFilePack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartFilePack");
        pCmdUI->Enable(IsChartView(ViewType()));
    });
    OnUpdateCommand(nIdStartDBTask, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartDBTask");
        pCmdUI->Enable(IsServerPool() && IsChartView(ViewType()));
    });
    OnUpdateCommand(nIdStartDBPack, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateStartDBPack");
        pCmdUI->Enable(IsServerPool() && IsChartView(ViewType()));
    });
}

void CKalmoroViewCommands::OnContextNewShape(const char16_t* pszName, int nTypeNewShape)
{
    TraceEntry(pszName);
    CBase& base = *Base();
    const int nTypeBefore = base.m_typeNewShape;
    base.m_typeNewShape = nTypeNewShape;
    // No second time: the new shape is made from the start of the insertion context alone.
    base.m_nInteractionWord[2] = 0;
    // The insertion point the pane left: x in the low half, y in the high half.
    const quint64 nPoint = quint64(base.m_nInteractionWord[0]);
    const qint32 x = qint32(quint32(nPoint & 0xFFFFFFFFu));
    const qint32 y = qint32(quint32(nPoint >> 32));
    if (m_pView)
        SendWindowMessage(m_pView, CKalmoroView::nMsgNewShape, quintptr(quint32(x)), qintptr(y));
    base.m_typeNewShape = nTypeBefore;
    TraceExit(pszName);
}

void CKalmoroViewCommands::OnContextNewSerial(const char16_t* pszName, int nTypeNewSerial)
{
    TraceEntry(pszName);
    CBase& base = *Base();
    const int nTypeBefore = base.m_typeNewSerial;
    base.m_typeNewSerial = nTypeNewSerial;
    if (m_pView)
        SendWindowMessage(m_pView, CKalmoroView::nMsgNewConnect, 0, 0);
    base.m_typeNewSerial = nTypeBefore;
    TraceExit(pszName);
}

void CKalmoroViewCommands::OnStartSerial(const char16_t* pszName, int nTypeNewSerial)
{
    TraceEntry(pszName);
    Base()->m_typeNewSerial = nTypeNewSerial;
    TraceExit(pszName);
}

bool CKalmoroViewCommands::HasSecondGantt() const
{
    const CControlConfig* pLayout = Base()->GetControlConfig(false);
    return pLayout && pLayout->m_typeControlAdd == 14;
}

bool CKalmoroViewCommands::CanStartNewPack() const
{
    const CBase& base = *Base();
    const CShapes* pSelect = base.m_pSelectShapes;
    const qsizetype nSelected = pSelect ? pSelect->GetCount() : 0;
    if (nSelected > 1 || (nSelected == 1 && !pSelect->GetHead()->IsPack())) {
        const CPack* pParent = pSelect->GetHead()->m_pParent;
        // A project of a portfolio gets no subproject around it from here.
        if (base.m_pMainPack->m_bPortfolio && pParent == base.m_pMainPack)
            return false;
        for (const CShape* pShape : *pSelect)
            if (pShape->m_pParent != pParent)
                return false;
    }
    return IsChartView(ViewType()) || HasSecondGantt();
}
