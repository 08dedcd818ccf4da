#include "foundation/SisDocumentReference.h"

#include "foundation/Format.h"
#include "foundation/NumberText.h"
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
    return ReadLeadingInt(GetSisDocumentReferencePart(strServerAddress, strReference, nIndex));
}

int ParseSisDocumentKind(const QString& strKind)
{
    for (int nKind = SisKindTemplate; nKind <= SisKindCombine; ++nKind) {
        if (strKind == QString::fromUtf16(g_arrKindWords[nKind]))
            return nKind;
    }
    return SisKindUnknown;
}
