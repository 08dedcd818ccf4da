#include "Main/KalmoroView.h"

#include "BaseCalss/document/ElementParams.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/OutlineKeys.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "Main/FrozenViewPicture.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroViewAutoSave.h"
#include "Main/KalmoroViewCommands.h"
#include "Main/MainFrm.h"
#include "Main/ViewEditKeyFilter.h"
#include "Main/ViewRebuild.h"
#include "Main/ViewWindowFactory.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QResizeEvent>
#include <QStyle>

#include <exception>

quint16 g_nLastView = 0;

namespace
{
// Panel kinds that name a selection the view switch drops (resource rows and their tasks).
bool IsSelectionKind(int nKind)
{
    return nKind == 6 || nKind == 7 || (nKind >= 10 && nKind <= 23);
}

// Panel kinds the network views rebuild after arranging the shapes.
bool IsShapeKind(int nKind)
{
    return (nKind >= 0 && nKind <= 3) || nKind == 8 || nKind == 9;
}

bool IsChartType(int nType)
{
    return nType == 0 || nType == 1 || nType == 2 || nType == 3 || nType == 16 || nType == 17;
}

// The lower chart's resource kind (a table view type) per command.
struct SChartChoice {
    unsigned nId;
    int nChartCtrl;
};
constexpr SChartChoice s_chartChoices[] = {
    {11175, 4}, {11176, 5}, {11177, 6}, {11178, 7}, {11179, 8}, {11180, 9},
};
// The file command the window's Ctrl+S runs.
constexpr unsigned nIdFileSave = 57603;
} // namespace

