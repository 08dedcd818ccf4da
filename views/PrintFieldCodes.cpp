#include "views/PrintFieldCodes.h"

#include "BaseCalss/draw/SignatureFieldCodes.h"

#include <QDateTime>
#include <QTextDocument>

namespace
{
SSignaturePrintValues ValuesOf(const SPrintFieldContext& context)
{
    SSignaturePrintValues values;
    values.nPage = context.nPage;
    values.nPages = context.nPages;
    values.nViewType = context.nViewType;
    values.pProject = context.pMainPack;
    values.pSubproject = context.pPack ? context.pPack : context.pMainPack;
    values.timeNow = context.tNow;
    return values;
}
} // namespace

void ImprovePrintFields(QTextDocument& document, const SPrintFieldContext& context)
{
    CSignatureFieldCodes::Replace(document, ValuesOf(context));
}

QString ImprovePrintFieldText(const QString& strText, const SPrintFieldContext& context)
{
    return CSignatureFieldCodes::ReplaceText(strText, ValuesOf(context));
}

qint64 PrintFieldNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}
