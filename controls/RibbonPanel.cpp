#include "controls/RibbonPanel.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CRibbonPanel::CRibbonPanel(CRibbonCategory* pCategory, const QString& strCaption, const QIcon& icon, QWidget* pParent)
    : QWidget(pParent), m_pCategory(pCategory), m_strCaption(strCaption), m_strDefaultCaption(strCaption), m_icon(icon)
{
    if (!m_pCategory || m_pCategory->AreWidgetsBuilt())
        BuildWidgets();
}

void CRibbonPanel::BuildWidgets()
{
    if (m_pContent)
        return;
    m_pContent = new QWidget(this);
    m_pColumns = new QHBoxLayout;
    m_pCaptionLabel = new QLabel(m_strCaption, m_pContent);
    m_pCollapsedButton = new QToolButton(this);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(2, 0, 0, 0);
    pLayout->setSpacing(2);
    auto* pContentLayout = new QVBoxLayout(m_pContent);
    pContentLayout->setContentsMargins(2, 2, 2, 0);
    pContentLayout->setSpacing(1);
    m_pColumns->setContentsMargins(0, 0, 0, 0);
    m_pColumns->setSpacing(2);
    pContentLayout->addLayout(m_pColumns, 1);
    m_pCaptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pCaptionLabel->setForegroundRole(QPalette::PlaceholderText);
    pContentLayout->addWidget(m_pCaptionLabel);
    pLayout->addWidget(m_pContent);

    m_pCollapsedButton->setText(m_strCaption);
    m_pCollapsedButton->setIcon(m_icon);
    m_pCollapsedButton->setIconSize(QSize(16, 16));
    m_pCollapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pCollapsedButton->setAutoRaise(true);
    m_pCollapsedButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pCollapsedButton->hide();
    connect(m_pCollapsedButton, &QToolButton::clicked, this, [this] { ShowPopup(); });
    pLayout->addWidget(m_pCollapsedButton);

    auto* pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::VLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLayout->addWidget(pLine);

    for (const auto& pElement : m_elements)
        PlaceWidget(pElement.get());
}

CRibbonPanel::~CRibbonPanel()
{
    // The elements' widgets die with the panel's widgets; the elements go first so that
    // they do not touch widgets being destroyed.
    m_elements.clear();
    delete m_pPopup;
}

void CRibbonPanel::SetCaption(const QString& strCaption)
{
    m_strCaption = strCaption;
    if (!m_pContent)
        return;
    m_pCaptionLabel->setText(strCaption);
    m_pCollapsedButton->setText(strCaption);
}

void CRibbonPanel::SetCustomizeKey(const QString& strKey, int nDefaultOrder, bool bCustom)
{
    m_strCustomizeKey = strKey;
    m_nDefaultOrder = nDefaultOrder;
    m_bCustom = bCustom;
}

void CRibbonPanel::SetShownByUser(bool bShown)
{
    // A panel made while its page shows would only show at the next event: it shows now.
    if (m_bShownByUser == bShown && isHidden() != bShown)
        return;
    m_bShownByUser = bShown;
    if (!bShown)
        ClosePopup();
    setVisible(bShown);
}

QVBoxLayout* CRibbonPanel::CurrentSmallColumn()
{
    if (!m_pSmallColumn || m_nSmallRows >= kRowsPerColumn) {
        m_pSmallColumn = new QVBoxLayout;
        m_pSmallColumn->setSpacing(1);
        m_pColumns->addLayout(m_pSmallColumn);
        m_nSmallRows = 0;
    }
    ++m_nSmallRows;
    return m_pSmallColumn;
}

CRibbonElement* CRibbonPanel::Add(std::unique_ptr<CRibbonElement> pElement)
{
    if (!pElement)
        return nullptr;
    CRibbonElement* pRaw = pElement.get();
    m_elements.push_back(std::move(pElement));
    pRaw->SetOwner(m_pCategory ? m_pCategory->GetRibbonBar() : nullptr, m_pCategory, this);
    if (m_pContent)
        PlaceWidget(pRaw);
    return pRaw;
}

