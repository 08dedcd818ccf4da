#include "views/TableListCtrl.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/ColorHls.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "views/ViewMessages.h"

#include <QCursor>

#include <memory>

namespace
{
// One column definition. Shown and choose: 0 no, 1 yes, or a rule of the view's kinds.
enum ERule {
    ruleNo,
    ruleYes,
    rulePortfolio,
    ruleNotPortfolio,
    ruleTeamColumn,
    ruleEmployee,
    ruleMachine,
    ruleNotMaterial,
    ruleMaterial,
    ruleRoles,
    ruleOverloadViews,
    ruleCapacityViews,
};

struct SColumnDef {
    int nId;
    unsigned nHeaderId;
    unsigned nLongNameId;
    int nKind;
    int nFormat;
    int nWidth;
    ERule shown;
    ERule choose;
};

constexpr int nLeft = 0;
constexpr int nRight = 1;

constexpr SColumnDef g_arrColumns[] = {
    {0, 24160, 24161, 11, nLeft, 80, ruleYes, ruleNo},
    {1, 24217, 0, 0, nLeft, 280, ruleYes, ruleYes},
    {2, 24034, 24035, 0, nLeft, 60, ruleYes, ruleYes},
    {3, 24031, 24032, 0, nLeft, 90, ruleNo, ruleYes},
    {4, 24335, 24336, 2, nLeft, 90, rulePortfolio, ruleYes},
    {5, 24416, 24417, 0, nLeft, 90, ruleNo, ruleYes},
    {6, 24441, 24442, 0, nLeft, 50, ruleNo, ruleTeamColumn},
    {7, 24107, 24108, 0, nLeft, 70, ruleNo, ruleEmployee},
    {8, 24198, 24201, 0, nLeft, 70, ruleNo, ruleMachine},
    {9, 0, 0, 0, nLeft, 70, ruleNo, ruleNotPortfolio},
    {10, 24090, 24091, 2, nRight, 40, ruleNo, ruleYes},
    {11, 24407, 24410, 4, nLeft, 95, ruleNo, ruleYes},
    {12, 24407, 24409, 5, nLeft, 60, ruleNo, ruleYes},
    {13, 24118, 24131, 4, nLeft, 95, ruleNo, ruleYes},
    {14, 24118, 24130, 5, nLeft, 60, ruleNo, ruleYes},
    {15, 24102, 24103, 1, nRight, 40, ruleNo, ruleEmployee},
    {16, 24472, 24475, 2, nRight, 50, ruleNotMaterial, ruleNotMaterial},
    {17, 24214, 24215, 0, nLeft, 70, ruleMaterial, ruleMaterial},
    {18, 0, 0, 3, nRight, 70, ruleNo, ruleYes},
    {19, 24342, 24343, 2, nRight, 50, ruleNo, ruleRoles},
    {20, 0, 0, 2, nRight, 70, ruleYes, ruleYes},
    {21, 24496, 24497, 2, nRight, 50, ruleNo, ruleEmployee},
    {22, 24431, 24432, 0, nLeft, 100, ruleNo, ruleEmployee},
    {23, 24433, 24434, 0, nLeft, 100, ruleNo, ruleEmployee},
    {24, 24461, 24462, 3, nRight, 70, ruleYes, ruleYes},
    {25, 24007, 0, 10, nRight, 50, ruleRoles, ruleRoles},
    {26, 24244, 24245, 10, nRight, 70, ruleOverloadViews, ruleOverloadViews},
    {27, 24403, 24404, 0, nRight, 90, ruleCapacityViews, ruleCapacityViews},
    {28, 24242, 24243, 0, nLeft, 110, ruleNo, ruleYes},
};

constexpr unsigned g_nUserFieldLongNameId = 24471;
constexpr int g_nUserFieldWidth = 60;

COLORREF KindColour(int nKind, bool bDark)
{
    if (nKind < 0 || nKind > 9)
        return 0;
    return bDark ? g_settings.GetBarColorDark(nKind) : g_settings.GetBarColor(nKind);
}
} // namespace

void (*CTableListCtrl::s_pfnMessage)(unsigned nStringId, int nArgument) = nullptr;