CKalmoroView::CKalmoroView(CKalmoroDoc* pDocument, QWidget* pParent)
    : QWidget(pParent), CMessageWnd(this), m_pDocument(pDocument)
{
    setObjectName(QStringLiteral("CKalmoroView"));
    setFocusPolicy(Qt::StrongFocus);
    OnMessage(nMsgChangeControl, [this](quintptr wParam, qintptr lParam) -> qintptr {
        // An exception must not cross the event handler: the switch has already put the
        // view back into a shown state and lowered the rebuild count.
        try {
            return OnChangeControl(wParam, lParam);
        } catch (const std::exception& e) {
            theLogger.Log(1000, u"CKalmoroView::OnChangeControl failed: %s", QString::fromLocal8Bit(e.what()));
        } catch (...) {
            theLogger.Log(1000, u"CKalmoroView::OnChangeControl failed");
        }
        return 0;
    });
    OnMessage(nMsgReloadCtrl, [this](quintptr, qintptr) { return OnReloadCtrl(); });
    OnMessage(CMainFrame::nMsgAutoSave, [this](quintptr, qintptr) { return CKalmoroViewAutoSave::OnAutoSave(this); });
    OnMessage(nMsgUpdateCtrl, [this](quintptr, qintptr) { return OnUpdateCtrl(); });
    OnMessage(nMsgChangeHeightBottom, [this](quintptr wParam, qintptr) { return OnChangeHeightBottom(wParam); });
    OnMessage(nMsgChangeWidthLeft, [this](quintptr wParam, qintptr) { return OnChangeWidthLeft(wParam); });
    OnMessage(nMsgReloadModelCtrl, [this](quintptr, qintptr) { return OnReloadModelCtrl(); });
    // The requests are posted, naming the pack by its id: a pack deleted or undone away before
    // they arrive counts as none.
    OnMessage(nMsgOpenPack, [this](quintptr wParam, qintptr) -> qintptr {
        CPack* pPack = dynamic_cast<CPack*>(ShapeFromParam(wParam));
        return pPack ? OnOpenPack(pPack) : 0;
    });
    OnMessage(nMsgClosePack, [this](quintptr wParam, qintptr) -> qintptr {
        CPack* pPack = dynamic_cast<CPack*>(ShapeFromParam(wParam));
        return pPack ? OnClosePack(pPack) : 0;
    });
    // Link requests may arrive after an undo or a tool call replaced the project: ends
    // that are no longer in the tree make the request void.
    // The panes name the two ends by shape id (0 for none).
    OnMessage(nMsgNewConnect, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CBase* pBase = GetBase();
        CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
        CShape* pStart = pRoot && wParam ? pRoot->GetShapeById(qint64(wParam)) : nullptr;
        CShape* pFinish = pRoot && lParam ? pRoot->GetShapeById(qint64(lParam)) : nullptr;
        if ((wParam && !pStart) || (lParam && !pFinish))
            return 0;
        return OnNewConnect(pStart, pFinish);
    });
    OnMessage(nMsgMoveInPack, [this](quintptr wParam, qintptr) -> qintptr {
        CPack* pTarget = PackInTree(wParam);
        return pTarget ? OnMoveInPack(pTarget) : 0;
    });
    OnMessage(nMsgNewShape,
              [this](quintptr wParam, qintptr lParam) -> qintptr { return OnNewShape(int(wParam), int(lParam)); });
    OnMessage(nMsgChangeSerialType, [this](quintptr wParam, qintptr lParam) -> qintptr {
        if (ElementParams::IsSerialIdForm(quint64(lParam))) {
            int nType = 0;
            CSerial* pSerial = ElementParams::FindSerial(GetBase() ? GetBase()->m_pMainPack : nullptr, wParam,
                                                         quint64(lParam), &nType);
            return pSerial ? OnChangeSerialType(pSerial, nType) : 0;
        }
        return OnChangeSerialType(SerialInTree(wParam), int(lParam));
    });
    OnMessage(nMsgEditSerial, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CPack* pRoot = GetBase() ? GetBase()->m_pMainPack : nullptr;
        CSerial* pSerial = ElementParams::IsSerialIdForm(quint64(lParam))
                               ? ElementParams::FindSerial(pRoot, wParam, quint64(lParam))
                               : SerialInTree(wParam, true);
        if (pSerial && m_pDocument)
            m_pDocument->DialogSerial(pSerial);
        return 1;
    });
    OnMessage(nMsgEditIncompatibl, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CPack* pRoot = GetBase() ? GetBase()->m_pMainPack : nullptr;
        CIncompatibl* pGroup =
            quint64(lParam) == ElementParams::nGroupTag ? ElementParams::FindGroup(pRoot, wParam) : GroupInTree(wParam);
        if (pGroup && m_pDocument)
            m_pDocument->DialogIncompatibl(pGroup);
        return 1;
    });
    OnMessage(nMsgUpdateScrollRange, [this](quintptr, qintptr) -> qintptr {
        return m_pBaseWnd ? SendWindowMessage(m_pBaseWnd, nMsgUpdateScrollRange) : 0;
    });
    OnMessage(nMsgFitListWidth, [this](quintptr, qintptr) -> qintptr {
        return m_pBaseWnd ? SendWindowMessage(m_pBaseWnd, nMsgFitListWidth, 0, 3) : 0;
    });
    OnCommandRange(nIdControlFirst, nIdControlLast,
                   [this](unsigned nId) { ChangeControl(int(nId - nIdControlFirst)); });
    OnCommand(nIdAddGantt, [this] { ChangeAddControl(14); });
    OnCommand(nIdAddLoad, [this] { ChangeAddControl(10); });
    OnCommand(nIdAddCost, [this] { ChangeAddControl(11); });
    OnCommandRange(nIdChartFirst, nIdChartLast, [this](unsigned nId) { ChangeChart(nId); });
    RegisterMenuCommands();
    RegisterEditMessages();
    RegisterOutlineMessages();
    RegisterNoticeMessages();
    MapDocumentCommands();
    InstallPanelHandlers();
    InstallUndoCommands();
    RegisterSelectorCommands();
    RegisterTableCommands();
    RegisterZoomCommands();
    RegisterPrintCommands();
    if (m_pDocument)
        m_pDocument->SetFirstView(this);
}

