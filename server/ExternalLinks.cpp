#include "server/ExternalLinks.h"

#include "foundation/StaticTables.h"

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
    for (qsizetype i = 0; i <= nLength; ++i) {
        if (i < nLength && !IsSeparator(strText[i])) {
            strWord += strText[i];
            continue;
        }
        for (const QStringView scheme : g_strUrlPrefixes) {
            if (!strWord.startsWith(scheme))
                continue;
            if (strWord.size() > scheme.size() && strWord[scheme.size()] == u'"') {
                while (i < nLength && strText[i - 1] != u'"') {
                    strWord += strText[i];
                    ++i;
                }
            }
            const qsizetype nStart = i - strWord.size();
            QString strCaption = strText.left(nStart);
            const qsizetype nBreak = strCaption.lastIndexOf(u'\n');
            if (nBreak >= 0)
                strCaption = strCaption.mid(nBreak + 1);
            auto* pLink = new CExternalLink;
            pLink->m_strCaption = strCaption;
            pLink->m_strLink = strWord;
            pLink->m_nPosition = static_cast<int>(nStart);
            AddTail(pLink);
            break;
        }
        strWord.clear();
    }
}