CTableListCtrl::CTableListCtrl(int nViewType, QWidget* pParent) : CBaseListCtrl(nViewType, pParent)
{
    CTraceScope trace(u"CTableListCtrl::CTableListCtrl");
    m_pList->m_dWidthFactor = GetDisplayScale();
    m_pList->m_bTrackWidths = true;
    m_pList->m_pfnColorCallback = [](COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                     void* pContext) {
        static_cast<CTableListCtrl*>(pContext)->GetCellColors(colourBack, colourText, bPrinting, nRow, nColumn);
    };
    m_pList->m_pColorContext = this;
    m_pList->m_pfnFontCallback = [](LOGFONTW& font, bool bPrinting, int nRow, int nColumn, void* pContext) {
        static_cast<CTableListCtrl*>(pContext)->GetCellFont(font, bPrinting, nRow, nColumn);
    };
    m_pList->m_pFontContext = this;
    m_pList->m_pfnEditModeCallback = [](int& nEditMode, int nRow, int nColumn, void* pContext) {
        static_cast<CTableListCtrl*>(pContext)->IsCellEditable(nEditMode, nRow, nColumn);
    };
    m_pList->m_pEditModeContext = this;
    m_pList->m_pfnTextFormatCallback = [](unsigned& nFormat, bool bPrinting, int nRow, int nColumn, void* pContext) {
        static_cast<CTableListCtrl*>(pContext)->GetCellAlignment(nFormat, bPrinting, nRow, nColumn);
    };
    m_pList->m_pTextFormatContext = this;
    OnControl(CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN, nIdList, [this] { OnEditLButtonClk(); });
    OnControl(CVelmoraxListCtrlExt::LVEN_RBUTTONDOWN, nIdList, [this] { OnEditRButtonClk(); });
}

CTableListCtrl::~CTableListCtrl() = default;

int CTableListCtrl::OnCreate()
{
    CTraceScope trace(u"CTableListCtrl::OnCreate");
    return CBaseListCtrl::OnCreate() == -1 ? -1 : 0;
}

int CTableListCtrl::GetMainKind() const
{
    return CStructureHelper::GetViewResourceKind(GetTypeCtrl());
}

int CTableListCtrl::GetCapacityKind() const
{
    return GetTypeCtrl() == 12 ? 2 : GetTypeCtrl() == 13 ? 5 : 6;
}

// --- columns ---

