#include "dialogs/BackStageListBox.h"

#include "controls/ImageList.h"
#include "dialogs/DialogBeep.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <cmath>

QObject* CBackStageListBox::s_pCommandWindow = nullptr;

namespace
{
constexpr unsigned WM_CLOSE = 0x0010;

enum {
    roleDescription = Qt::UserRole + 1,
    roleImage,
    roleCommand,
    roleEnabled,
    roleCaption,
};

constexpr int nImageSize = 32;
constexpr int nPadding = 6;

// Paints captions as headings with a rule under them, items as image, bold title and the
// description's lines; disabled items in the disabled text colour.
class CBackStageItemDelegate : public QStyledItemDelegate
{
public:
    explicit CBackStageItemDelegate(CBackStageListBox* pList) : QStyledItemDelegate(pList), m_pList(pList) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        // The width the texts wrap in: the viewport's, less the scroll bar that taller rows may
        // bring, so that a row is never lower than its texts.
        int nWidth = m_pList->viewport()->width() > 0 ? m_pList->viewport()->width() : 300;
        if (!m_pList->verticalScrollBar()->isVisible())
            nWidth -= m_pList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pList);
        if (index.data(roleCaption).toBool())
            return {nWidth, metrics.height() * 2 + nPadding};
        const STextBlocks blocks = TextBlocks(option, index, QRect(0, 0, nWidth, 0));
        const int nText = blocks.rectTitle.height() + blocks.rectDescription.height() + nPadding * 2;
        return {nWidth, qMax(nImageSize + nPadding * 2, nText)};
    }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        pPainter->save();
        const QPalette& palette = option.palette;
        const QRect rect = option.rect;
        QFont fontBold = option.font;
        fontBold.setBold(true);
        if (index.data(roleCaption).toBool()) {
            QFont fontCaption = fontBold;
            fontCaption.setPointSizeF(fontCaption.pointSizeF() * 1.2);
            pPainter->setFont(fontCaption);
            pPainter->setPen(palette.color(QPalette::WindowText));
            const QRect rectText = rect.adjusted(nPadding, 0, -nPadding, -nPadding);
            pPainter->drawText(
                rectText, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                QFontMetrics(fontCaption)
                    .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, rectText.width()));
            pPainter->setPen(palette.color(QPalette::Mid));
            pPainter->drawLine(rect.left() + nPadding, rect.bottom() - 2, rect.right() - nPadding, rect.bottom() - 2);
            pPainter->restore();
            return;
        }
        const bool bEnabled = index.data(roleEnabled).toBool();
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            pPainter->fillRect(rect, palette.color(QPalette::Highlight).lighter(bEnabled ? 170 : 190));
        const int nImage = index.data(roleImage).toInt();
        const CImageList* pImages = m_pList->GetImageList();
        if (pImages) {
            const QPoint point(rect.left() + nPadding, rect.top() + (rect.height() - nImageSize) / 2);
            if (bEnabled) {
                pImages->Draw(pPainter, nImage, point);
            } else {
                pPainter->setOpacity(0.4);
                pImages->Draw(pPainter, nImage, point);
                pPainter->setOpacity(1.0);
            }
        }
        const QColor colorText =
            bEnabled ? palette.color(QPalette::Text) : palette.color(QPalette::Disabled, QPalette::Text);
        // The title in one row, the description in the list's description rows; each row cut
        // with an ellipsis where the text runs on.
        const STextBlocks blocks = TextBlocks(option, index, rect);
        pPainter->setFont(fontBold);
        pPainter->setPen(colorText);
        pPainter->drawText(
            blocks.rectTitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            CBackStageListBox::FitLines(fontBold, index.data(Qt::DisplayRole).toString(), blocks.rectTitle.width(), 1)
                .value(0));
        if (!blocks.rectDescription.isEmpty()) {
            pPainter->setFont(option.font);
            pPainter->setPen(bEnabled ? palette.color(QPalette::Text).lighter(140) : colorText);
            const int nLine = QFontMetrics(option.font).height();
            QRect rectLine(blocks.rectDescription.topLeft(), QSize(blocks.rectDescription.width(), nLine));
            for (const QString& strLine : CBackStageListBox::FitLines(
                     option.font, index.data(roleDescription).toString(), rectLine.width(), m_nRows)) {
                pPainter->drawText(rectLine, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, strLine);
                rectLine.translate(0, nLine);
            }
        }
        pPainter->restore();
    }

    // Where an item's title and description stand in its row rectangle (its top and width):
    // one row for the title, the list's description rows for a description.
    struct STextBlocks {
        QRect rectTitle;
        QRect rectDescription;
    };
    STextBlocks TextBlocks(const QStyleOptionViewItem& option, const QModelIndex& index, const QRect& rect) const
    {
        QFont fontBold = option.font;
        fontBold.setBold(true);
        const QFontMetrics metrics(option.font);
        const int nTextLeft = rect.left() + nPadding + (m_pList->GetImageList() ? nImageSize + nPadding * 2 : 0);
        const int nTextWidth = qMax(metrics.averageCharWidth() * 4, rect.right() - nPadding - nTextLeft);
        STextBlocks blocks;
        blocks.rectTitle = QRect(nTextLeft, rect.top() + nPadding, nTextWidth,
                                 qMax(metrics.height(), QFontMetrics(fontBold).height()));
        if (!index.data(roleDescription).toString().isEmpty() && m_nRows > 0)
            blocks.rectDescription =
                QRect(nTextLeft, blocks.rectTitle.bottom() + 1, nTextWidth, metrics.height() * m_nRows);
        return blocks;
    }

    int m_nRows = 0;

