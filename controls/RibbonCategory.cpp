#include "controls/RibbonCategory.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonPanel.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>

namespace
{
constexpr int kPanelSpacing = 0;
} // namespace

// The page of a category: lays its panels out again whenever its width changes.
class CRibbonCategory::CPage : public QWidget
{
public:
    explicit CPage(CRibbonCategory* pCategory) : m_pCategory(pCategory) {}

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QWidget::resizeEvent(pEvent);
        m_pCategory->RecalcLayout(pEvent->size().width());
    }

private:
    CRibbonCategory* m_pCategory;
};

CRibbonCategory::CRibbonCategory(CRibbonBar* pBar, const QString& strName, unsigned nSmallImagesId,
                                 unsigned nLargeImagesId, unsigned nContextId, const QString& strContextName,
                                 EColor color)
    : m_pBar(pBar), m_strName(strName), m_strDefaultName(strName), m_nContextId(nContextId),
      m_strContextName(strContextName), m_color(color), m_bWidgetsBuilt(!pBar || !pBar->IsBuildPagesWhenShown()),
      m_pPage(new CPage(this)), m_pLayout(new QHBoxLayout(m_pPage))
{
    if (nSmallImagesId)
        m_smallImages.Create(nSmallImagesId, 16);
    if (nLargeImagesId)
        m_largeImages.Create(nLargeImagesId, 32);
    // The page may be narrower than its panels: they collapse instead of widening the frame.
    m_pPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pLayout->setContentsMargins(2, 2, 2, 2);
    m_pLayout->setSpacing(kPanelSpacing);
    m_pLayout->addStretch(1);
}

CRibbonCategory::~CRibbonCategory()
{
    m_hidden.clear();
    delete m_pPage;
}

void CRibbonCategory::BuildWidgets()
{
    if (m_bWidgetsBuilt)
        return;
    m_bWidgetsBuilt = true;
    for (CRibbonPanel* pPanel : m_panels)
        pPanel->BuildWidgets();
}

QColor CRibbonCategory::ColorOf(EColor color)
{
    switch (color) {
    case colorRed:
        return QColor(0xD0, 0x3A, 0x3A);
    case colorOrange:
        return QColor(0xE0, 0x8A, 0x20);
    case colorYellow:
        return QColor(0xD8, 0xC0, 0x20);
    case colorGreen:
        return QColor(0x3C, 0xA0, 0x3C);
    case colorBlue:
        return QColor(0x2F, 0x6F, 0xD0);
    case colorIndigo:
        return QColor(0x4B, 0x3C, 0xB0);
    case colorViolet:
        return QColor(0x9A, 0x3C, 0xB8);
    case colorNone:
        break;
    }
    return QColor();
}

void CRibbonCategory::SetName(const QString& strName)
{
    if (m_strName == strName)
        return;
    m_strName = strName;
    if (m_pBar)
        m_pBar->RecalcLayout();
}

void CRibbonCategory::SetCustomizeKey(const QString& strKey, int nDefaultOrder)
{
    m_strCustomizeKey = strKey;
    m_nDefaultOrder = nDefaultOrder;
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& strCaption, const QIcon& icon)
{
    auto* pPanel = new CRibbonPanel(this, strCaption, icon, m_pPage);
    m_pLayout->insertWidget(m_pLayout->count() - 1, pPanel);
    m_panels.push_back(pPanel);
    // The key is the caption, made unique among the built panels; it never starts with the
    // "*" of the user's panels.
    QString strBase = strCaption.startsWith(u'*') ? u'_' + strCaption : strCaption;
    QString strKey = strBase;
    for (int n = 2; FindPanelByKey(strKey); ++n)
        strKey = QStringLiteral("%1#%2").arg(strBase).arg(n);
    pPanel->SetCustomizeKey(strKey, m_nPanelsAdded++, false);
    return pPanel;
}

CRibbonPanel* CRibbonCategory::AddCustomPanel(const QString& strKey, const QString& strCaption)
{
    auto* pPanel = new CRibbonPanel(this, strCaption, QIcon(), m_pPage);
    m_pLayout->insertWidget(m_pLayout->count() - 1, pPanel);
    m_panels.push_back(pPanel);
    pPanel->SetCustomizeKey(strKey, m_nPanelsAdded++, true);
    return pPanel;
}

CRibbonPanel* CRibbonCategory::FindPanelByKey(const QString& strKey) const
{
    for (CRibbonPanel* pPanel : m_panels) {
        if (pPanel->GetCustomizeKey() == strKey)
            return pPanel;
    }
    return nullptr;
}