void CTableListCtrl::AddColumn()
{
    CTraceScope trace(u"CTableListCtrl::AddColumn");
    const int K = GetMainKind();
    const int C = GetCapacityKind();
    const int V = GetTypeCtrl();
    const CBase* pBase = GetBase();
    const bool P = pBase && pBase->m_pMainPack && pBase->m_pMainPack->m_bPortfolio;
    auto rule = [&](ERule r) {
        switch (r) {
        case ruleYes:
            return true;
        case rulePortfolio:
            return P;
        case ruleNotPortfolio:
            return !P;
        case ruleTeamColumn:
            return K == 1 || K == 2 || K == 5 || C == 2 || C == 5;
        case ruleEmployee:
            return K == 2;
        case ruleMachine:
            return K == 5;
        case ruleNotMaterial:
            return K != 3;
        case ruleMaterial:
            return K == 3;
        case ruleRoles:
            return K == 0 || K == 4;
        case ruleOverloadViews:
            return V == 6 || V == 9 || V == 12 || V == 13;
        case ruleCapacityViews:
            return V == 12 || V == 13;
        default:
            return false;
        }
    };
    const CConfig* pConfig = GetConfig();
    const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
    CMultiEditListCtrlExt& list = *m_pList;
    for (const SColumnDef& def : g_arrColumns) {
        unsigned nHeader = def.nHeaderId;
        if (def.nId == COLUMN_PROJECT)
            nHeader = P ? 24247 : 24249;
        else if (def.nId == COLUMN_RATE)
            nHeader = K == 3 ? 24467 : 24148;
        else if (def.nId == COLUMN_VOLUME)
            nHeader = K == 3 ? 24437 : 24439;
        const bool bShown = rule(def.shown);
        const bool bChoose = rule(def.choose);
        switch (def.nKind) {
        case CVelmoraxListCtrlExt::kindDateTime:
        case CVelmoraxListCtrlExt::kindDate:
            list.AddColumnDateTimeId(nHeader, def.nId, def.nFormat, def.nWidth, def.nKind, 0, bShown, bChoose, nStep);
            break;
        case CVelmoraxListCtrlExt::kindDecimal:
        case CVelmoraxListCtrlExt::kindDecimal2:
        case CVelmoraxListCtrlExt::kindDecimalSigned:
            list.AddColumnDoubleId(nHeader, def.nId, def.nFormat, def.nWidth, def.nKind, 0, bShown, bChoose, -1e300,
                                   1e300);
            break;
        case CVelmoraxListCtrlExt::kindInteger:
            list.AddColumnLong(nHeader, def.nId, def.nFormat, def.nWidth, def.nKind, 0, bShown, bChoose, INT_MIN,
                               INT_MAX);
            break;
        default:
            list.AddColumnStringId(nHeader, def.nId, def.nFormat, def.nWidth, def.nKind, 0, bShown, bChoose, 65535);
            break;
        }
    }
    // User fields: hidden, their titles come with every reload; the width is scaled here.
    const int nUserWidth = int(std::lround(g_nUserFieldWidth * list.m_dWidthFactor));
    for (int n = 0; n < nUserFields; ++n) {
        list.AddColumnString(QString(), COLUMN_USER_FIELD + n, 0, g_nUserFieldWidth, CVelmoraxListCtrlExt::kindText, 0,
                             false, true, 65535);
        if (CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(COLUMN_USER_FIELD + n))
            pColumn->m_nWidth = nUserWidth;
    }
    // Long names.
    unsigned nNameLong = 24233;
    switch (K) {
    case 0:
        nNameLong = P ? 24330 : 24233;
        break;
    case 1:
        nNameLong = 24241;
        break;
    case 2:
        nNameLong = P ? 24318 : 24231;
        break;
    case 3:
        nNameLong = 24239;
        break;
    case 4:
        nNameLong = 24237;
        break;
    case 5:
        nNameLong = P ? 24332 : 24235;
        break;
    default:
        break;
    }
    for (const SColumnDef& def : g_arrColumns) {
        unsigned nLong = def.nLongNameId;
        switch (def.nId) {
        case COLUMN_NAME:
            nLong = nNameLong;
            break;
        case COLUMN_PROJECT:
            nLong = P ? 24260 : 24248;
            break;
        case COLUMN_RATE:
            nLong = K == 3 ? 24468 : 24149;
            break;
        case COLUMN_VOLUME:
            nLong = K == 3 ? 24438 : 24440;
            break;
        case COLUMN_BALANCE:
            nLong = K == 0 ? 24010 : K == 4 ? 24012 : 0;
            break;
        default:
            break;
        }
        if (nLong)
            list.SetColumnDescription(def.nId, nLong);
    }
    for (int n = 0; n < nUserFields; ++n)
        list.SetColumnDescription(COLUMN_USER_FIELD + n, g_nUserFieldLongNameId);
}

void CTableListCtrl::ChangeItem(int)
{
    CTraceScope trace(u"CTableListCtrl::ChangeItem");
}

// --- callbacks ---

void CTableListCtrl::GetCellAlignment(unsigned& nFormat, bool, int nRow, int nColumn) const
{
    if (nColumn < COLUMN_USER_FIELD || nColumn >= nColumns)
        return;
    const QString strText = m_pList->GetItemString(nRow, nColumn);
    for (const QChar c : strText) {
        if (c.isDigit() || c == u'+' || c == u'-' || c == u'.')
            nFormat = (nFormat & ~0x3u) | 0x2u; // DT_RIGHT
        else
            break;
    }
}

void CTableListCtrl::IsCellEditable(int& nEditMode, int, int) const
{
    if (IsFolded())
        nEditMode = 0;
}

void CTableListCtrl::GetCellFont(LOGFONTW& font, bool, int, int) const
{
    font = g_settings.Table.logfontList;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    const int nRowHeight = m_pList->GetRowHeight();
    if (-font.lfHeight >= nRowHeight - 3)
        font.lfHeight = 3 - nRowHeight;
}

CTask* CTableListCtrl::FindTask(qint64 nId) const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack || nId <= 0)
        return nullptr;
    return pBase->m_pMainPack->GetTaskById(nId);
}

