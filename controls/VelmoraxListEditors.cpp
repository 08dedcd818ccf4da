// CVelmoraxListCtrlExt's column classes: the in-place editors of their cells.
#include "controls/VelmoraxListCtrlExt.h"

#include "controls/ColumnDummy.h"
#include "controls/ComboBoxEx.h"
#include "controls/DateTimeCtrlEx.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxRichEditCtrl.h"
#include "foundation/MessageBox.h"
#include "foundation/PeriodText.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/ThemeMetrics.h"
#include "platform/ui/WindowMessage.h"

#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace
{
constexpr int nIdControl = 32133;
constexpr int nIdButton = 32135;
constexpr int nIdDummyDateTime = 32138;
constexpr unsigned nCustomButtonImageId = 22030;

QString WithoutBlanks(QString strText)
{
    strText.remove(QLatin1Char(' '));
    return strText;
}

// Whether a point of the edit lies on its text: inside the edit and between the left edge of
// the first character and the right edge of the last. The edit must have painted once.
bool IsOnText(QLineEdit* pEdit, const QPoint& point)
{
    if (!pEdit->rect().contains(point) || pEdit->text().isEmpty())
        return false;
    const int nCaret = pEdit->cursorPosition();
    pEdit->setCursorPosition(0);
    const int xFirst = pEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    pEdit->setCursorPosition(int(pEdit->text().size()));
    const int xLast = pEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    pEdit->setCursorPosition(nCaret);
    return point.x() >= std::min(xFirst, xLast) && point.x() < std::max(xFirst, xLast);
}

// Every character a digit (alphanumeric and not alphabetic).
bool IsDigitText(const QString& strText)
{
    for (QChar ch : strText) {
        if (!ch.isLetterOrNumber() || ch.isLetter())
            return false;
    }
    return true;
}
} // namespace

// --- the column without an editor (check boxes and plain columns) ---

void CVelmoraxListCtrlExt::CColumn::CreateEditor(CVelmoraxListCtrlExt*, const QString&, int nCellEditMode, int,
                                                 const LOGFONTW&, COLORREF&, COLORREF&, const QRect&)
{
    m_nCellEditMode = nCellEditMode;
}

bool CVelmoraxListCtrlExt::CColumn::IsEditing() const
{
    return m_pControl != nullptr;
}

bool CVelmoraxListCtrlExt::CColumn::GetEditText(QString&)
{
    return false;
}

QWidget* CVelmoraxListCtrlExt::CColumn::GetEditorWnd() const
{
    return m_pControl;
}

void CVelmoraxListCtrlExt::CColumn::DestroyEditor()
{
    QWidget* pHost = m_pHost;
    CVelmoraxListCtrlExt* pList = m_pList;
    m_pControl = nullptr;
    m_pHost = nullptr;
    m_pList = nullptr;
    delete pHost;
    // An end-of-edit message still on its way names this editor, and the next editor may be
    // made at the same address: it would end that one. Losing the focus while the edit
    // is ended (the view hidden for a command, the windows destroyed) posts such messages.
    if (pList)
        PurgeWindowMessages(pList, WM_LISTENDEDIT);
}

// The host window over the cell; the control rectangle is centred on the height of "WWW"
// in the editor font and one pixel narrower on each side.
QRect CVelmoraxListCtrlExt::CColumn::CreateHost(CVelmoraxListCtrlExt* pList, const QRect& rectCell)
{
    m_pList = pList;
    auto* pHost = new CColumnDummy(pList, rectCell);
    m_pHost = pHost;
    QRect rectControl(0, 0, rectCell.width(), rectCell.height());
    const int nTextHeight = QFontMetrics(m_font).boundingRect(QStringLiteral("WWW")).height();
    if (nTextHeight < rectControl.height()) {
        rectControl.setTop((rectCell.height() - nTextHeight) / 2 + 1);
        rectControl.setHeight(nTextHeight);
    }
    return rectControl.adjusted(1, 0, -1, 0);
}

// --- text ---