void CKalmoroView::InstallUndoCommands()
{
    OnCommand(nIdEditUndo, [this] {
        if (m_pDocument)
            m_pDocument->OnEditUndo();
    });
    OnCommand(nIdEditRedo, [this] {
        if (m_pDocument)
            m_pDocument->OnEditRedo();
    });
    OnUpdateCommand(nIdEditUndo, [this](CCmdUI* pCmdUI) {
        CBase* pBase = GetBase();
        pCmdUI->Enable(pBase && pBase->m_pCommandHistory->CanUndo());
        pCmdUI->SetText(CKalmoroViewCommands::HistoryCaption(pBase, true));
    });
    OnUpdateCommand(nIdEditRedo, [this](CCmdUI* pCmdUI) {
        CBase* pBase = GetBase();
        pCmdUI->Enable(pBase && pBase->m_pCommandHistory->CanRedo());
        pCmdUI->SetText(CKalmoroViewCommands::HistoryCaption(pBase, false));
    });
    // The keys of the window: Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z. An open cell editor keeps
    // them for its own text; the clipboard keys it keeps only while the element commands
    // cannot run (CViewEditKeyFilter). Over the backstage or the start page a key runs its
    // command as their items do: the backstage closes first, except for the help key, which
    // leaves it open as the start page's help list does.
    auto addKey = [this](unsigned nId, const QList<QKeySequence>& keys) {
        auto* pAction = new QAction(this);
        pAction->setShortcuts(keys);
        pAction->setShortcutContext(Qt::WindowShortcut);
        connect(pAction, &QAction::triggered, this, [this, nId] {
            CMainFrame* pFrame = dynamic_cast<CMainFrame*>(window());
            CRibbonBar* pRibbon = pFrame ? pFrame->GetRibbonBar() : nullptr;
            CRibbonBackstageView* pBackstage = pRibbon ? pRibbon->GetBackstageView() : nullptr;
            if (pBackstage && pBackstage->IsOpen() && nId != CKalmoroAppCommands::nIdFirstHelpAddress)
                pBackstage->Close();
            if (pFrame && pFrame->GetCommandRouter())
                pFrame->GetCommandRouter()->Execute(nId);
            else
                OnCmdMsg(nId, 0, nullptr, false);
        });
        addAction(pAction);
    };
    addKey(nIdEditUndo, {QKeySequence::Undo});
    addKey(nIdEditRedo, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addKey(CKalmoroViewCommands::nIdEditCopy, {QKeySequence::Copy});
    addKey(CKalmoroViewCommands::nIdEditCut, {QKeySequence::Cut});
    addKey(CKalmoroViewCommands::nIdEditPaste, {QKeySequence::Paste});
    addKey(CKalmoroViewCommands::nIdEditSelectAll, {QKeySequence::SelectAll});
    addKey(CKalmoroViewCommands::nIdEditFind, {QKeySequence::Find});
    // The file keys and help: save, open, new, and F1 for the help pages.
    addKey(nIdFileSave, {QKeySequence::Save});
    addKey(CKalmoroAppCommands::nIdFileOpen, {QKeySequence::Open});
    addKey(CKalmoroAppCommands::nIdFileNew, {QKeySequence::New});
    addKey(CKalmoroAppCommands::nIdFirstHelpAddress, {QKeySequence::HelpContents});
    new CViewEditKeyFilter(this);
}

CKalmoroView::~CKalmoroView()
{
    if (m_pDocument && m_pDocument->GetFirstView() == this)
        m_pDocument->SetFirstView(nullptr);
    delete m_pBaseWnd;
}

CBase* CKalmoroView::GetBase() const
{
    return m_pDocument ? m_pDocument->m_pBase : nullptr;
}

bool CKalmoroView::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QWidget::event(pEvent);
}

bool CKalmoroView::OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe)
{
    BeforeCommand(nId, nCode, pExtra, bProbe);
    if (CCmdTarget::OnCmdMsg(nId, nCode, pExtra, bProbe))
        return true;
    return m_pCommands && m_pCommands->OnCmdMsg(nId, nCode, pExtra, bProbe);
}