void CTableListCtrl::GetCellColors(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow,
                                   int nColumn) const
{
    const CBase* pBase = GetBase();
    if (!pBase || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const bool bSelected = !bPrinting && nRow == m_pList->GetSelectedItem();
    const int V = GetTypeCtrl();
    auto readOnlyRow = [&]() {
        const qint64 nId = qint64(m_pList->GetItemData(nRow));
        const CPack* pMain = pBase->m_pMainPack;
        const CShape* pShape = nullptr;
        if (pMain && nId > 0) {
            pShape = pMain->GetTaskById(nId);
            if (!pShape)
                pShape = pMain->m_nId == nId ? pMain : pMain->GetPackById(nId);
        }
        if (pShape) {
            const CPack* pParent = pShape->m_pParent;
            const CShape* pTested = pShape;
            if (pParent && !pParent->m_bPortfolio && !pParent->m_bCombine)
                pTested = pShape->GetProject();
            const CPack* pPack = pTested && pTested->IsPack() ? static_cast<const CPack*>(pTested) : nullptr;
            if (pPack && pPack->m_bReadOnly)
                colourText = RGB(128, 128, 128);
        }
        if (bSelected)
            colourBack = RGB(230, 230, 250);
    };
    if (const CResourceNode* pNode = GetNodeOfRow(nRow)) {
        colourBack = KindColour(pNode->m_nLevelKind, bSelected);
    } else if (V >= 4 && V <= 9) {
        readOnlyRow();
    } else if (V == 12 || V == 13) {
        int n = nRow;
        while (n >= 0 && !IsNodeRow(n))
            --n;
        const CResourceNode* pOwner = n >= 0 ? GetNodeOfRow(n) : nullptr;
        const CControlConfig* pLayout = pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
        if (pOwner && pOwner->m_pInfo && pLayout) {
            const int t = pOwner->m_pInfo->m_taskInfos.m_nLanes;
            const int nTaskRows = (pLayout->m_bShowItemTaskChart ? t : 0) + (pLayout->m_bShowItemTaskValue ? t : 0);
            const int p = pLayout->m_bShowItemCapacity ? int(pOwner->m_pInfo->m_mapMemberQuantitys.GetCount()) : 0;
            if (nRow > n + nTaskRows && nRow <= n + nTaskRows + p)
                colourBack = KindColour(GetCapacityKind(), bSelected);
            else
                readOnlyRow();
        }
    }
    const QString strText = m_pList->GetItemString(nRow, nColumn);
    if (nColumn == COLUMN_BALANCE && strText.contains(u'-')) {
        const CTask* pTask = FindTask(qint64(m_pList->GetItemData(nRow)));
        bool bVirtual = false;
        if (pTask) {
            if (V == 4 || V == 12)
                bVirtual = !pTask->m_resource.GetResourceVirtuals(2).IsEmpty();
            else if (V == 8 || V == 13)
                bVirtual = !pTask->m_resource.GetResourceVirtuals(5).IsEmpty();
        }
        colourBack = bVirtual ? g_settings.colorrefBGConflict : g_settings.colorrefBGWarning;
    } else if (nColumn == COLUMN_VOLUME_DIFFERENCE && strText.contains(u'-') &&
               m_pList->GetItemString(nRow, COLUMN_RELATED_1).isEmpty()) {
        colourBack = g_settings.colorrefBGWarning;
    } else if (nColumn == COLUMN_OVERLOAD && strText.contains(u'+')) {
        colourText = g_settings.colorrefCritical;
    } else if (nColumn == COLUMN_CAPACITY && strText.contains(u'-')) {
        colourText = g_settings.colorrefCritical;
    }
}

// --- clicks ---

void CTableListCtrl::OnEditLButtonClk()
{
    CTraceScope trace(u"CTableListCtrl::OnEditLButtonClk");
}

void CTableListCtrl::OnEditRButtonClk()
{
    CTraceScope trace(u"CTableListCtrl::OnEditRButtonClk");
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (CBase* pBase = GetBase()) {
        CResourceNode* pNode = pBase->m_pResourceNode;
        CResourceInfo* pInfo = pBase->m_pResourceInfo;
        pBase->ResetInteraction();
        pBase->m_pResourceNode = pNode;
        pBase->m_pResourceInfo = pInfo;
    }
    ShowPaneMenu(this, point, GetContextMenuIndex());
}

void (*CTableListCtrl::s_pfnShowMenu)(CBaseCtrl* pPane, const QPoint& point, int nMenuIndex) = nullptr;

void CTableListCtrl::ShowPaneMenu(CBaseCtrl* pPane, const QPoint& point, int nMenuIndex)
{
    if (s_pfnShowMenu) {
        s_pfnShowMenu(pPane, point, nMenuIndex);
        return;
    }
    if (nMenuIndex >= 0 && pPane)
        pPane->ShowContextMenu(point, nMenuIndex);
}