void CVelmoraxListCtrlExt::CColumnString::CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText,
                                                       int nCellEditMode, int nFormat, const LOGFONTW& font,
                                                       COLORREF&, COLORREF&, const QRect& rectCell)
{
    m_nCellEditMode = nCellEditMode;
    m_font = CDC::ToQFont(font);
    const QRect rectControl = CreateHost(pList, rectCell);
    auto* pEdit = new QLineEdit(m_pHost);
    ::SetDlgCtrlID(pEdit, nIdControl);
    pEdit->setFrame(false);
    pEdit->setGeometry(rectControl);
    pEdit->setAlignment(nFormat == 1 ? Qt::AlignRight : (nFormat == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
    pEdit->setFont(m_font);
    pEdit->setMaxLength(m_nMaxLength > 0 ? m_nMaxLength : 32767);
    pEdit->setText(m_nKind == kindDecimal2 ? WithoutBlanks(strText) : strText);
    pEdit->setReadOnly(nCellEditMode == 1);
    m_pControl = pEdit;
    static_cast<CColumnDummy*>(m_pHost)->Watch(pEdit);
    m_pHost->show();
    pEdit->setFocus();
    // The caret goes to the character under the pointer, taken 6 pixels to its left, when the
    // pointer and that point both lie on the text; a click beside the text (left or right of
    // it, in the margin of the cell, or a pointer elsewhere) selects the whole text, so that
    // typing replaces it. The edit places right-aligned and centred text only when it paints:
    // until then it maps every point as if the text began at its left edge.
    QImage image(pEdit->size(), QImage::Format_ARGB32_Premultiplied);
    pEdit->render(&image);
    const QPoint pointPointer = pEdit->mapFromGlobal(QCursor::pos());
    const QPoint pointMouse = pointPointer - QPoint(6, 0);
    if (IsOnText(pEdit, pointPointer) && IsOnText(pEdit, pointMouse))
        pEdit->setCursorPosition(pEdit->cursorPositionAt(pointMouse));
    else
        pEdit->selectAll();
}

bool CVelmoraxListCtrlExt::CColumnString::GetEditText(QString& strText)
{
    const auto* pEdit = static_cast<const QLineEdit*>(m_pControl);
    if (!pEdit)
        return false;
    strText = pEdit->text();
    if (m_nKind == kindPeriodList && ParseDatePeriodsText(strText) < 0) {
        VelmMessageBoxId(24541, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// --- integers ---

bool CVelmoraxListCtrlExt::CColumnLong::GetEditText(QString& strText)
{
    if (!CColumnString::GetEditText(strText))
        return false;
    if (strText.isEmpty() && m_nCellEditMode == 2)
        return true;
    if (!IsDigitText(strText)) {
        VelmMessageBoxId(24560, MB_ICONEXCLAMATION);
        return false;
    }
    const qint32 nValue = TextToInt(strText);
    if (nValue < m_nMin || nValue > m_nMax) {
        VelmMessageBoxId(24570, MB_ICONEXCLAMATION, m_nMin, m_nMax);
        return false;
    }
    strText = IntToText(nValue);
    return true;
}

// --- decimals ---

bool CVelmoraxListCtrlExt::CColumnDouble::GetEditText(QString& strText)
{
    if (!CColumnString::GetEditText(strText))
        return false;
    if (strText.isEmpty() && m_nCellEditMode == 2)
        return true;
    strText.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar ch : strText) {
        if (ch != u'+' && ch != u'-' && ch != u'.' && !(ch >= u'0' && ch <= u'9')) {
            VelmMessageBoxId(24550, MB_ICONEXCLAMATION);
            return false;
        }
    }
    const double dValue = TextToDouble(strText);
    if (dValue < m_dMin || dValue > m_dMax) {
        VelmMessageBoxId(24570, MB_ICONEXCLAMATION, int(m_dMin), int(m_dMax));
        return false;
    }
    strText = DoubleToText(dValue);
    return true;
}

// --- dates, times and weeks ---

void CVelmoraxListCtrlExt::CColumnDateTime::CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText,
                                                         int nCellEditMode, int, const LOGFONTW& font, COLORREF&,
                                                         COLORREF&, const QRect& rectCell)
{
    m_nCellEditMode = nCellEditMode;
    m_font = CDC::ToQFont(font);
    const QRect rectControl = CreateHost(pList, rectCell).adjusted(0, -2, 0, 2);
    // The drop-down host (32138) and in it the picker, 1 pixel wider on each side and 2
    // pixels taller at the top and the bottom.
    auto* pDummy = new QWidget(m_pHost);
    ::SetDlgCtrlID(pDummy, nIdDummyDateTime);
    pDummy->setGeometry(rectControl);
    auto* pPicker = new CDateTimeCtrlEx(pDummy);
    ::SetDlgCtrlID(pPicker, nIdControl);
    pPicker->setGeometry(QRect(QPoint(0, 0), rectControl.size()).adjusted(-1, -2, 1, 2));
    pPicker->m_nMode = m_nPickerMode;
    pPicker->SetFormatText(pPicker->GetFormatText());
    pPicker->setFont(m_font);
    pPicker->SetTimeText(strText);
    QPointer<CDateTimeCtrlEx> pGuard(pPicker);
    pPicker->m_fnNotify = [pGuard](int nCode) {
        if (nCode == CDateTimeCtrl::notifyCloseUp && pGuard)
            pGuard->setFocus();
    };
    m_pControl = pPicker;
    static_cast<CColumnDummy*>(m_pHost)->Watch(pPicker);
    m_pHost->show();
    pPicker->setFocus();
}

bool CVelmoraxListCtrlExt::CColumnDateTime::GetEditText(QString& strText)
{
    auto* pPicker = static_cast<CDateTimeCtrlEx*>(m_pControl);
    if (!pPicker)
        return false;
    bool bResult = true;
    strText = pPicker->IsEmptyShown() ? QString() : pPicker->GetTimeText();
    if ((m_nPickerMode == 1 || m_nPickerMode == 2) && !pPicker->CheckStep(m_nStep))
        bResult = false;
    if (strText.isEmpty() && m_nCellEditMode == 2)
        return true;
    return bResult;
}

// --- choices ---

void CVelmoraxListCtrlExt::CColumnComboBox::CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText,
                                                         int nCellEditMode, int, const LOGFONTW& font, COLORREF&,
                                                         COLORREF&, const QRect& rectCell)
{
    m_nCellEditMode = nCellEditMode;
    m_font = CDC::ToQFont(font);
    m_pList = pList;
    auto* pCombo = new CComboBoxEx(pList, rectCell, m_arrChoices, strText, m_font);
    m_pHost = pCombo;
    m_pControl = pCombo;
}

bool CVelmoraxListCtrlExt::CColumnComboBox::GetEditText(QString& strText)
{
    const auto* pCombo = static_cast<const CComboBoxEx*>(m_pControl);
    if (!pCombo)
        return false;
    strText = pCombo->GetText();
    return true;
}

// --- custom: rich edit and button ---

void CVelmoraxListCtrlExt::CColumnCustom::CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText,
                                                       int nCellEditMode, int, const LOGFONTW& font,
                                                       COLORREF& colourBack, COLORREF& colourText,
                                                       const QRect& rectCell)
{
    m_nCellEditMode = nCellEditMode;
    m_font = CDC::ToQFont(font);
    const QRect rectControl = CreateHost(pList, rectCell).adjusted(0, 0, -18, 0);
    auto* pHost = static_cast<CColumnDummy*>(m_pHost);
    auto* pEdit = new CVelmoraxRichEditCtrl(pHost);
    ::SetDlgCtrlID(pEdit, nIdControl);
    pEdit->setFrameShape(QFrame::NoFrame);
    pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pEdit->setLineWrapMode(QTextEdit::NoWrap);
    pEdit->setGeometry(rectControl);
    pEdit->setFont(m_font);
    pEdit->setReadOnly(nCellEditMode == 1);
    pEdit->setPlainText(strText);
    QPalette palette = pEdit->palette();
    palette.setColor(QPalette::Base, CDC::ToQColor(colourBack));
    palette.setColor(QPalette::Text, CDC::ToQColor(colourText));
    pEdit->setPalette(palette);
    auto* pButton = new CVelmoraxButton(pHost);
    ::SetDlgCtrlID(pButton, nIdButton);
    pButton->setIcon(QIcon(QStringLiteral(":/kalmoro/images/%1.png").arg(nCustomButtonImageId)));
    pButton->setGeometry(rectCell.width() - 18, 0, 18, rectCell.height());
    QObject::connect(pButton, &QAbstractButton::clicked, pHost, [this] { OnButton(); });
    pHost->m_fnAction = [this] { OnButton(); };
    pHost->Watch(pEdit);
    pHost->Watch(pButton);
    m_pControl = pEdit;
    pHost->show();
    pEdit->setFocus();
    pEdit->moveCursor(QTextCursor::End);
}

void CVelmoraxListCtrlExt::CColumnCustom::OnButton()
{
    auto* pEdit = static_cast<CVelmoraxRichEditCtrl*>(m_pControl);
    auto* pHost = static_cast<CColumnDummy*>(m_pHost);
    if (!pEdit || !pHost || !m_pList)
        return;
    m_bInButton = true;
    pHost->m_bSuppressEndEdit = true;
    QString strText = pEdit->toPlainText();
    CVelmoraxListCtrlExt* pList = m_pList;
    if (pList->m_pfnCustomEditCallback && pList->m_nEditItem >= 0)
        pList->m_pfnCustomEditCallback(strText, pList->m_nEditItem, pList->GetColumnIndex(pList->m_nEditColumn),
                                       pList->m_pCustomEditContext);
    if (m_pControl != pEdit)
        return; // the callback ended the edit
    // The list's background colour, as the rows are drawn (the system colours).
    COLORREF colourBack = CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::Base));
    COLORREF colourText = CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::WindowText));
    if (pList->m_pfnColorCallback)
        pList->m_pfnColorCallback(colourBack, colourText, false, pList->m_nEditItem,
                                  pList->GetColumnIndex(pList->m_nEditColumn), pList->m_pColorContext);
    QPalette palette = pEdit->palette();
    palette.setColor(QPalette::Base, CDC::ToQColor(colourBack));
    palette.setColor(QPalette::Text, CDC::ToQColor(colourText));
    pEdit->setPalette(palette);
    pEdit->setPlainText(strText);
    pEdit->setFocus();
    pHost->m_bSuppressEndEdit = false;
    m_bInButton = false;
}

bool CVelmoraxListCtrlExt::CColumnCustom::GetEditText(QString& strText)
{
    const auto* pEdit = static_cast<const CVelmoraxRichEditCtrl*>(m_pControl);
    if (!pEdit)
        return false;
    strText = pEdit->toPlainText();
    return true;
}