bool CKalmoroView::OnCreate()
{
    CTraceScope trace(u"CKalmoroView::OnCreate");
    m_pBase = GetBase();
    if (!m_pBase)
        return false;
    m_pBaseWnd = CViewWindowFactory::Make(m_pBase->GetControl());
    m_pBaseWnd->SetBase(m_pBase);
    m_pBaseWnd->SetDocument(m_pDocument);
    if (!m_pBaseWnd->Create(this, QRect()))
        return false;
    // The view's set-up replaces this window before the frame is shown: what it builds on the
    // way (the passes at load reload it) is only read, so its rows are written when read.
    if (auto* pList = dynamic_cast<CGanttListCtrl*>(m_pBaseWnd->GetListCtrl()))
        pList->SetRowsWhenNeededOnly(CGanttListCtrl::IsFirstWindowRowsWhenNeeded());
    m_bWindowAwaitsSetUp = s_bFirstWindowLeavesReloads;
    return true;
}

void CKalmoroView::OnInitialUpdate()
{
    CTraceScope trace(u"CKalmoroView::OnInitialUpdate");
    m_pBase = GetBase();
    if (m_pBase)
        ChangeControl(m_pBase->GetControl());
    // A document loaded from an auto-save backup takes the path of its project file.
    CKalmoroViewAutoSave::TakeRecoveredPath(this);
}

void CKalmoroView::ReloadNowIfPosted()
{
    QCoreApplication::sendPostedEvents(this, CWindowMessageEvent::TypeOf(nMsgReloadCtrl));
}

void CKalmoroView::ChangeControl(int nTypeControl)
{
    // The trace lines name the view type: "< CKalmoroView::ChangeControl-2".
    const QString strTrace = QStringLiteral("CKalmoroView::ChangeControl-%1").arg(nTypeControl);
    CTraceScope trace(strTrace);
    SendWindowMessage(this, nMsgChangeControl, quintptr(nTypeControl), 0);
}

qintptr CKalmoroView::OnChangeControl(quintptr wParam, qintptr lParam)
{
    CViewRebuildScope rebuild;
    PumpOneMessage();
    m_pBase = GetBase();
    if (!m_pBase)
        return 1;
    CTraceScope trace(u"CKalmoroView::OnChangeControl");
    if (m_pBase->m_pResourceInfos && m_pBase->m_pResourceInfos != m_pBase->m_pResourceInfosTestCaseExpect) {
        if (m_pBase->m_pResourceInfosSave == m_pBase->m_pResourceInfos)
            m_pBase->m_pResourceInfosSave = nullptr;
        delete m_pBase->m_pResourceInfos;
        m_pBase->m_pResourceInfos = nullptr;
    }
    CWaitCursor wait;

    m_pBase->m_typeControl = int(wParam);
    // The ribbon shows the category of the view type switched to, whoever asked for the
    // switch (an undo or redo sends the restored type straight here).
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(window()))
        pFrame->ShowViewContextCategory(28000 + unsigned(wParam));
    m_pBase->m_pResourceInfo = nullptr;
    m_pBase->m_pResourceNode = nullptr;
    const int nType = m_pBase->GetControl();
    g_nLastView = quint16(nType);

    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (pPanel && IsSelectionKind(pPanel->GetType()))
        m_pDocument->DialogInfo(1);
    m_pDocument->LoadOpenItems();
    if (nType == 0 || nType == 1) {
        if (m_pBase->m_pPack && !m_pBase->m_pPack->IsExpanded())
            m_pBase->m_pPack->SetExpanded(true);
        m_pDocument->ArrangeShape();
        if (pPanel && IsShapeKind(pPanel->GetType()))
            pPanel->SetType(pPanel->GetType(), m_pBase->m_typeSource, -1);
    } else if (nType != 2) {
        m_pDocument->DialogInfo(1);
    }

    CBaseWnd* pOld = m_pBaseWnd;
    if (pOld)
        pOld->hide();
    // Should a step below fail, the old window is shown again: the view never stays
    // without a visible window.
    struct SShowOldOnFailure {
        CBaseWnd* pOld;
        CBaseWnd*& pCurrent;
        ~SShowOldOnFailure()
        {
            if (pOld && pCurrent == pOld)
                pOld->show();
        }
    } showOld{pOld, m_pBaseWnd};
    if (CResourceFilter* pFilter = m_pBase->GetFilter(); pFilter && m_pBase->m_pMainPack)
        pFilter->UpdateUsedResources(m_pBase->m_pMainPack, false);
    m_pDocument->UpdateResourceInfos(lParam == 0);
    m_pDocument->UpdateTitle();

    CBaseWnd* pNew = CViewWindowFactory::Make(nType);
    m_pBaseWnd = pNew;
    m_bWindowAwaitsSetUp = false;
    const int nScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QRect rect = this->rect();
    rect.adjust(0, 0, -nScrollWidth, -nScrollWidth);
    m_pBaseWnd->SetBase(m_pBase);
    m_pBaseWnd->SetDocument(m_pDocument);
    m_pBaseWnd->Create(this, rect.isValid() ? rect : QRect());
    m_pBaseWnd->setFocus();
    m_pBaseWnd->InvalidateAll();
    PostWindowMessage(this, nMsgReloadCtrl);
    delete pOld;

    OnSize(width(), height());
    if (CMainFrameLink* pFrame = GetMainFrameLink(); pFrame && m_pBase->m_pMainPack)
        if (CConfig* pConfig = m_pBase->m_pMainPack->GetConfig())
            pFrame->UpdateZoomTimeSlider(pConfig->GetScalePosTime());
    return 1;
}

