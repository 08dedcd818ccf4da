#include "dialogs/ColorPage.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/ColorDialog.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlNode.h"

#include <QAbstractButton>

#include <algorithm>

namespace
{
constexpr int nKinds = 6;
} // namespace

CColorPage::CColorPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CColorPage::~CColorPage() = default;

bool CColorPage::OnInitDialog()
{
    CTraceScope trace(u"CColorPage::OnInitDialog");
    CBasePage::OnInitDialog();
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    for (int nId : {int(IDC_RESET), int(IDC_AUTOMATIC), int(IDC_UP), int(IDC_DOWN)})
        SetAnchor(nId, 1, 0, 1, 0);
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST)) {
        if (pList->GetColumnCountExt() == 0)
            AddColumns();
        pList->m_pfnColorCallback = CellColour;
        pList->m_pColorContext = this;
        pList->m_pfnCustomEditCallback = CustomEdit;
        pList->m_pCustomEditContext = this;
    }
    if (!m_bConnected) {
        m_bConnected = true;
        const std::pair<int, void (CColorPage::*)()> arrButtons[] = {{IDC_RESET, &CColorPage::OnResourceReset},
                                                                     {IDC_AUTOMATIC, &CColorPage::OnResourceAutomatic},
                                                                     {IDC_UP, &CColorPage::OnResourceUp},
                                                                     {IDC_DOWN, &CColorPage::OnResourceDown}};
        for (const auto& [nId, pfn] : arrButtons) {
            if (auto* pButton = Item<QAbstractButton>(nId))
                connect(pButton, &QAbstractButton::clicked, this, [this, pfn] { (this->*pfn)(); });
        }
    }
    for (int nId : {int(IDC_UP), int(IDC_DOWN)}) {
        if (QWidget* pButton = FindItem(nId))
            pButton->setEnabled(false);
    }
    return true;
}

void CColorPage::AddColumns()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    using L = CVelmoraxListCtrlExt;
    pList->AddColumnStringId(24160, 0, 1, 60, L::kindId, 0, false, true, 255);
    pList->AddColumnStringId(24463, 1, 0, 70, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24217, 2, 0, 200, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24034, 3, 0, 70, L::kindText, 0, false, true, 255);
    pList->AddColumnDoubleId(24046, 4, 0, 70, L::kindDecimal, 0, true, true, 0, 2147483647);
    pList->AddColumnBoolOrCustomId(24038, 5, 0, 70, L::kindCustom, 3, true, false);
}

void CColorPage::AddResurce(int nKind, int nId, COLORREF colour, CResourceReference* pPool)
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    const int nRow = pList->AppendItem();
    // The item data names the row's record, which holds kind, id and colour.
    pList->SetItemData(nRow, quint64(m_rows.size()));
    m_rows.append({nKind, nId, int(colour)});
    const int nBase = pPool && nKind >= 0 && nKind < 9 ? pPool->m_nStep[nKind] : 0;
    pList->SetItemString(nRow, 0, FormatResourceId(nId, nBase));
    pList->SetItemString(nRow, 1, GetResourceKindText(nKind));
    if (pPool) {
        pList->SetItemString(nRow, 2, pPool->GetResourceName(nKind, nId, 0, 0));
        const CXmlNode node = pPool->GetNodeResource(nKind, nId);
        pList->SetItemString(nRow, 3, node.IsNull() ? QString() : node.GetAttribute(u"code"));
        const QString strCost = node.IsNull() ? QString() : node.GetAttribute(u"cost");
        pList->SetItemDouble(nRow, 4, strCost.isEmpty() ? 0.0 : ParseDecimalText(strCost));
    } else {
        pList->SetItemDouble(nRow, 4, 0.0);
    }
}

void CColorPage::Load()
{
    CTraceScope trace(u"CColorPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const CPack* pCopy = m_pSuperDialog ? m_pSuperDialog->m_pPackCopy : nullptr;
    if (!pList)
        return;
    CResourceReference* pPool = GetPool();
    CResourceFilter filter;
    if (const CPack* pShown = m_pSuperDialog ? m_pSuperDialog->m_pPack : nullptr)
        pShown->AddResourcesToFilter(filter, 0);
    if (pPool)
        filter.AddReferencedEntries(pPool, nullptr, 0);
    for (int nKind = 0; nKind < nKinds; ++nKind) {
        CMapResources& map = filter.GetMapResources(nKind);
        QList<int> ids;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            int nId = 0;
            int nValue = 0;
            map.GetNextAssoc(pos, nId, nValue);
            ids.append(nId);
        }
        for (int nId : ids)
            map.SetAt(nId, 1);
    }
    pList->setUpdatesEnabled(false);
    pList->EndEdit(true);
    pList->DeleteAllItems();
    m_rows.clear();
    // The stored order first, for the resources still in use.
    if (pCopy) {
        for (const CResourceColor* pColor : pCopy->m_resourceColors) {
            if (pColor->m_nKind < 0 || pColor->m_nKind >= nKinds)
                continue;
            CMapResources& map = filter.GetMapResources(pColor->m_nKind);
            int nValue = 0;
            if (!map.Lookup(pColor->m_nId, nValue) || nValue == 0)
                continue;
            AddResurce(pColor->m_nKind, pColor->m_nId, COLORREF(pColor->m_nColor), pPool);
            map.SetAt(pColor->m_nId, 0);
        }
    }
    // Then the others by kind and name.
    for (int nKind = 0; nKind < nKinds; ++nKind) {
        const CMapResources& map = filter.GetMapResources(nKind);
        QList<std::pair<QString, int>> rest;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            int nId = 0;
            int nValue = 0;
            map.GetNextAssoc(pos, nId, nValue);
            if (nValue != 0)
                rest.append({pPool ? pPool->GetResourceName(nKind, nId, 0, 0) : QString(), nId});
        }
        std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
            const int nOrder = QString::compare(a.first, b.first, Qt::CaseInsensitive);
            return nOrder != 0 ? nOrder < 0 : a.second < b.second;
        });
        for (const auto& [strName, nId] : rest)
            AddResurce(nKind, nId, colorNone, pPool);
    }
    pList->setUpdatesEnabled(true);
    pList->viewport()->update();
}

