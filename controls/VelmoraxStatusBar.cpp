#include "controls/VelmoraxStatusBar.h"

#include "controls/StatusSlider.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CmdUIElement.h"
#include "platform/ui/CommandRouter.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QSpacerItem>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace
{
// A text pane in update-UI: the text its handler sets, shown only while enabled. The
// element keeps the wanted text, so that a disabled pane is not written on every pass.
class CPaneCmdUI : public CCmdUIElement
{
public:
    CPaneCmdUI(QLabel* pLabel, unsigned nId) : CCmdUIElement(nId), m_pLabel(pLabel), m_strWanted(pLabel->text())
    {
        SetDisableIfNoHandler(false);
    }
    bool IsAlive() const override { return !m_pLabel.isNull(); }
    const QObject* GetObject() const override { return m_pLabel.data(); }

protected:
    bool IsEnabled() const override { return m_pLabel->isEnabled(); }
    void SetEnabled(bool bOn) override
    {
        m_pLabel->setEnabled(bOn);
        SetLabelText(bOn ? m_strWanted : QString());
    }
    int GetCheck() const override { return 0; }
    void SetCheck(int, bool) override {}
    QString GetText() const override { return m_strWanted; }
    void SetText(const QString& strText) override
    {
        m_strWanted = strText;
        SetLabelText(m_pLabel->isEnabled() ? strText : QString());
    }

private:
    void SetLabelText(const QString& strText)
    {
        if (m_pLabel->text() == strText)
            return;
        m_pLabel->setText(strText);
        // A pane left out for want of room asks for no layout itself.
        if (QWidget* pBar = m_pLabel->parentWidget())
            QCoreApplication::postEvent(pBar, new QEvent(QEvent::LayoutRequest));
    }

    QPointer<QLabel> m_pLabel;
    QString m_strWanted;
};

// A text pane whose text may be cut: given less room than its text needs, it shows the
// beginning of the text with an ellipsis and the whole text as its tooltip. Off by default,
// so that a pane keeps its whole text.
class CElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void SetElides(bool bOn) { m_bElides = bOn; }
    bool Elides() const { return m_bElides; }
    bool IsCut() const { return m_bElides && fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }
    QString ShownText() const
    {
        return IsCut() ? fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()) : text();
    }

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::ToolTip && IsCut()) {
            // A text that looks like markup still shows as it stands.
            const QString strTip =
                Qt::mightBeRichText(text()) ? Qt::convertFromPlainText(text(), Qt::WhiteSpacePre) : text();
            QToolTip::showText(static_cast<QHelpEvent*>(pEvent)->globalPos(), strTip, this);
            return true;
        }
        return QLabel::event(pEvent);
    }
    void paintEvent(QPaintEvent* pEvent) override
    {
        if (!IsCut()) {
            QLabel::paintEvent(pEvent);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                              foregroundRole());
    }

private:
    bool m_bElides = false;
};

// The least room worth giving a cut text: an ellipsis after a few characters.
int LeastCutWidth(const QWidget* pWidget)
{
    return pWidget->fontMetrics().horizontalAdvance(QStringLiteral("WWW\u2026"));
}
} // namespace

CVelmoraxStatusBar::CVelmoraxStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setProperty("ctrlId", kControlId);
    setSizeGripEnabled(false);
    // The elements never make the frame wider: a narrow window cuts them off at the right.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

CVelmoraxStatusBar::~CVelmoraxStatusBar() = default;

void CVelmoraxStatusBar::SetCommandRouter(CCommandRouter* pRouter)
{
    const bool bBindExisting = !m_pRouter && pRouter;
    m_pRouter = pRouter;
    if (bBindExisting) {
        for (const SElement& element : m_elements)
            Bind(element);
    }
}