qintptr CKalmoroView::OnReloadCtrl()
{
    CViewRebuildScope rebuild;
    m_pBase = GetBase();
    if (!m_pBaseWnd || !m_pBase)
        return 1;
    // The first window is replaced before it is shown, and the replacing window's reload
    // (posted by the set-up) sorts, numbers and opens the rows from the same tree: a reload
    // here would only be read by a window that is thrown away.
    if (m_bWindowAwaitsSetUp)
        return 1;
    if (CControlConfig* pLayout = m_pBase->GetControlConfig(false)) {
        const bool bWantsLower = pLayout->m_typeControlAdd != CBaseWnd::nLowerNone;
        if (bWantsLower != (m_pBaseWnd->GetLowerChartCtrl() != nullptr))
            m_pBaseWnd->CreateLowerPane();
    }
    m_pBaseWnd->Reload();
    m_pBaseWnd->InvalidateAll();
    SendWindowMessage(m_pBaseWnd, nMsgUpdateScrollRange);
    return 1;
}

qintptr CKalmoroView::OnReloadModelCtrl()
{
    m_pBase = GetBase();
    if (!m_pBaseWnd || !m_pBase)
        return 1;
    if (IsChartType(m_pBase->GetControl())) {
        m_pBaseWnd->Reload();
        m_pBaseWnd->InvalidateAll();
    }
    CControlConfig* pLayout = m_pBase->GetControlConfig(false);
    if (pLayout && pLayout->m_typeControlAdd == 14 && m_pBaseWnd->GetLowerChartCtrl()) {
        m_pBaseWnd->ReloadLowerPane();
        m_pBaseWnd->GetLowerChartCtrl()->update();
    }
    return 1;
}

qintptr CKalmoroView::OnUpdateCtrl()
{
    if (m_pBaseWnd)
        m_pBaseWnd->InvalidateAll();
    return 1;
}

qintptr CKalmoroView::OnChangeWidthLeft(quintptr wParam)
{
    m_pBase = GetBase();
    CControlConfig* pLayout = m_pBase ? m_pBase->GetControlConfig(false) : nullptr;
    if (!pLayout || !m_pBaseWnd)
        return 1;
    pLayout->m_nWidthLeft = int(wParam);
    CConfig* pConfig = m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    const bool bWarning1Before = pConfig && pConfig->CheckColumnWarning1();
    const bool bWarning2Before = pConfig && pConfig->CheckColumnWarning2();
    pLayout->m_strColumnWidths = m_pBaseWnd->GetColumnWidths();
    pLayout->m_strColumnVisibles = m_pBaseWnd->GetColumnVisibles();
    pLayout->m_strColumnOrders = m_pBaseWnd->GetColumnOrders();
    if (pLayout->m_typeControlAdd != CBaseWnd::nLowerNone) {
        m_pBaseWnd->FitListColumnWidth();
        // A lower pane without a list gives no texts: the lower layout keeps its own.
        if (CControlConfig* pLower = m_pBase->GetControlConfig(true)) {
            for (auto [pText, strValue] :
                 {std::pair{&pLower->m_strColumnWidths, m_pBaseWnd->GetLowerColumnWidths()},
                  std::pair{&pLower->m_strColumnVisibles, m_pBaseWnd->GetLowerColumnVisibles()},
                  std::pair{&pLower->m_strColumnOrders, m_pBaseWnd->GetLowerColumnOrders()}}) {
                if (!strValue.isEmpty())
                    *pText = strValue;
            }
        }
    }
    if (pConfig && m_pBase->GetControl() == 2) {
        if (!bWarning1Before && pConfig->CheckColumnWarning1())
            PostWindowMessage(this, nMsgWarning, 1);
        if (!bWarning2Before && pConfig->CheckColumnWarning2())
            PostWindowMessage(this, nMsgWarning, 2);
    }
    RebuildPanelForCurrentKind();
    return 1;
}

