#include "controls/VelmoraxHyperEdit.h"

#include "foundation/ResourceStrings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSyntaxHighlighter>
#include <QUrl>

namespace
{
// The end of a link that starts at nStart: the next blank, tab or line end.
int LinkEnd(const QString& strText, int nStart)
{
    int nEnd = nStart;
    while (nEnd < strText.size() && !strText.at(nEnd).isSpace())
        ++nEnd;
    return nEnd;
}

// The prefix a link starting at nPos begins with; empty when none.
QString PrefixAt(const QString& strText, int nPos)
{
    for (const QString& strPrefix : CVelmoraxHyperEdit::GetLinkPrefixes()) {
        if (QStringView(strText).mid(nPos).startsWith(strPrefix, Qt::CaseInsensitive))
            return strPrefix;
    }
    return QString();
}

bool DefaultShellOpen(const QString& strTarget)
{
    // Only an existing file or folder, or an address with a scheme; never a command line.
    if (strTarget.size() >= 2 && strTarget.startsWith(QLatin1Char('"')) && strTarget.endsWith(QLatin1Char('"'))) {
        const QString strPath = strTarget.mid(1, strTarget.size() - 2);
        return QFileInfo::exists(strPath) && QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
    }
    const QUrl url(strTarget, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}
} // namespace

// Underlines the links of each block.
class CVelmoraxHyperEdit::CLinkHighlighter : public QSyntaxHighlighter
{
public:
    explicit CLinkHighlighter(QTextDocument* pDocument) : QSyntaxHighlighter(pDocument) {}

protected:
    void highlightBlock(const QString& strText) override
    {
        QTextCharFormat format;
        format.setFontUnderline(true);
        format.setForeground(QColor(0, 0, 255));
        for (int i = 0; i < strText.size(); ++i) {
            if ((i == 0 || strText.at(i - 1).isSpace()) && !PrefixAt(strText, i).isEmpty()) {
                const int nEnd = LinkEnd(strText, i);
                setFormat(i, nEnd - i, format);
                i = nEnd;
            }
        }
    }
};

CVelmoraxHyperEdit::CVelmoraxHyperEdit(QWidget* pParent)
    : QTextEdit(pParent), m_pHighlighter(new CLinkHighlighter(document()))
{
    setAcceptRichText(false);
    setMouseTracking(true);
}

CVelmoraxHyperEdit::~CVelmoraxHyperEdit() = default;

const QStringList& CVelmoraxHyperEdit::GetLinkPrefixes()
{
    static const QStringList prefixes = {
        QStringLiteral("http://"),     QStringLiteral("https://"),  QStringLiteral("ftp://"),
        QStringLiteral("mailto:"),     QStringLiteral("news://"),   QStringLiteral("file://"),
        QStringLiteral("folder://"),   QStringLiteral("telnet://"), QStringLiteral("gopher://"),
        QStringLiteral("prospero://"), QStringLiteral("wais://"),   QStringLiteral("nntp://"),
    };
    return prefixes;
}

QString CVelmoraxHyperEdit::GetLinkAt(int nOffset, int* pStart) const
{
    const QString strText = toPlainText();
    if (nOffset < 0 || nOffset >= strText.size() || strText.at(nOffset).isSpace())
        return QString();
    int nStart = nOffset;
    while (nStart > 0 && !strText.at(nStart - 1).isSpace())
        --nStart;
    if (PrefixAt(strText, nStart).isEmpty())
        return QString();
    if (pStart)
        *pStart = nStart;
    return strText.mid(nStart, LinkEnd(strText, nStart) - nStart);
}

void CVelmoraxHyperEdit::OnClickHyperlink(int nOffset, const QString& strLink)
{
    Q_UNUSED(nOffset);
    if (QWidget* pGrabber = QWidget::mouseGrabber())
        pGrabber->releaseMouse();
    OpenLink(strLink);
    viewport()->update();
}

std::function<bool(const QString&)>& CVelmoraxHyperEdit::ShellOpen()
{
    static std::function<bool(const QString&)> fnOpen = DefaultShellOpen;
    return fnOpen;
}

QString CVelmoraxHyperEdit::ShellTextOfLink(const QString& strLink)
{
    QString strText = strLink;
    for (const QLatin1String scheme : {QLatin1String("file://"), QLatin1String("folder://")}) {
        if (strText.contains(scheme)) {
            strText.replace(QLatin1String("%20"), QLatin1String(" "));
            strText.replace(scheme, QLatin1String("\""));
            strText += QLatin1Char('"');
            break;
        }
    }
    return strText;
}

bool CVelmoraxHyperEdit::OpenLink(const QString& strLink)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOpened = ShellOpen() && ShellOpen()(ShellTextOfLink(strLink));
    QApplication::restoreOverrideCursor();
    return bOpened;
}

bool CVelmoraxHyperEdit::OpenLink(unsigned nStringId)
{
    return OpenLink(LoadResourceString(nStringId));
}

void CVelmoraxHyperEdit::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QTextEdit::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const int nOffset = cursorForPosition(pEvent->position().toPoint()).position();
    int nStart = 0;
    const QString strLink = GetLinkAt(nOffset, &nStart);
    if (!strLink.isEmpty())
        OnClickHyperlink(nOffset, strLink);
}

void CVelmoraxHyperEdit::mouseMoveEvent(QMouseEvent* pEvent)
{
    QTextEdit::mouseMoveEvent(pEvent);
    const int nOffset = cursorForPosition(pEvent->position().toPoint()).position();
    viewport()->setCursor(GetLinkAt(nOffset).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}
