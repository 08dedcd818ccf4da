#include "controls/ComboBoxEx.h"

#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>

CComboBoxEx::CComboBoxEx(CVelmoraxListCtrlExt* pList, const QRect& rectCell, const QStringList& arrChoices,
                         const QString& strText, const QFont& font)
    : QWidget(pList->viewport()->parentWidget()), m_pList(pList), m_rectClosed(rectCell),
      m_pEdit(new CVelmoraxEdit(this)), m_pButton(new CVelmoraxButton(this)), m_pListBox(new QListWidget(this))
{
    SetDlgCtrlID(this, nId);
    setGeometry(rectCell);
    setFont(font);
    const int nWidth = rectCell.width();
    const int nHeight = rectCell.height();
    const int nTextHeight = QFontMetrics(font).height();

    SetDlgCtrlID(m_pEdit, nIdEdit);
    m_pEdit->setReadOnly(true);
    m_pEdit->setFrame(false);
    m_pEdit->setGeometry(1, qMax(0, (nHeight - nTextHeight) / 2), qMax(1, nWidth - 20), qMin(nHeight, nTextHeight));
    m_pEdit->setText(strText);

    SetDlgCtrlID(m_pButton, nIdButton);
    m_pButton->setIcon(QIcon(QStringLiteral(":/kalmoro/images/%1.png").arg(nButtonImageId)));
    m_pButton->setFocusPolicy(Qt::ClickFocus);
    m_pButton->setGeometry(nWidth - 18, 0, 18, nHeight);
    QObject::connect(m_pButton, &QAbstractButton::clicked, this, [this] { Toggle(); });

    SetDlgCtrlID(m_pListBox, nIdListBox);
    // A one-pixel border and a vertical bar only: n × h + 2 pixels show n choices whole.
    // A choice wider than the box is clipped at its edge, as a list box draws it.
    m_pListBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pListBox->setLineWidth(1);
    m_pListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pListBox->setTextElideMode(Qt::ElideNone);
    m_pListBox->setUniformItemSizes(true);
    m_pListBox->addItems(arrChoices);
    m_pListBox->setGeometry(0, nHeight, nWidth, 5 * nHeight);
    m_pListBox->setFocusPolicy(Qt::ClickFocus);
    // The first choice that begins with the cell text; every choice begins with an empty
    // text (a null choice does not start with an empty text by QString's rule).
    for (int i = 0; i < arrChoices.size(); ++i) {
        if (strText.isEmpty() || arrChoices[i].startsWith(strText, Qt::CaseInsensitive)) {
            m_pListBox->setCurrentRow(i);
            break;
        }
    }
    QObject::connect(m_pListBox, &QListWidget::itemClicked, this, [this] { Toggle(); });

    for (QWidget* pChild : {static_cast<QWidget*>(m_pEdit), static_cast<QWidget*>(m_pButton),
                            static_cast<QWidget*>(m_pListBox)})
        pChild->installEventFilter(this);
    show();
    m_pEdit->setFocus();
}

CComboBoxEx::~CComboBoxEx() = default;

int CComboBoxEx::GetVisibleCount() const
{
    return m_pListBox->count() <= 4 ? m_pListBox->count() : 5;
}

bool CComboBoxEx::IsDroppedDown() const
{
    return geometry() != m_rectClosed;
}

void CComboBoxEx::Toggle()
{
    const int n = GetVisibleCount();
    const int h = m_rectClosed.height();
    for (int i = 0; i < m_pListBox->count(); ++i)
        m_pListBox->item(i)->setSizeHint(QSize(0, h));
    if (!IsDroppedDown()) {
        QRect rect = m_rectClosed;
        rect.setHeight((n + 1) * h + 2);
        // Room below the cell against the cell's top coordinate.
        const int nClientBottom = m_pList->viewport()->geometry().bottom() + 1;
        const bool bBelow = nClientBottom - m_rectClosed.bottom() - 1 > m_rectClosed.top();
        if (bBelow)
            m_pListBox->setGeometry(0, h, rect.width(), n * h + 2);
        else {
            rect.moveTop(m_rectClosed.top() - n * h);
            m_pListBox->setGeometry(0, 0, rect.width(), n * h + 2);
        }
        m_pEdit->move(m_pEdit->x(), (bBelow ? 0 : n * h + 2) + qMax(0, (h - m_pEdit->height()) / 2));
        m_pButton->move(m_pButton->x(), bBelow ? 0 : n * h + 2);
        setGeometry(rect);
        raise();
        return;
    }
    setGeometry(m_rectClosed);
    m_pListBox->setGeometry(0, h, m_rectClosed.width(), n * h);
    m_pEdit->move(m_pEdit->x(), qMax(0, (h - m_pEdit->height()) / 2));
    m_pButton->move(m_pButton->x(), 0);
    Commit();
    m_pEdit->setFocus();
}

void CComboBoxEx::Commit()
{
    if (QListWidgetItem* pItem = m_pListBox->currentItem())
        m_pEdit->setText(pItem->text());
}

QString CComboBoxEx::GetText() const
{
    return m_pEdit->text();
}

int CComboBoxEx::GetSelection() const
{
    return m_pListBox->currentRow();
}

void CComboBoxEx::Select(int nIndex)
{
    if (m_pListBox->count() == 0)
        return;
    m_pListBox->setCurrentRow(qBound(0, nIndex, m_pListBox->count() - 1));
    Commit();
}

bool CComboBoxEx::HandleKey(QKeyEvent* pEvent)
{
    const int nCurrent = qMax(0, m_pListBox->currentRow());
    const bool bCtrl = pEvent->modifiers() & Qt::ControlModifier;
    const int nLast = m_pListBox->count() - 1;
    switch (pEvent->key()) {
    case Qt::Key_Space:
        Toggle();
        return true;
    case Qt::Key_PageUp:
        Select(nCurrent - 4);
        return true;
    case Qt::Key_PageDown:
        Select(nCurrent + 4);
        return true;
    case Qt::Key_End:
        Select(nLast);
        return true;
    case Qt::Key_Home:
        Select(0);
        return true;
    case Qt::Key_Up:
        if (!IsDroppedDown())
            return false;
        [[fallthrough]];
    case Qt::Key_Left:
        Select(bCtrl ? 0 : m_pListBox->currentRow() - 1);
        return true;
    case Qt::Key_Down:
        if (!IsDroppedDown())
            return false;
        [[fallthrough]];
    case Qt::Key_Right:
        Select(bCtrl ? nLast : m_pListBox->currentRow() + 1);
        return true;
    default:
        return false;
    }
}

bool CComboBoxEx::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (HandleKey(pKey))
            return true;
        if (m_pList->PreTranslateKey(pKey))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (pWatched == m_pEdit) {
            Toggle();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        QWidget* pNew = QApplication::focusWidget();
        const bool bInside = pNew && (pNew == this || isAncestorOf(pNew));
        if (!bInside && static_cast<QFocusEvent*>(pEvent)->reason() != Qt::PopupFocusReason)
            PostWindowMessage(m_pList, CVelmoraxListCtrlExt::WM_LISTENDEDIT, quintptr(static_cast<QObject*>(this)));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