qintptr CKalmoroView::OnChangeHeightBottom(quintptr wParam)
{
    m_pBase = GetBase();
    if (CControlConfig* pLayout = m_pBase ? m_pBase->GetControlConfig(false) : nullptr)
        pLayout->m_nHeightBottom = int(wParam);
    RebuildPanelForCurrentKind();
    return 1;
}

qintptr CKalmoroView::OnOpenPack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroView::OnOpenPack");
    if (!m_pDocument || !m_pDocument->BeginCommand(nCommandKindOpenPack))
        return 0;
    const std::vector<char> flagsBefore = ExpandedFlags(*GetBase()->m_pMainPack);
    if (pPack)
        pPack->ExpandNextLevel();
    if (!EndOutlineCommand(nCommandKindOpenPack, flagsBefore))
        return 0;
    FocusLeftPane();
    return 1;
}

qintptr CKalmoroView::OnClosePack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroView::OnClosePack");
    if (!m_pDocument || !m_pDocument->BeginCommand(nCommandKindClosePack))
        return 0;
    const std::vector<char> flagsBefore = ExpandedFlags(*GetBase()->m_pMainPack);
    if (pPack) {
        // Closing a pack closes every pack below it.
        pPack->m_bExpanded = 0;
        for (CPack* pSub : pPack->m_packs)
            pSub->SetExpanded(false);
    }
    if (!EndOutlineCommand(nCommandKindClosePack, flagsBefore))
        return 0;
    FocusLeftPane();
    return 1;
}

bool CKalmoroView::EndOutlineCommand(int nKind, const std::vector<char>& flagsBefore)
{
    // The packs were open and closed so already.
    if (ExpandedFlags(*GetBase()->m_pMainPack) == flagsBefore) {
        m_pDocument->EndCommandUnchanged(nKind);
        return true;
    }
    return m_pDocument->EndCommand(nKind, false);
}

CPack* CKalmoroView::PackInTree(quintptr nPack) const
{
    CBase* pBase = GetBase();
    CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
    if (!pRoot || nPack == 0)
        return nullptr;
    if (reinterpret_cast<CPack*>(nPack) == pRoot)
        return pRoot;
    CPacks packs;
    pRoot->GetAllPacks(packs);
    for (CPack* pPack : packs) {
        if (reinterpret_cast<quintptr>(pPack) == nPack)
            return pPack;
    }
    return nullptr;
}

void CKalmoroView::FocusLeftPane()
{
    if (!m_pBaseWnd)
        return;
    if (CBaseCtrl* pLeft = m_pBaseWnd->GetLeftCtrl())
        pLeft->setFocus();
}

void CKalmoroView::RebuildPanelForCurrentKind()
{
    if (CPropertiesPanel* pPanel = GetPropertiesPanel(); pPanel && m_pBase)
        pPanel->SetType(pPanel->GetType(), m_pBase->m_typeSource, -1);
}