bool CColorPage::Save()
{
    CTraceScope trace(u"CColorPage::Save");
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (pList)
        pList->EndEdit(true);
    if (!m_pSuperDialog || m_pSuperDialog->GetType() != 1 || !m_pSuperDialog->m_pPackCopy)
        return true;
    CResourceColors& colors = m_pSuperDialog->m_pPackCopy->m_resourceColors;
    colors.RemoveAllDelete();
    for (const auto& row : GetRows()) {
        if (COLORREF(row[2]) != colorNone)
            colors.AddTail(new CResourceColor(row[0], row[1], row[2]));
    }
    return true;
}

QList<std::array<int, 3>> CColorPage::GetRows() const
{
    QList<std::array<int, 3>> rows;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    for (int nRow = 0; pList && nRow < pList->GetRowCount(); ++nRow) {
        rows.append(m_rows.value(qsizetype(pList->GetItemData(nRow))));
    }
    return rows;
}

COLORREF CColorPage::GetRowColor(int nRow) const
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const qsizetype nIndex =
        pList && nRow >= 0 && nRow < pList->GetRowCount() ? qsizetype(pList->GetItemData(nRow)) : -1;
    return nIndex >= 0 && nIndex < m_rows.size() ? COLORREF(m_rows[nIndex][2]) : colorNone;
}

void CColorPage::SetRowColor(int nRow, COLORREF colour)
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const qsizetype nIndex =
        pList && nRow >= 0 && nRow < pList->GetRowCount() ? qsizetype(pList->GetItemData(nRow)) : -1;
    if (nIndex >= 0 && nIndex < m_rows.size())
        m_rows[nIndex][2] = int(colour);
}

COLORREF CColorPage::ChosenColor(COLORREF colour)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, 180, nSaturation);
}

void CColorPage::ChooseColor(int nRow)
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    CColorDialog dialog(GetRowColor(nRow), nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    SetRowColor(nRow, ChosenColor(dialog.GetColor()));
    pList->viewport()->update();
}

void CColorPage::CustomEdit(QString&, int nRow, int, void* pContext)
{
    if (auto* pPage = static_cast<CColorPage*>(pContext))
        pPage->ChooseColor(nRow);
}

void CColorPage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CColorPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (nColumn != nColorColumn || !pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    const COLORREF colour = pPage->GetRowColor(nRow);
    if (colour != colorNone)
        colourBack = colour;
}

void CColorPage::OnResourceReset()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(true);
    for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
        SetRowColor(nRow, colorNone);
    pList->viewport()->update();
}

void CColorPage::OnResourceAutomatic()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(true);
    const int nRows = pList->GetRowCount();
    const float fStep = 240.0f / float(nRows + 1);
    for (int j = 0; j < nRows; ++j) {
        const int nHue = int(float(j) * fStep) % 240;
        SetRowColor(j, HlsToRgb(nHue, 180, 240));
    }
    pList->viewport()->update();
}

void CColorPage::MoveSelected(int nStep)
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(true);
    const int nRow = pList->GetSelectedItem();
    const int nOther = nRow + nStep;
    if (nRow < 0 || nOther < 0 || nOther >= pList->GetRowCount())
        return;
    pList->SwapItems(nRow, nOther);
    pList->SetSelectedItem(nOther);
    pList->EnsureVisible(nOther, false);
    OnListResourceSelect();
    pList->viewport()->update();
}

void CColorPage::OnResourceUp()
{
    MoveSelected(-1);
}

void CColorPage::OnResourceDown()
{
    MoveSelected(1);
}

void CColorPage::OnListResourceSelect()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0)
        return;
    if (QWidget* pUp = FindItem(IDC_UP))
        pUp->setEnabled(nRow > 0);
    if (QWidget* pDown = FindItem(IDC_DOWN))
        pDown->setEnabled(nRow < pList->GetRowCount() - 1);
}

bool CColorPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST &&
        (nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN || nCode == CVelmoraxListCtrlExt::LVEN_CHANGED)) {
        OnListResourceSelect();
        return nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}