void CVelmoraxStatusBar::Bind(const SElement& element)
{
    if (!m_pRouter)
        return;
    if (auto* pLabel = qobject_cast<QLabel*>(element.pControl)) {
        SetCommandId(pLabel, element.nId);
        m_pRouter->AddElement(std::make_unique<CPaneCmdUI>(pLabel, element.nId));
    } else if (auto* pButton = qobject_cast<QToolButton*>(element.pControl)) {
        if (QMenu* pMenu = pButton->menu()) {
            // A drop-down's own id is no command: it opens its menu, and stays enabled
            // unless an update handler says otherwise.
            SetCommandId(pButton, element.nId);
            auto pElement = std::make_unique<CCmdUIElement::CButton>(pButton, element.nId);
            pElement->SetDisableIfNoHandler(false);
            m_pRouter->AddElement(std::move(pElement));
            m_pRouter->BindMenu(pMenu);
        } else {
            m_pRouter->BindButton(pButton, element.nId);
        }
    } else if (auto* pSlider = dynamic_cast<CStatusSlider*>(element.pControl)) {
        SetCommandId(pSlider, element.nId);
        CCommandRouter* pRouter = m_pRouter;
        pSlider->m_onChanged = [pRouter](unsigned nId) { pRouter->Execute(nId); };
    }
}

void CVelmoraxStatusBar::Insert(SElement element, unsigned nBeforeId)
{
    // Position among the widgets of the same area.
    auto itBefore = std::find_if(m_elements.begin(), m_elements.end(), [&](const SElement& e) {
        return nBeforeId != 0 && e.nId == nBeforeId && e.bExtended == element.bExtended;
    });
    int nIndex = 0;
    QWidget* pPrevious = nullptr;
    for (auto it = m_elements.begin(); it != itBefore; ++it) {
        if (it->bExtended == element.bExtended && it->pWidget != pPrevious) {
            ++nIndex;
            pPrevious = it->pWidget;
        }
    }
    const bool bAtEnd = itBefore == m_elements.end();
    if (element.bExtended && bAtEnd)
        addPermanentWidget(element.pWidget);
    else if (element.bExtended)
        insertPermanentWidget(nIndex, element.pWidget);
    else if (bAtEnd)
        addWidget(element.pWidget);
    else
        insertWidget(nIndex, element.pWidget);
    element.pWidget->show();
    const SElement& inserted = *m_elements.insert(itBefore, std::move(element));
    Bind(inserted);
}

QLabel* CVelmoraxStatusBar::AddTextPane(unsigned nId, const QString& strLabel, bool bExtended)
{
    auto* pLabel = new CElidingLabel(this);
    // Pane texts carry names as the user typed them: never read as markup.
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setProperty("ctrlId", nId);
    Insert({nId, pLabel, pLabel, strLabel, bExtended}, 0);
    return pLabel;
}

void CVelmoraxStatusBar::SetTextPaneCut(unsigned nId, bool bOn)
{
    auto* pLabel = dynamic_cast<CElidingLabel*>(GetElement(nId));
    if (!pLabel)
        return;
    pLabel->SetElides(bOn);
    RequestFit();
}

QString CVelmoraxStatusBar::GetShownPaneText(unsigned nId) const
{
    if (!IsElementShown(nId))
        return QString();
    if (const auto* pLabel = dynamic_cast<const CElidingLabel*>(GetElement(nId)))
        return pLabel->ShownText();
    return GetPaneText(nId);
}