void CKalmoroView::ChangeAddControl(int nKind)
{
    m_pBase = GetBase();
    if (!m_pBase || !m_pDocument->BeginCommand(nCommandKindAddControl))
        return;
    CControlConfig* pLayout = m_pBase->GetControlConfig(false);
    const int nValue = pLayout->m_typeControlAdd == nKind ? CBaseWnd::nLowerNone : nKind;
    pLayout->m_typeControlAdd = nValue;
    m_pBase->SetAddControlConfig(m_pBase->m_typeControl, nValue);
    if (m_pBaseWnd)
        m_pBaseWnd->CreateLowerPane();
    m_pDocument->EndCommand(nCommandKindAddControl, false);
}

void CKalmoroView::ChangeChart(unsigned nId)
{
    m_pBase = GetBase();
    if (!m_pBase || !m_pDocument->BeginCommand(nCommandKindChart))
        return;
    bool bChanged = false;
    if (CControlConfig* pLower = m_pBase->GetControlConfig(true)) {
        for (const SChartChoice& choice : s_chartChoices) {
            int nStructure = 0;
            if (choice.nId == nId && CStructureHelper::GetChartStructure(choice.nChartCtrl, nStructure)) {
                bChanged = bChanged || pLower->m_typeChartCtrl != choice.nChartCtrl ||
                           pLower->m_typeStructure != nStructure;
                pLower->m_typeChartCtrl = choice.nChartCtrl;
                pLower->m_typeStructure = nStructure;
            }
        }
    }
    // The chart the lower pane shows already.
    if (bChanged)
        m_pDocument->EndCommand(nCommandKindChart, false);
    else
        m_pDocument->EndCommandUnchanged(nCommandKindChart);
}

void CKalmoroView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    OnSize(pEvent->size().width(), pEvent->size().height());
}

void CKalmoroView::OnSize(int cx, int cy)
{
    if (!m_pBaseWnd)
        return;
    m_pBaseWnd->setGeometry(0, 0, cx, cy);
    m_pBaseWnd->update();
    SendWindowMessage(m_pBaseWnd, nMsgUpdateScrollRange);
    SendWindowMessage(m_pBaseWnd, nMsgTakeTopRow);
}

void CKalmoroView::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    if (m_pBaseWnd)
        m_pBaseWnd->setFocus();
}

void CKalmoroView::SendMessage(int nMessage, quint64 wParam, bool bPurge)
{
    if (bPurge)
        PurgeWindowMessages(this, unsigned(nMessage));
    SendWindowMessage(this, unsigned(nMessage), quintptr(wParam), 0);
}

void CKalmoroView::PostMessage(int nMessage, quint64 wParam, quint64 lParam)
{
    PostWindowMessage(this, unsigned(nMessage), quintptr(wParam), qintptr(lParam));
}

void CKalmoroView::SendMessageParams(int nMessage, quint64 wParam, quint64 lParam)
{
    SendWindowMessage(this, unsigned(nMessage), quintptr(wParam), qintptr(lParam));
}

void CKalmoroView::Freeze()
{
    if (!m_pBaseWnd)
        return;
    // What the screen showed stays in the window's place while it is hidden.
    auto* pPicture = static_cast<CFrozenViewPicture*>(
        findChild<QWidget*>(CFrozenViewPicture::ObjectName(), Qt::FindDirectChildrenOnly));
    if (!pPicture)
        pPicture = new CFrozenViewPicture(this);
    pPicture->Take(m_pBaseWnd);
    m_pBaseWnd->setUpdatesEnabled(false);
    m_pBaseWnd->hide();
    m_pBaseWnd->setEnabled(false);
}

void CKalmoroView::Thaw()
{
    if (!m_pBaseWnd)
        return;
    m_pBaseWnd->show();
    m_pBaseWnd->setUpdatesEnabled(true);
    m_pBaseWnd->setEnabled(true);
    if (auto* pPicture = findChild<QWidget*>(CFrozenViewPicture::ObjectName(), Qt::FindDirectChildrenOnly))
        static_cast<CFrozenViewPicture*>(pPicture)->Drop();
}

void CKalmoroView::PumpOneMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CKalmoroView::SetFocus()
{
    setFocus();
}

bool CKalmoroView::RunDocumentCommand(unsigned nId, bool bHandlerQuery)
{
    return m_pCommands && m_pCommands->RunForDocument(nId, bHandlerQuery);
}
