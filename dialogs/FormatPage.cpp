#include "dialogs/FormatPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr unsigned nIdsTaskGroup = 26236;
constexpr unsigned nIdsSubprojectGroup = 26235;
constexpr unsigned arrPositionIds[] = {26226, 26231, 26228, 26229, 26230, 26233, 26232};
} // namespace

CFormatPage::CFormatPage() : CBasePage(nTemplateId, 0, -1) {}

CFormatPage::~CFormatPage() = default;

int CFormatPage::GetHelpId() const
{
    return m_pSuperDialog && m_pSuperDialog->GetType() == 0 ? 21477 : 21275;
}

const QStringList& CFormatPage::GetFieldCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const QStringView strPlaceholder : g_strLabelPlaceholders)
            list.append(strPlaceholder.toString());
        return list;
    }();
    return codes;
}

QString CFormatPage::GetFieldDescription(int nRow)
{
    const unsigned nId = GetLabelPlaceholderDescriptionId(nRow);
    if (nId == 0)
        return QString();
    // The twenty user fields share one description, formatted with the field's number.
    if (nId == 26330)
        return LoadResourceString(nId).replace(QStringLiteral("%d"), QString::number(nRow - 27));
    return LoadResourceString(nId);
}

QList<int> CFormatPage::Groups() const
{
    switch (m_pSuperDialog ? m_pSuperDialog->GetType() : -1) {
    case 0:
        return {0};
    case 1:
        return {0, 1};
    case 2:
        return {1};
    default:
        return {};
    }
}

bool CFormatPage::OnInitDialog()
{
    CTraceScope trace(u"CFormatPage::OnInitDialog");
    CBasePage::OnInitDialog();
    if (auto* pFields = Item<CVelmoraxListCtrlExt>(IDC_FIELDS); pFields && pFields->GetColumnCountExt() == 0) {
        pFields->AddColumnStringId(24217, 0, 0, 130, CVelmoraxListCtrlExt::kindText, 0, true, true, 255);
        pFields->AddColumnStringId(24076, 1, 0, 260, CVelmoraxListCtrlExt::kindText, 0, true, true, 255);
    }
    if (auto* pFormats = Item<CVelmoraxListCtrlExt>(IDC_FORMATS); pFormats && pFormats->GetColumnCountExt() == 0) {
        pFormats->AddColumnStringId(24463, 0, 0, 70, CVelmoraxListCtrlExt::kindText, 0, true, true, 255);
        pFormats->AddColumnStringId(24333, 1, 0, 140, CVelmoraxListCtrlExt::kindText, 0, true, true, 255);
        pFormats->AddColumnStringId(24406, 2, 0, 220, CVelmoraxListCtrlExt::kindText, 3, true, false, 1024);
    }
    SetAnchor(IDC_FIELDS, 0.0f, 0.0f, 0.5f, 1.0f);
    SetAnchor(IDC_BETWEEN, 0.5f, 0.0f, 0.5f, 0.0f);
    SetAnchor(IDC_FORMATS, 0.5f, 0.0f, 1.0f, 1.0f);
    return true;
}

void CFormatPage::Load()
{
    CTraceScope trace(u"CFormatPage::Load");
    m_bLoadPending = false;
    auto* pFormats = Item<CVelmoraxListCtrlExt>(IDC_FORMATS);
    auto* pFields = Item<CVelmoraxListCtrlExt>(IDC_FIELDS);
    if (!pFormats || !pFields)
        return;
    pFormats->setUpdatesEnabled(false);
    pFormats->EndEdit(true);
    pFormats->DeleteAllItems();
    const int nType = m_pSuperDialog ? m_pSuperDialog->GetType() : -1;
    const CTask* pTask = m_pSuperDialog ? m_pSuperDialog->m_pTaskCopy : nullptr;
    const CPack* pPack = m_pSuperDialog ? m_pSuperDialog->m_pPackCopy : nullptr;
    for (int nGroup : Groups()) {
        for (int nPosition = 0; nPosition < CShape::nTextPositions; ++nPosition) {
            QString strText;
            if (nType == 1 && pPack)
                strText = pPack->m_strTextDefaultPosition[nGroup][nPosition];
            else if (nType == 0 && pTask)
                strText = pTask->GetTextPosition(nPosition, true);
            else if (nType == 2 && pPack)
                strText = pPack->GetTextPosition(nPosition, true);
            const int nRow = pFormats->AppendItem();
            pFormats->SetItemData(nRow, quint64(nGroup * CShape::nTextPositions + nPosition));
            pFormats->SetItemString(nRow, 0, LoadResourceString(nGroup == 0 ? nIdsTaskGroup : nIdsSubprojectGroup));
            pFormats->SetItemString(nRow, 1, LoadResourceString(arrPositionIds[nPosition]));
            pFormats->SetItemString(nRow, 2, strText);
        }
    }
    pFormats->setUpdatesEnabled(true);
    pFormats->StretchColumnToClient(2);

    pFields->setUpdatesEnabled(false);
    pFields->EndEdit(true);
    pFields->DeleteAllItems();
    const QStringList& codes = GetFieldCodes();
    for (int n = 0; n < nFieldCodes; ++n) {
        const int nRow = pFields->AppendItem();
        pFields->SetItemString(nRow, 0, codes[n]);
        pFields->SetItemString(nRow, 1, GetFieldDescription(n));
    }
    pFields->setUpdatesEnabled(true);
    pFields->StretchColumnToClient(1);
}

bool CFormatPage::Save()
{
    CTraceScope trace(u"CFormatPage::Save");
    auto* pFormats = Item<CVelmoraxListCtrlExt>(IDC_FORMATS);
    if (!pFormats || !m_pSuperDialog)
        return true;
    pFormats->EndEdit(true);
    const int nType = m_pSuperDialog->GetType();
    CTask* pTask = m_pSuperDialog->m_pTaskCopy;
    CPack* pPack = m_pSuperDialog->m_pPackCopy;
    // The rows are found by their group and position, whatever order the user sorted them in.
    for (int nRow = 0; nRow < pFormats->GetRowCount(); ++nRow) {
        const int nSlot = int(pFormats->GetItemData(nRow));
        const int nGroup = nSlot / CShape::nTextPositions;
        const int nPosition = nSlot % CShape::nTextPositions;
        const QString strText = pFormats->GetItemString(nRow, 2);
        if (nType == 1 && pPack)
            pPack->m_strTextDefaultPosition[nGroup][nPosition] = strText;
        else if (nType == 0 && pTask)
            pTask->m_strTextPosition.Set(nPosition, strText);
        else if (nType == 2 && pPack)
            pPack->m_strTextPosition.Set(nPosition, strText);
    }
    return true;
}

bool CFormatPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_FIELDS && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnTextAddField();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CFormatPage::OnTextAddField()
{
    auto* pFields = Item<CVelmoraxListCtrlExt>(IDC_FIELDS);
    auto* pFormats = Item<CVelmoraxListCtrlExt>(IDC_FORMATS);
    const int nField = pFields ? pFields->GetSelectedItem() : -1;
    const int nFormat = pFormats ? pFormats->GetSelectedItem() : -1;
    if (nField < 0 || nFormat < 0)
        return;
    pFormats->EndEdit(true);
    pFormats->SetItemString(nFormat, 2, pFormats->GetItemString(nFormat, 2) + pFields->GetItemString(nField, 0));
    pFormats->viewport()->update();
}
