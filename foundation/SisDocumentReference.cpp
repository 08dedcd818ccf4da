#include "foundation/SisDocumentReference.h"

#include "foundation/Format.h"
#include "platform/InvalidArgException.h"

#include <QStringList>

#include <climits>

namespace
{
const char16_t* const g_arrKindWords[] = {u"template", u"project", u"portfolio", u"combine"};

const QString g_strEscapedSlash = QStringLiteral("%2F");

QString KindWord(int nKind)
{
    if (nKind < SisKindTemplate || nKind > SisKindCombine)
        return {};
    return QString::fromUtf16(g_arrKindWords[nKind]);
}

// _wtoi: blanks, an optional sign, decimal digits; the value saturates instead of wrapping.
int TextToInt(const QString& strText)
{
    qsizetype i = 0;
    while (i < strText.size() && (strText[i] == u' ' || (strText[i] >= u'\t' && strText[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-'))
        bNegative = strText[i++] == u'-';
    qint64 nValue = 0;
    for (; i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9'; ++i) {
        nValue = nValue * 10 + (strText[i].unicode() - u'0');
        if (nValue > qint64(INT_MAX) + 1)
            nValue = qint64(INT_MAX) + 1;
    }
    if (bNegative)
        return static_cast<int>(-nValue);
    return static_cast<int>(qMin(nValue, qint64(INT_MAX)));
}
} // namespace

QString FormatSisDocumentReference(const QString& strServerAddress, int nKind, int nClientId, int nDocumentId,
                                   const std::optional<QString>& name, int nLockType, int nPlanFlag, int nTestCaseFlag,
                                   int nVersionIdA, int nVersionIdB, int nNewFromTemplate, int nReadOnly)
{
    QString strName;
    if (name) {
        strName = *name;
        strName.replace(QLatin1Char('/'), g_strEscapedSlash);
        if (strName.isEmpty())
            strName = QStringLiteral(" ");
    }
    return FormatText(u"%s/%s/%d/%d/%d/%d/%d/%d/%d/%d/%d/%s", strServerAddress, KindWord(nKind), nClientId, nDocumentId,
                      nVersionIdA, nVersionIdB, nLockType, nPlanFlag, nNewFromTemplate, nReadOnly, nTestCaseFlag,
                      strName);
}

QString GetSisDocumentReferencePart(const QString& strServerAddress, const QString& strReference, int nIndex)
{
    const QStringList pieces =
        strReference.mid(strServerAddress.size() + 1).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (nIndex < 0 || nIndex >= pieces.size())
        throw CInvalidArgException(
            FormatText(u"part %d of the server document reference \"%s\"", nIndex, strReference));
    QString strPiece = pieces[nIndex].trimmed();
    strPiece.replace(g_strEscapedSlash, QStringLiteral("/"));
    return strPiece;
}

int GetSisDocumentReferenceNumber(const QString& strServerAddress, const QString& strReference, int nIndex)
{
    return TextToInt(GetSisDocumentReferencePart(strServerAddress, strReference, nIndex));
}

int ParseSisDocumentKind(const QString& strKind)
{
    for (int nKind = SisKindTemplate; nKind <= SisKindCombine; ++nKind) {
        if (strKind == QString::fromUtf16(g_arrKindWords[nKind]))
            return nKind;
    }
    return SisKindUnknown;
}
