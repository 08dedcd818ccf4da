#include "dialogs/InfoExternalLinksPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxHyperEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/BaseInfoConflictPage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "server/ExternalLinks.h"

#include <QApplication>

#include <algorithm>

namespace
{
constexpr quint64 nLinkRow = quint64(-1);
} // namespace

CInfoExternalLinksPage::CInfoExternalLinksPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CInfoExternalLinksPage::~CInfoExternalLinksPage() = default;

bool CInfoExternalLinksPage::OnInitDialog()
{
    CTraceScope trace(u"CInfoExternalLinksPage::OnInitDialog");
    CBasePage::OnInitDialog();
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST)) {
        pList->m_pfnColorCallback = CellColour;
        pList->m_pColorContext = this;
        if (pList->GetColumnCountExt() == 0) {
            using L = CVelmoraxListCtrlExt;
            pList->AddColumnStringId(24160, 0, 0, 60, L::kindId, 0, true, false, 255);
            pList->AddColumnStringId(24217, 1, 0, 280, L::kindText, 0, true, false, 1024);
            pList->AddColumnStringId(24112, 2, 0, 200, L::kindText, 0, true, false, 4096);
            // The rows stay in the order of the elements.
            pList->m_bHeaderSort = 0;
        }
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CInfoExternalLinksPage::Load()
{
    CTraceScope trace(u"CInfoExternalLinksPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(false);
    pList->DeleteAllItems();
    CPack* pPack = CBaseInfoConflictPage::CurrentPack(m_pSuperDialog);
    if (pPack) {
        CShapes shapes;
        pPack->GetAllShapes(shapes);
        SortShapesByOutline(shapes);
        QList<const CShape*> elements;
        if (!pPack->m_bPortfolio)
            elements.append(pPack);
        for (const CShape* pShape : shapes)
            elements.append(pShape);
        for (const CShape* pShape : elements) {
            CExternalLinks links;
            links.ParseText(pShape->m_strNotes);
            if (links.IsEmpty())
                continue;
            const int nElement = pList->AppendItem();
            pList->SetItemData(nElement, quint64(pShape->m_nId));
            pList->SetItemString(nElement, 0, pShape->m_nId == 0 ? QStringLiteral("*") : pShape->GetNumberText());
            pList->SetItemString(nElement, 1, pShape->m_strName);
            for (const CExternalLink* pLink : links) {
                const int nRow = pList->AppendItem();
                pList->SetItemData(nRow, nLinkRow);
                pList->SetItemString(nRow, 1, pLink->m_strCaption);
                pList->SetItemString(nRow, 2, pLink->m_strLink);
            }
        }
    }
    pList->StretchColumnToClient(2);
}

bool CInfoExternalLinksPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnExternalLinksDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CInfoExternalLinksPage::OnExternalLinksDblClick()
{
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    const int nRow = pList ? pList->GetSelectedItem() : -1;
    if (nRow < 0 || !m_pSuperDialog)
        return;
    const quint64 nData = pList->GetItemData(nRow);
    if (nData == nLinkRow) {
        if (!CVelmoraxHyperEdit::OpenLink(pList->GetItemString(nRow, 2)))
            QApplication::beep();
        return;
    }
    const CPack* pPack = CBaseInfoConflictPage::CurrentPack(m_pSuperDialog);
    const qint64 nId = qint64(nData);
    const CShape* pShape = pPack ? (nId == pPack->m_nId ? pPack : pPack->GetShapeById(nId)) : nullptr;
    if (!pShape)
        return;
    // The element opens on its last page, where its notes are.
    const int nKind = pShape->IsPack() ? (nId == 0 ? 1 : 2) : 0;
    m_pSuperDialog->m_nActivePage[size_t(nKind)] = 99;
    m_pSuperDialog->GoToShape(nId);
}

COLORREF CInfoExternalLinksPage::SelectedElementColor(COLORREF colour)
{
    return SelectedRowColor(colour);
}

void CInfoExternalLinksPage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    auto* pPage = static_cast<CInfoExternalLinksPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount() || pList->GetItemData(nRow) == nLinkRow)
        return;
    colourBack = pList->GetSelectedItem() == nRow ? SelectedElementColor(g_settings.colorrefHighlight)
                                                  : g_settings.colorrefHighlight;
}