std::vector<QToolButton*> CVelmoraxStatusBar::AddButtonGroup(const std::vector<unsigned>& listIds,
                                                             const std::vector<QIcon>& listIcons,
                                                             const QString& strLabel, bool bExtended)
{
    auto* pGroup = new QWidget(this);
    auto* pLayout = new QHBoxLayout(pGroup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    std::vector<QToolButton*> listButtons;
    for (size_t i = 0; i < listIds.size(); ++i) {
        auto* pButton = new QToolButton(pGroup);
        pButton->setAutoRaise(true);
        if (i < listIcons.size())
            pButton->setIcon(listIcons[i]);
        pButton->setIconSize(QSize(16, 16));
        pButton->setProperty("ctrlId", listIds[i]);
        pLayout->addWidget(pButton);
        listButtons.push_back(pButton);
    }
    if (listIds.empty())
        return listButtons;
    // The first id carries the group's container; the others share it.
    Insert({listIds[0], pGroup, listButtons[0], strLabel, bExtended}, 0);
    for (size_t i = 1; i < listIds.size(); ++i) {
        SElement element{listIds[i], pGroup, listButtons[i], strLabel, bExtended};
        m_elements.push_back(element);
        Bind(element);
    }
    return listButtons;
}

QToolButton* CVelmoraxStatusBar::AddDropDownButton(unsigned nId, const QString& strLabel, QMenu* pMenu, bool bExtended)
{
    auto* pButton = new QToolButton(this);
    pButton->setAutoRaise(true);
    pButton->setProperty("ctrlId", nId);
    if (pMenu) {
        pMenu->setParent(pButton, pMenu->windowFlags());
        pButton->setMenu(pMenu);
        pButton->setPopupMode(QToolButton::InstantPopup);
    }
    pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Insert({nId, pButton, pButton, strLabel, bExtended}, 0);
    return pButton;
}

CStatusSlider* CVelmoraxStatusBar::AddSlider(unsigned nId, int nWidth, const QString& strLabel, bool bExtended)
{
    auto* pSlider = new CStatusSlider(nId, nWidth, this);
    pSlider->setProperty("ctrlId", nId);
    Insert({nId, pSlider, pSlider, strLabel, bExtended}, 0);
    return pSlider;
}

QLabel* CVelmoraxStatusBar::AddDynamicPane(unsigned nId, const QString& strLabel, int nWidth, unsigned nBeforeId,
                                           bool bExtended)
{
    if (GetElement(nId))
        return qobject_cast<QLabel*>(GetElement(nId));
    auto* pLabel = new QLabel(this);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setProperty("ctrlId", nId);
    if (nWidth > 0)
        pLabel->setFixedWidth(nWidth);
    Insert({nId, pLabel, pLabel, strLabel, bExtended}, nBeforeId);
    return pLabel;
}

void CVelmoraxStatusBar::AddDynamicElement(unsigned nId, QWidget* pWidget, const QString& strLabel, unsigned nBeforeId,
                                           bool bExtended)
{
    if (!pWidget || GetElement(nId))
        return;
    pWidget->setParent(this);
    pWidget->setProperty("ctrlId", nId);
    Insert({nId, pWidget, pWidget, strLabel, bExtended}, nBeforeId);
}

bool CVelmoraxStatusBar::RemoveElement(unsigned nId)
{
    const auto it =
        std::find_if(m_elements.begin(), m_elements.end(), [nId](const SElement& e) { return e.nId == nId; });
    if (it == m_elements.end())
        return false;
    QWidget* pWidget = it->pWidget;
    m_elements.erase(it);
    // A group's container goes with its last element.
    if (std::none_of(m_elements.begin(), m_elements.end(),
                     [pWidget](const SElement& e) { return e.pWidget == pWidget; })) {
        // QStatusBar::removeWidget may hide the widget after the removed one instead of it
        // (the element that follows in the bar: the first of the extended area after the
        // last of the main area); every other element keeps its state.
        std::vector<std::pair<QWidget*, bool>> states;
        for (const SElement& element : m_elements)
            states.emplace_back(element.pWidget, element.pWidget->isHidden());
        removeWidget(pWidget);
        delete pWidget;
        for (const auto& [pOther, bHidden] : states) {
            if (pOther->isHidden() != bHidden)
                pOther->setVisible(!bHidden);
        }
        RequestFit();
    }
    return true;
}

const CVelmoraxStatusBar::SElement* CVelmoraxStatusBar::Find(unsigned nId) const
{
    const auto it =
        std::find_if(m_elements.begin(), m_elements.end(), [nId](const SElement& e) { return e.nId == nId; });
    return it == m_elements.end() ? nullptr : &*it;
}

QWidget* CVelmoraxStatusBar::GetElement(unsigned nId) const
{
    const SElement* pElement = Find(nId);
    return pElement ? pElement->pControl : nullptr;
}

bool CVelmoraxStatusBar::SetPaneText(unsigned nId, const QString& strText)
{
    QWidget* pControl = GetElement(nId);
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        pLabel->setText(strText);
    else if (auto* pButton = qobject_cast<QToolButton*>(pControl))
        pButton->setText(strText);
    else
        return false;
    // The new text may need more room or give some back.
    RequestFit();
    return true;
}

QString CVelmoraxStatusBar::GetPaneText(unsigned nId) const
{
    QWidget* pControl = GetElement(nId);
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        return pLabel->text();
    if (auto* pButton = qobject_cast<QToolButton*>(pControl))
        return pButton->text();
    return QString();
}

std::vector<unsigned> CVelmoraxStatusBar::GetElementIds() const
{
    std::vector<unsigned> listIds;
    for (bool bExtended : {false, true}) {
        for (const SElement& element : m_elements) {
            if (element.bExtended == bExtended)
                listIds.push_back(element.nId);
        }
    }
    return listIds;
}

int CVelmoraxStatusBar::NeededWidth(const QWidget* pWidget)
{
    return pWidget->minimumWidth() == pWidget->maximumWidth()
               ? pWidget->minimumWidth()
               : std::max(pWidget->sizeHint().width(), pWidget->minimumWidth());
}

void CVelmoraxStatusBar::RequestFit()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

int CVelmoraxStatusBar::MainAreaRoom(int& nSpacing) const
{
    // The row of elements: the spacing between shown elements and the fixed spaces at its ends.
    nSpacing = 0;
    int nFixed = 0;
    if (QLayout* pTop = layout()) {
        const QBoxLayout* pRow = nullptr;
        for (int i = 0; i < pTop->count() && !pRow; ++i) {
            const auto* pBox = qobject_cast<const QBoxLayout*>(pTop->itemAt(i)->layout());
            if (pBox && (pBox->direction() == QBoxLayout::LeftToRight || pBox->direction() == QBoxLayout::RightToLeft))
                pRow = pBox;
        }
        const QLayout* pElements = pRow ? static_cast<const QLayout*>(pRow) : pTop;
        nSpacing = std::max(0, pElements->spacing());
        for (int i = 0; i < pElements->count(); ++i) {
            if (const QSpacerItem* pSpace = pElements->itemAt(i)->spacerItem())
                nFixed += pSpace->minimumSize().width();
        }
        nFixed += pTop->contentsMargins().left() + pTop->contentsMargins().right();
        if (pRow)
            nFixed += pRow->contentsMargins().left() + pRow->contentsMargins().right();
    }
    // One spacing fewer than shown elements.
    int nRoom = width() - contentsMargins().left() - contentsMargins().right() - nFixed + nSpacing;
    QWidget* pPrevious = nullptr;
    for (const SElement& element : m_elements) {
        if (!element.bExtended || element.bHidden || element.pWidget == pPrevious)
            continue;
        pPrevious = element.pWidget;
        nRoom -= NeededWidth(element.pWidget) + nSpacing;
    }
    return nRoom;
}

int CVelmoraxStatusBar::GetMainAreaSurplus() const
{
    int nSpacing = 0;
    int nRoom = MainAreaRoom(nSpacing);
    QWidget* pPrevious = nullptr;
    for (const SElement& element : m_elements) {
        if (element.bExtended || element.bHidden || element.pWidget == pPrevious)
            continue;
        pPrevious = element.pWidget;
        nRoom -= NeededWidth(element.pWidget) + nSpacing;
    }
    return nRoom;
}

void CVelmoraxStatusBar::FitElements()
{
    // While a message shows, the bar hides the main area itself and shows it again after; a
    // bar not shown has no width to fit yet.
    if (m_bFitting || !currentMessage().isEmpty() || !isVisible())
        return;
    m_bFitting = true;
    int nSpacing = 0;
    int nRoom = MainAreaRoom(nSpacing);
    // The main area from its left end: from the first element that does not fit, the rest
    // is left out, so that what shows keeps its order.
    bool bFull = false;
    QWidget* pPrevious = nullptr;
    bool bLeftOut = false;
    for (SElement& element : m_elements) {
        if (element.bExtended)
            continue;
        if (element.pWidget != pPrevious) {
            pPrevious = element.pWidget;
            auto* pCut = dynamic_cast<CElidingLabel*>(element.pWidget);
            if (pCut && pCut->Elides())
                pCut->setMaximumWidth(QWIDGETSIZE_MAX);
            if (element.bHidden) {
                bLeftOut = false;
            } else {
                const int nNeed = NeededWidth(element.pWidget);
                const bool bFits = !bFull && nNeed + nSpacing <= nRoom;
                // A pane that may cut its text takes the room that is left instead.
                const bool bCut = !bFull && !bFits && pCut && pCut->Elides() &&
                                  nRoom - nSpacing >= LeastCutWidth(pCut);
                if (bCut)
                    pCut->setMaximumWidth(nRoom - nSpacing);
                bFull = !bFits;
                bLeftOut = !bFits && !bCut;
                if (bFits)
                    nRoom -= nNeed + nSpacing;
            }
            const bool bShow = !element.bHidden && !bLeftOut;
            if (element.pWidget->isHidden() == bShow)
                element.pWidget->setVisible(bShow);
        }
        element.bLeftOut = bLeftOut;
    }
    m_bFitting = false;
}

bool CVelmoraxStatusBar::IsElementShown(unsigned nId) const
{
    const SElement* pElement = Find(nId);
    return pElement && !pElement->bHidden && !pElement->bLeftOut;
}

bool CVelmoraxStatusBar::event(QEvent* pEvent)
{
    const bool bResult = QStatusBar::event(pEvent);
    if (pEvent->type() == QEvent::LayoutRequest)
        FitElements();
    return bResult;
}

void CVelmoraxStatusBar::resizeEvent(QResizeEvent* pEvent)
{
    QStatusBar::resizeEvent(pEvent);
    FitElements();
}

int CVelmoraxStatusBar::GetFreeWidth() const
{
    const int nSpacing = layout() ? std::max(0, layout()->spacing()) : 0;
    int nUsed = 0;
    QWidget* pPrevious = nullptr;
    for (const SElement& element : m_elements) {
        if (element.pWidget == pPrevious || element.bHidden)
            continue;
        pPrevious = element.pWidget;
        nUsed += NeededWidth(element.pWidget) + nSpacing;
    }
    const QMargins margins = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins());
    return std::max(0, width() - margins.left() - margins.right() - nUsed);
}

