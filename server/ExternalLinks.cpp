#include "server/ExternalLinks.h"

#include "foundation/StaticTables.h"

#include <algorithm>

namespace
{
bool IsSeparator(QChar ch)
{
    return ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u' ';
}
} // namespace

CExternalLinks::~CExternalLinks()
{
    DeleteAll();
}

void CExternalLinks::DeleteAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CExternalLinks::ParseText(const QString& strText)
{
    DeleteAll();
    const qsizetype nLength = strText.size();
    QString strWord;
    qsizetype nWordStart = 0;
    // Where the line of the current position begins: kept while scanning, so that a caption
    // costs its own line, not the text before it.
    qsizetype nLineStart = 0;
    for (qsizetype i = 0; i <= nLength; ++i) {
        if (i < nLength && !IsSeparator(strText[i])) {
            if (strWord.isEmpty())
                nWordStart = i;
            strWord += strText[i];
            continue;
        }
        for (const QStringView scheme : g_strUrlPrefixes) {
            if (!strWord.startsWith(scheme))
                continue;
            const QString strCaption = strText.mid(nLineStart, nWordStart - nLineStart);
            const qsizetype nOpenQuote = nWordStart + scheme.size();
            if (strWord.size() > scheme.size() && strText[nOpenQuote] == u'"') {
                // A quoted link runs across separators to the first quote after the opening
                // one, or to the end of the text; what is glued on after that quote is no link.
                const qsizetype nCloseQuote = strText.indexOf(u'"', nOpenQuote + 1);
                const qsizetype nEnd = nCloseQuote < 0 ? nLength : nCloseQuote + 1;
                strWord = strText.mid(nWordStart, nEnd - nWordStart);
                const qsizetype nFrom = i;
                i = std::max(i, nEnd);
                while (i < nLength && !IsSeparator(strText[i]))
                    ++i;
                // Line feeds the link ran over move the line start on.
                for (qsizetype j = nFrom; j < i; ++j) {
                    if (strText[j] == u'\n')
                        nLineStart = j + 1;
                }
            }
            auto* pLink = new CExternalLink;
            pLink->m_strCaption = strCaption;
            pLink->m_strLink = strWord;
            pLink->m_nPosition = static_cast<int>(nWordStart);
            AddTail(pLink);
            break;
        }
        strWord.clear();
        if (i < nLength && strText[i] == u'\n')
            nLineStart = i + 1;
    }
}
