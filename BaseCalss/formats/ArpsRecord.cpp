#include "BaseCalss/formats/ArpsRecord.h"

#include "foundation/NumberText.h"

#include <QSet>

#include <limits>

SArpsOptions g_arpsOptions;

QStringList SplitArpsRecord(const QString& strLine)
{
    QStringList fields = strLine.split(u'#');
    for (QString& strField : fields)
        strField = strField.trimmed();
    return fields;
}

int ReadArpsInteger(const QString& strField)
{
    qsizetype n = 0;
    while (n < strField.size() && strField[n].isSpace())
        ++n;
    bool bNegative = false;
    if (n < strField.size() && (strField[n] == u'-' || strField[n] == u'+')) {
        bNegative = strField[n] == u'-';
        ++n;
    }
    qint64 nValue = 0;
    for (; n < strField.size() && strField[n] >= u'0' && strField[n] <= u'9'; ++n) {
        nValue = nValue * 10 + (strField[n].unicode() - u'0');
        if (nValue > std::numeric_limits<int>::max())
            nValue = std::numeric_limits<int>::max();
    }
    return int(bNegative ? -nValue : nValue);
}

double ReadArpsDecimal(const QString& strField)
{
    return ParseDecimalText(strField);
}

void SArpsOptions::SetDialect(const QStringList& lines)
{
    bool bBagira = false;
    for (const QString& strLine : lines) {
        const QStringList fields = SplitArpsRecord(strLine);
        if (fields.size() >= 3 && ReadArpsInteger(fields[0]) == ArpsRecord::Header) {
            bBagira = fields[2].contains(QStringLiteral("Смета-Багира"));
            break;
        }
    }
    nLabourCode = bBagira ? 1 : 0;
    nMachineCode = bBagira ? 2 : 1;
    nMaterialCode = bBagira ? 3 : 2;
}

QList<SArpsResource> CollectArpsResources(const QStringList& lines, const SArpsOptions& options)
{
    QList<SArpsResource> listResources;
    QSet<QString> setCodes;
    const auto add = [&](const QString& strCode, const QString& strName, const QString& strUnit, int nKind) {
        if (strCode.isEmpty() || setCodes.contains(strCode))
            return;
        setCodes.insert(strCode);
        listResources.append({strCode, strName, strUnit, nKind});
    };
    for (const QString& strLine : lines) {
        const QStringList fields = SplitArpsRecord(strLine);
        if (fields.size() <= 3)
            continue;
        const int nType = ReadArpsInteger(fields[0]);
        if (nType == ArpsRecord::Item && fields.size() >= ArpsRecord::ItemFields && ReadArpsInteger(fields[27]) != 0) {
            add(fields[2], fields[4], fields[3], 3);
        } else if (nType == ArpsRecord::Resource && fields.size() >= ArpsRecord::ResourceFields) {
            const int nKindCode = ReadArpsInteger(fields[4]);
            if (nKindCode == options.nLabourCode)
                continue;
            const int nKind = nKindCode == options.nMaterialCode ? 3 : nKindCode == options.nMachineCode ? 4 : -1;
            add(fields[1], fields[3], fields[2], nKind);
        }
    }
    return listResources;
}