QMenu* CVelmoraxStatusBar::CreateElementsMenu(QWidget* pParent)
{
    auto* pMenu = new QMenu(pParent);
    QWidget* pPrevious = nullptr;
    for (const SElement& element : m_elements) {
        // A group is listed once, under its label.
        if (element.pWidget == pPrevious)
            continue;
        pPrevious = element.pWidget;
        QAction* pAction = pMenu->addAction(element.strLabel);
        pAction->setCheckable(true);
        pAction->setChecked(!element.bHidden);
        const unsigned nId = element.nId;
        QObject::connect(pAction, &QAction::toggled, this, [this, nId](bool bOn) { SetElementVisible(nId, bOn); });
    }
    return pMenu;
}

void CVelmoraxStatusBar::SetElementVisible(unsigned nId, bool bVisible)
{
    const SElement* pFound = Find(nId);
    if (!pFound)
        return;
    QWidget* pWidget = pFound->pWidget;
    for (SElement& element : m_elements) {
        if (element.pWidget == pWidget)
            element.bHidden = !bVisible;
    }
    pWidget->setVisible(bVisible);
    FitElements();
}

bool CVelmoraxStatusBar::IsElementVisible(unsigned nId) const
{
    const SElement* pElement = Find(nId);
    return pElement && !pElement->bHidden;
}

void CVelmoraxStatusBar::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu* pMenu = CreateElementsMenu(this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->popup(pEvent->globalPos());
}
