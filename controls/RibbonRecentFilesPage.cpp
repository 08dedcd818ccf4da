#include "controls/RibbonRecentFilesPage.h"

#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/ResourceStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// A pin: upright when pinned, lying when not.
QIcon PinIcon(bool bPinned)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
    painter.setBrush(bPinned ? QColor(0x2F, 0x6F, 0xD0) : QColor(0xC0, 0xC0, 0xC0));
    if (bPinned) {
        painter.drawEllipse(QRectF(4, 1, 8, 7));
        painter.drawLine(QPointF(8, 8), QPointF(8, 15));
    } else {
        painter.drawEllipse(QRectF(8, 4, 7, 8));
        painter.drawLine(QPointF(1, 8), QPointF(8, 8));
    }
    return QIcon(pixmap);
}
} // namespace

CRibbonRecentFilesPage::CRibbonRecentFilesPage(CRibbonBar* pBar, CRecentFileAndURLList* pList, unsigned nFlags,
                                               QWidget* pParent)
    : QWidget(pParent), m_pBar(pBar), m_pList(pList), m_nFlags(nFlags)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pTitle = new QLabel(LoadResourceString(CRibbonBar::IDS_RECENT_FILES), this);
    QFont fontTitle = pTitle->font();
    fontTitle.setPointSizeF(fontTitle.pointSizeF() * 1.6);
    pTitle->setFont(fontTitle);
    pLayout->addWidget(pTitle);
    auto* pScroll = new QScrollArea(this);
    pScroll->setWidgetResizable(true);
    pScroll->setFrameShape(QFrame::NoFrame);
    pLayout->addWidget(pScroll, 1);
    m_pRows = new QWidget;
    m_pRowsLayout = new QVBoxLayout(m_pRows);
    m_pRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_pRowsLayout->setSpacing(2);
    pScroll->setWidget(m_pRows);
    Refresh();
}

CRibbonRecentFilesPage::~CRibbonRecentFilesPage() = default;

void CRibbonRecentFilesPage::showEvent(QShowEvent* pEvent)
{
    Refresh();
    QWidget::showEvent(pEvent);
}

void CRibbonRecentFilesPage::Refresh()
{
    while (QLayoutItem* pItem = m_pRowsLayout->takeAt(0)) {
        if (QWidget* pWidget = pItem->widget()) {
            // Refresh may run from a click of a row's own button: the row goes later.
            pWidget->hide();
            pWidget->setParent(nullptr);
            pWidget->deleteLater();
        }
        delete pItem;
    }
    m_listShown.clear();
    const bool bPins = (m_nFlags & CRibbonBackstageView::kRecentPins) != 0;
    if (bPins) {
        const QStringList listPinned = m_pBar->GetPinnedFiles();
        if (!listPinned.isEmpty())
            m_pRowsLayout->addWidget(new QLabel(LoadResourceString(CRibbonBar::IDS_RECENT_PINNED), m_pRows));
        for (const QString& strPath : listPinned)
            AddRow(strPath, true);
    }
    if (m_pList) {
        for (const QString& strPath : m_pList->Entries()) {
            if (!bPins || !m_pBar->IsPinned(strPath))
                AddRow(strPath, false);
        }
    }
    if (m_listShown.isEmpty())
        m_pRowsLayout->addWidget(new QLabel(LoadResourceString(CRibbonBar::IDS_RECENT_EMPTY), m_pRows));
    m_pRowsLayout->addStretch(1);
}

void CRibbonRecentFilesPage::AddRow(const QString& strPath, bool bPinned)
{
    auto* pRow = new QWidget(m_pRows);
    pRow->setObjectName(strPath);
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pOpen = new QToolButton(pRow);
    pOpen->setObjectName(QStringLiteral("open"));
    pOpen->setAutoRaise(true);
    pOpen->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString strName = strPath.contains(QStringLiteral("://")) ? strPath.section(u'/', -1)
                                                                       : QFileInfo(strPath).fileName();
    pOpen->setText(strName + QStringLiteral("\n") + QDir::toNativeSeparators(strPath));
    pOpen->setToolTip(strPath);
    pOpen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(pOpen, &QToolButton::clicked, this, [this, strPath] { OpenFile(strPath); });
    pLayout->addWidget(pOpen, 1);
    if (m_nFlags & CRibbonBackstageView::kRecentPins) {
        auto* pPin = new QToolButton(pRow);
        pPin->setObjectName(QStringLiteral("pin"));
        pPin->setAutoRaise(true);
        pPin->setCheckable(true);
        pPin->setChecked(bPinned);
        pPin->setIcon(PinIcon(bPinned));
        pPin->setToolTip(LoadResourceString(bPinned ? CRibbonBar::IDS_RECENT_UNPIN : CRibbonBar::IDS_RECENT_PIN));
        connect(pPin, &QToolButton::clicked, this, [this, strPath](bool bChecked) {
            m_pBar->SetPinned(strPath, bChecked);
            Refresh();
        });
        pLayout->addWidget(pPin);
    }
    m_pRowsLayout->addWidget(pRow);
    m_listShown.append(strPath);
}

QStringList CRibbonRecentFilesPage::GetShownPaths() const
{
    return m_listShown;
}

QToolButton* CRibbonRecentFilesPage::GetOpenButton(const QString& strPath) const
{
    QWidget* pRow = m_pRows->findChild<QWidget*>(strPath, Qt::FindDirectChildrenOnly);
    return pRow ? pRow->findChild<QToolButton*>(QStringLiteral("open")) : nullptr;
}

QToolButton* CRibbonRecentFilesPage::GetPinButton(const QString& strPath) const
{
    QWidget* pRow = m_pRows->findChild<QWidget*>(strPath, Qt::FindDirectChildrenOnly);
    return pRow ? pRow->findChild<QToolButton*>(QStringLiteral("pin")) : nullptr;
}

bool CRibbonRecentFilesPage::OpenFile(const QString& strPath)
{
    const int nIndex = m_pList ? int(m_pList->Entries().indexOf(strPath)) : -1;
    if (nIndex >= 0 && nIndex < CRibbonBar::kMaxRecentCommands)
        return m_pBar->FireCommand(CRibbonBar::ID_FILE_MRU_FILE1 + unsigned(nIndex));
    if (!m_onOpenFile)
        return false;
    if (CRibbonBackstageView* pBackstage = m_pBar->GetBackstageView())
        pBackstage->Close();
    m_onOpenFile(strPath);
    return true;
}
