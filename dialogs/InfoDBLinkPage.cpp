#include "dialogs/InfoDBLinkPage.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/ArrayLink.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <QEvent>

namespace
{
using L = CVelmoraxListCtrlExt;
constexpr unsigned nIdsYes = 64179;
constexpr unsigned nIdsNo = 64180;
constexpr unsigned nIdsPercent = 64181;

// The open task a server link names by UUID; null when that end is not open.
CTask* OpenEnd(CPack* pMain, const QString& strUuid)
{
    return strUuid.isEmpty() ? nullptr : pMain->GetTaskByUUID(strUuid);
}

QString TaskText(const CTask* pTask)
{
    return pTask ? pTask->GetNumberText() + QLatin1Char(' ') + pTask->m_strName : QString();
}

QString ProjectText(const CTask* pTask)
{
    const CPack* pProject = pTask ? pTask->GetProject() : nullptr;
    return pProject ? pProject->m_strName : QString();
}

QString DurationUnitText(const CPack& main)
{
    const CConfig* pConfig = main.GetConfig();
    const int nPosition = pConfig ? pConfig->m_nScalePosDuration : -1;
    return nPosition >= 0 && nPosition < CSettings::nUnitTexts ? g_settings.strUnitTexts[0][nPosition] : QString();
}

QString WithUnit(const QString& strValue, const QString& strUnit)
{
    return strUnit.isEmpty() ? strValue : strValue + QLatin1Char(' ') + strUnit;
}

double InUnits(qint64 nSeconds, qint64 nUnit)
{
    return nUnit > 0 ? RoundDouble(double(nSeconds) / double(nUnit), 2) : 0.0;
}
} // namespace

CInfoDBLinkPage::CInfoDBLinkPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CInfoDBLinkPage::~CInfoDBLinkPage()
{
    StoreLayout();
}

qint64 CInfoDBLinkPage::Reserve(const CSerial& link, CPack* pMain)
{
    // As the document's link update judges the tasks' reserves.
    return link.ResolveTasks(pMain) - link.GetDelayTime();
}

bool CInfoDBLinkPage::OnInitDialog()
{
    CTraceScope trace(u"CInfoDBLinkPage::OnInitDialog");
    CBasePage::OnInitDialog();
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    pList->m_pfnColorCallback = CellColour;
    pList->m_pColorContext = this;
    if (pList->GetColumnCountExt() == 0) {
        pList->AddColumnStringId(64170, COL_START_PROJECT, 0, 140, L::kindText, 0, true, true, 255);
        pList->AddColumnStringId(64171, COL_START, 0, 200, L::kindText, 0, true, false, 1024);
        pList->AddColumnStringId(64172, COL_FINISH_PROJECT, 0, 140, L::kindText, 0, true, true, 255);
        pList->AddColumnStringId(64173, COL_FINISH, 0, 200, L::kindText, 0, true, false, 1024);
        pList->AddColumnStringId(64174, COL_TYPE, 0, 90, L::kindText, 0, true, true, 255);
        pList->AddColumnDoubleId(64175, COL_DELAY, 1, 70, L::kindDecimal, 0, true, true, -1e18, 1e18);
        pList->AddColumnDoubleId(64198, COL_RESERVE, 1, 70, L::kindDecimalSigned, 0, true, true, -1e18, 1e18);
        pList->SetColumnDescription(COL_RESERVE, 64199);
        pList->AddColumnStringId(64178, COL_CONFIRMED, 0, 70, L::kindText, 0, false, true, 255);
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    pList->EndEdit(false);
    pList->DeleteAllItems();
    if (!g_settings.ColumnWidths.InfoDBLinkPage.isEmpty())
        pList->SetColumnWidthsText(g_settings.ColumnWidths.InfoDBLinkPage);
    if (!g_settings.ColumnVisibles.InfoDBLinkPage.isEmpty())
        pList->SetColumnVisibilityText(g_settings.ColumnVisibles.InfoDBLinkPage);
    pList->SortByColumn(g_settings.ColumnSort.InfoDBLinkPage, !g_settings.ColumnAsc.InfoDBLinkPage);
    return true;
}

void CInfoDBLinkPage::StoreLayout()
{
    auto* pList = m_bCreated ? Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || pList->GetColumnCountExt() != COL_COUNT)
        return;
    g_settings.ColumnWidths.InfoDBLinkPage = pList->GetColumnWidthsText();
    g_settings.ColumnVisibles.InfoDBLinkPage = pList->GetColumnVisibilityText();
    g_settings.ColumnSort.InfoDBLinkPage = pList->GetSortColumn();
    g_settings.ColumnAsc.InfoDBLinkPage = !pList->IsSortDescending();
}