bool CRibbonCategory::RemovePanel(CRibbonPanel* pPanel)
{
    const auto it = std::find(m_panels.begin(), m_panels.end(), pPanel);
    if (it == m_panels.end())
        return false;
    m_panels.erase(it);
    m_pLayout->removeWidget(pPanel);
    delete pPanel;
    return true;
}

void CRibbonCategory::SetPanelOrder(const std::vector<CRibbonPanel*>& listPanels)
{
    if (listPanels.size() != m_panels.size() ||
        !std::is_permutation(listPanels.begin(), listPanels.end(), m_panels.begin()))
        return;
    if (listPanels == m_panels)
        return;
    m_panels = listPanels;
    ReinsertPanels();
}

void CRibbonCategory::ReinsertPanels()
{
    for (CRibbonPanel* pPanel : m_panels)
        m_pLayout->removeWidget(pPanel);
    for (CRibbonPanel* pPanel : m_panels)
        m_pLayout->insertWidget(m_pLayout->count() - 1, pPanel);
}

CRibbonPanel* CRibbonCategory::GetPanel(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPanelCount() ? m_panels[size_t(nIndex)] : nullptr;
}

CRibbonPanel* CRibbonCategory::FindPanelByCaption(const QString& strCaption) const
{
    for (CRibbonPanel* pPanel : m_panels) {
        if (pPanel->GetCaption() == strCaption)
            return pPanel;
    }
    return nullptr;
}

CRibbonElement* CRibbonCategory::AddHidden(std::unique_ptr<CRibbonElement> pElement)
{
    if (!pElement)
        return nullptr;
    CRibbonElement* pRaw = pElement.get();
    m_hidden.push_back(std::move(pElement));
    pRaw->SetOwner(m_pBar, this, nullptr);
    return pRaw;
}

CRibbonElement* CRibbonCategory::GetHidden(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetHiddenCount() ? m_hidden[size_t(nIndex)].get() : nullptr;
}

CRibbonElement* CRibbonCategory::FindByID(unsigned nId, bool bVisibleOnly) const
{
    for (CRibbonPanel* pPanel : m_panels) {
        if (CRibbonElement* pFound = pPanel->FindByID(nId))
            return pFound;
    }
    if (bVisibleOnly)
        return nullptr;
    for (const auto& pElement : m_hidden) {
        if (CRibbonElement* pFound = pElement->FindByID(nId))
            return pFound;
    }
    return nullptr;
}

void CRibbonCategory::GetElementsByID(unsigned nId, QList<CRibbonElement*>& list) const
{
    for (CRibbonPanel* pPanel : m_panels)
        pPanel->GetElementsByID(nId, list);
    for (const auto& pElement : m_hidden)
        pElement->GetElementsByID(nId, list);
}

int CRibbonCategory::ChooseCollapsed(const std::vector<int>& listFull, const std::vector<int>& listCollapsed,
                                     int nWidth, int nSpacing)
{
    const int nCount = int(listFull.size());
    if (nCount == 0)
        return 0;
    // Start with every panel whole and trade the rightmost whole panel for its collapsed
    // form until the total fits: O(n).
    long long nTotal = std::accumulate(listFull.begin(), listFull.end(), 0LL) + (long long)nSpacing * (nCount - 1);
    int nCollapsed = 0;
    while (nTotal > nWidth && nCollapsed < nCount) {
        const size_t i = size_t(nCount - 1 - nCollapsed);
        nTotal -= listFull[i] - listCollapsed[i];
        ++nCollapsed;
    }
    return nCollapsed;
}

void CRibbonCategory::RecalcLayout(int nWidth)
{
    if (!m_bWidgetsBuilt)
        return;
    // Panels the user hid take no room.
    std::vector<CRibbonPanel*> listShown;
    std::vector<int> listFull;
    std::vector<int> listCollapsed;
    for (CRibbonPanel* pPanel : m_panels) {
        if (!pPanel->IsShownByUser())
            continue;
        listShown.push_back(pPanel);
        listFull.push_back(pPanel->GetFullWidth());
        listCollapsed.push_back(pPanel->GetCollapsedWidth());
    }
    const QMargins margins = m_pLayout->contentsMargins();
    const int nCollapsed =
        ChooseCollapsed(listFull, listCollapsed, nWidth - margins.left() - margins.right(), m_pLayout->spacing());
    const int nShown = int(listShown.size());
    for (int i = 0; i < nShown; ++i)
        listShown[size_t(i)]->SetCollapsed(i >= nShown - nCollapsed);
}

void CRibbonCategory::ClosePopups()
{
    for (CRibbonPanel* pPanel : m_panels)
        pPanel->ClosePopup();
}