void CRibbonPanel::PlaceWidget(CRibbonElement* pElement)
{
    QWidget* pWidget = pElement->CreateWidget(m_pContent);
    if (pElement->GetKind() == CRibbonElement::kindSeparator) {
        m_pColumns->addWidget(pWidget);
        m_pSmallColumn = nullptr;
    } else if (pElement->IsLarge()) {
        m_pColumns->addWidget(pWidget);
        m_pSmallColumn = nullptr;
    } else {
        CurrentSmallColumn()->addWidget(pWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    if (m_pSmallColumn && m_nSmallRows == 1)
        m_pSmallColumn->addStretch(1);
    else if (m_pSmallColumn) {
        // Keep the stretch last in the column.
        QLayoutItem* pStretch = nullptr;
        for (int i = 0; i < m_pSmallColumn->count(); ++i) {
            if (m_pSmallColumn->itemAt(i)->spacerItem())
                pStretch = m_pSmallColumn->takeAt(i);
        }
        delete pStretch;
        m_pSmallColumn->addStretch(1);
    }
}

CRibbonElement* CRibbonPanel::AddButton(unsigned nId, const QString& strText, int nSmallImage, int nLargeImage)
{
    return Add(std::make_unique<CRibbonElement>(CRibbonElement::kindButton, nId, strText, nSmallImage, nLargeImage));
}

void CRibbonPanel::AddSeparator()
{
    Add(std::make_unique<CRibbonElement>(CRibbonElement::kindSeparator, 0));
}

CRibbonElement* CRibbonPanel::GetElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_elements[size_t(nIndex)].get() : nullptr;
}

CRibbonElement* CRibbonPanel::FindByID(unsigned nId) const
{
    for (const auto& pElement : m_elements) {
        if (CRibbonElement* pFound = pElement->FindByID(nId))
            return pFound;
    }
    return nullptr;
}

void CRibbonPanel::GetElementsByID(unsigned nId, QList<CRibbonElement*>& list) const
{
    for (const auto& pElement : m_elements)
        pElement->GetElementsByID(nId, list);
}

void CRibbonPanel::SetCollapsed(bool bCollapsed)
{
    if (m_bCollapsed == bCollapsed)
        return;
    BuildWidgets();
    m_bCollapsed = bCollapsed;
    auto* pLayout = static_cast<QHBoxLayout*>(layout());
    if (bCollapsed) {
        if (!m_pPopup) {
            m_pPopup = new QFrame(nullptr, Qt::Popup);
            m_pPopup->setFrameShape(QFrame::StyledPanel);
            auto* pPopupLayout = new QVBoxLayout(m_pPopup);
            pPopupLayout->setContentsMargins(2, 2, 2, 2);
        }
        pLayout->removeWidget(m_pContent);
        m_pPopup->layout()->addWidget(m_pContent);
        m_pCollapsedButton->show();
    } else {
        ClosePopup();
        if (m_pPopup)
            m_pPopup->layout()->removeWidget(m_pContent);
        m_pContent->setParent(this);
        pLayout->insertWidget(0, m_pContent);
        m_pContent->show();
        m_pCollapsedButton->hide();
    }
}

namespace
{
// A box layout keeps its size hint until it is invalidated, and a layout that is not shown
// (a collapsed panel's content) only invalidates its top: the nested columns are asked again.
void InvalidateLayouts(QLayout* pLayout)
{
    if (!pLayout)
        return;
    pLayout->invalidate();
    for (int i = 0; i < pLayout->count(); ++i)
        InvalidateLayouts(pLayout->itemAt(i)->layout());
}
} // namespace

int CRibbonPanel::GetFullWidth() const
{
    const_cast<CRibbonPanel*>(this)->BuildWidgets();
    InvalidateLayouts(m_pContent->layout());
    return m_pContent->sizeHint().width() + 8;
}

int CRibbonPanel::GetCollapsedWidth() const
{
    const_cast<CRibbonPanel*>(this)->BuildWidgets();
    return std::max(m_pCollapsedButton->sizeHint().width(), 48) + 8;
}

QToolButton* CRibbonPanel::GetCollapsedButton() const
{
    const_cast<CRibbonPanel*>(this)->BuildWidgets();
    return m_pCollapsedButton;
}

// Below the button, pulled left and up so that the whole panel stays on the screen that holds
// the button.
QPoint CRibbonPanel::PopupPosition(const QPoint& pointBelow, const QSize& sizePopup) const
{
    const QScreen* pScreen = QGuiApplication::screenAt(pointBelow);
    if (!pScreen)
        pScreen = GetCollapsedButton()->screen();
    if (!pScreen)
        return pointBelow;
    const QRect rectScreen = pScreen->availableGeometry();
    QPoint point = pointBelow;
    if (point.x() + sizePopup.width() > rectScreen.right() + 1)
        point.setX(rectScreen.right() + 1 - sizePopup.width());
    if (point.x() < rectScreen.left())
        point.setX(rectScreen.left());
    if (point.y() + sizePopup.height() > rectScreen.bottom() + 1)
        point.setY(std::max(rectScreen.bottom() + 1 - sizePopup.height(), rectScreen.top()));
    return point;
}

void CRibbonPanel::ShowPopup()
{
    if (!m_bCollapsed || !m_pPopup)
        return;
    m_pPopup->adjustSize();
    m_pPopup->move(
        PopupPosition(m_pCollapsedButton->mapToGlobal(QPoint(0, m_pCollapsedButton->height())), m_pPopup->size()));
    m_pPopup->show();
}

bool CRibbonPanel::IsPopupVisible() const
{
    return m_pPopup && m_pPopup->isVisible();
}

void CRibbonPanel::ClosePopup()
{
    if (m_pPopup && m_pPopup->isVisible())
        m_pPopup->hide();
}