private:
    CBackStageListBox* m_pList;
};
} // namespace

CBackStageListBox::CBackStageListBox(QWidget* pParent) : QListWidget(pParent)
{
    setItemDelegate(new CBackStageItemDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // The rows are laid out again when the width changes: their texts are cut to it.
    setResizeMode(QListView::Adjust);
    setAutoFillBackground(true);
}

CBackStageListBox::~CBackStageListBox() = default;

QStringList CBackStageListBox::FitLines(const QFont& font, const QString& strText, int nWidth, int nRows)
{
    QStringList lines;
    if (strText.isEmpty() || nRows <= 0)
        return lines;
    QString strLaid = strText;
    strLaid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetrics metrics(font);
    QTextLayout layout(strLaid, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(nWidth);
        if (lines.size() == nRows - 1) {
            // The last row takes the rest of the text.
            QString strRest = strLaid.mid(line.textStart());
            strRest.replace(QChar::LineSeparator, QLatin1Char(' '));
            strRest = strRest.trimmed();
            // Eliding can overshoot the room by a pixel (kerning, bold): narrow it until it fits.
            const QFontMetricsF metricsExact(font);
            QString strLast = metrics.elidedText(strRest, Qt::ElideRight, nWidth);
            for (int nRoom = nWidth - 1; nRoom > 0 && std::ceil(metricsExact.horizontalAdvance(strLast)) > nWidth;
                 --nRoom)
                strLast = metrics.elidedText(strRest, Qt::ElideRight, nRoom);
            lines.append(strLast);
            break;
        }
        lines.append(strLaid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
    }
    layout.endLayout();
    return lines;
}

void CBackStageListBox::SetDescriptionRows(int nRows)
{
    m_nDescriptionRows = nRows;
    static_cast<CBackStageItemDelegate*>(itemDelegate())->m_nRows = nRows;
    doItemsLayout();
}

int CBackStageListBox::AddCaption(const QString& strTitle)
{
    auto* pItem = new QListWidgetItem(strTitle, this);
    pItem->setData(roleCaption, true);
    pItem->setData(roleCommand, nNoCommand);
    pItem->setData(roleEnabled, false);
    pItem->setFlags(Qt::ItemIsEnabled);
    return row(pItem);
}

int CBackStageListBox::AddEntry(const QString& strTitle, const QString& strDescription, int nImage, int nCommand,
                                bool bEnabled)
{
    auto* pItem = new QListWidgetItem(strTitle, this);
    pItem->setData(roleCaption, false);
    pItem->setData(roleDescription, strDescription);
    pItem->setData(roleImage, nImage);
    pItem->setData(roleCommand, nCommand);
    pItem->setData(roleEnabled, bEnabled);
    pItem->setToolTip(strDescription);
    pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return row(pItem);
}

bool CBackStageListBox::IsCaption(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem && pItem->data(roleCaption).toBool();
}

bool CBackStageListBox::IsItemEnabled(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem && pItem->data(roleEnabled).toBool();
}

int CBackStageListBox::GetItemCommand(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem ? pItem->data(roleCommand).toInt() : nNoCommand;
}

int CBackStageListBox::GetItemImage(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem ? pItem->data(roleImage).toInt() : -1;
}

QString CBackStageListBox::GetItemTitle(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem ? pItem->text() : QString();
}

QString CBackStageListBox::GetItemDescription(int nIndex) const
{
    const QListWidgetItem* pItem = item(nIndex);
    return pItem ? pItem->data(roleDescription).toString() : QString();
}

void CBackStageListBox::ClosePage()
{
    if (QWidget* pPage = parentWidget())
        SendWindowMessage(pPage, WM_CLOSE);
}

void CBackStageListBox::SendCommand(int nCommand)
{
    QObject* pWindow = s_pCommandWindow ? s_pCommandWindow : static_cast<QObject*>(window());
    SendWindowMessage(pWindow, WM_COMMAND, MakeWParam(unsigned(nCommand), 0), 0);
}

void CBackStageListBox::OnClickItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= count() || IsCaption(nIndex))
        return;
    if (GetItemCommand(nIndex) == nNoCommand || !IsItemEnabled(nIndex)) {
        DialogBeep();
        return;
    }
    const int nCommand = GetItemCommand(nIndex);
    if (m_bCloseOnClick)
        ClosePage();
    SendCommand(nCommand);
}

void CBackStageListBox::OnReturnKey()
{
    OnClickItem(currentRow());
}

void CBackStageListBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        OnReturnKey();
        return;
    }
    QListWidget::keyPressEvent(pEvent);
}

void CBackStageListBox::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QListWidget::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    if (index.isValid())
        OnClickItem(index.row());
}