bool CInfoDBLinkPage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        StoreLayout();
    return CBasePage::event(pEvent);
}

void CInfoDBLinkPage::Load()
{
    CTraceScope trace(u"CInfoDBLinkPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->setUpdatesEnabled(false);
    pList->EndEdit(false);
    pList->DeleteAllItems();
    CPack* pMain = m_pSuperDialog && m_pSuperDialog->m_pMainPack ? m_pSuperDialog->GetLiveMainPack() : nullptr;
    const CKalmoroDoc* pDoc = m_pSuperDialog ? m_pSuperDialog->m_pDoc : nullptr;
    if (pMain && pDoc) {
        const qint64 nUnit = pMain->GetDurationUnitSeconds();
        const QString strUnit = DurationUnitText(*pMain);
        const QString strPercent = LoadResourceString(nIdsPercent);
        for (qsizetype i = 0; i < pDoc->m_aDBLinks.GetSize(); ++i) {
            const CSerial* pLink = pDoc->m_aDBLinks.GetAt(i);
            const CTask* pStart = OpenEnd(pMain, pLink->m_strStartUuid);
            const CTask* pFinish = OpenEnd(pMain, pLink->m_strFinishUuid);
            if (!pStart && !pFinish)
                continue;
            const int nRow = pList->AppendItem();
            pList->SetItemData(nRow, quint64((pFinish ? pFinish : pStart)->m_nId));
            pList->SetItemString(nRow, COL_START_PROJECT, ProjectText(pStart));
            pList->SetItemString(nRow, COL_START, TaskText(pStart));
            pList->SetItemString(nRow, COL_FINISH_PROJECT, ProjectText(pFinish));
            pList->SetItemString(nRow, COL_FINISH, TaskText(pFinish));
            pList->SetItemString(nRow, COL_TYPE, GetSerialTypeName(pLink->m_nTypeLink));
            pList->SetItemString(
                nRow, COL_DELAY,
                pLink->m_nTypeDelay == typeDelayRelative
                    ? WithUnit(DoubleToText(RoundDouble(pLink->m_dDelayRelative * 100.0, 2)), strPercent)
                    : WithUnit(DoubleToText(InUnits(pLink->m_nDelayTime, nUnit)), strUnit));
            const qint64 nReserve = Reserve(*pLink, pMain);
            pList->SetItemString(nRow, COL_RESERVE, WithUnit(FormatSignedValue(InUnits(nReserve, nUnit)), strUnit));
            pList->SetItemValue(nRow, COL_RESERVE, nReserve < 0 ? 1 : 0);
            pList->SetItemString(nRow, COL_CONFIRMED, LoadResourceString(pLink->m_nStoredFlag ? nIdsYes : nIdsNo));
        }
    }
    pList->setUpdatesEnabled(true);
    pList->Resort();
}

bool CInfoDBLinkPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnLinkDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CInfoDBLinkPage::OnLinkDblClick()
{
    CTraceScope trace(u"CInfoDBLinkPage::OnLinkDblClick");
    GoToSelected(IDC_LIST);
}

void CInfoDBLinkPage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CInfoDBLinkPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || nColumn != COL_RESERVE || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    if (pList->GetItemValue(nRow, COL_RESERVE) == 1)
        colourBack = g_settings.colorrefBGConflict;
}
