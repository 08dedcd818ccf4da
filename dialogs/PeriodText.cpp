#include "dialogs/PeriodText.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"

QList<SPeriodEntry> CPeriodText::Read(QStringView strText)
{
    QList<SPeriodEntry> arrEntries;
    if (strText.isEmpty())
        return arrEntries;
    for (QStringView strEntry : strText.split(u';')) {
        if (strEntry.isEmpty())
            break;
        SPeriodEntry entry;
        entry.strEntry = strEntry.toString();
        const qsizetype nSlash = strEntry.indexOf(u'/');
        const QStringView strRange = nSlash < 0 ? strEntry : strEntry.left(nSlash);
        entry.strRange = strRange.toString();
        if (nSlash >= 0) {
            QStringView strValue = strEntry.mid(nSlash + 1);
            const qsizetype nNext = strValue.indexOf(u'/');
            entry.strValue = (nNext < 0 ? strValue : strValue.left(nNext)).toString();
        }
        const qsizetype nDash = strRange.indexOf(u'-');
        const QStringView strFirst = nDash < 0 ? strRange : strRange.left(nDash);
        QStringView strLast = nDash < 0 ? QStringView() : strRange.mid(nDash + 1);
        const qsizetype nDash2 = strLast.indexOf(u'-');
        if (nDash2 >= 0)
            strLast = strLast.left(nDash2);
        const std::optional<qint64> tFirst = TryMakeDate(strFirst);
        const std::optional<qint64> tLast = strLast.isEmpty() ? tFirst : TryMakeDate(strLast);
        entry.bRead = tFirst.has_value() && tLast.has_value();
        entry.tFirst = tFirst.value_or(0);
        entry.tLast = tLast.value_or(0);
        arrEntries.append(entry);
    }
    return arrEntries;
}

QString CPeriodText::FormatDay(qint64 t)
{
    return FormatDate(t, u"%d.%m.%y");
}

QString CPeriodText::FormatRange(qint64 tFirst, qint64 tLast)
{
    return tFirst == tLast ? FormatDay(tFirst) : FormatDay(tFirst) + QLatin1Char('-') + FormatDay(tLast);
}

qint64 CPeriodText::YearStart(int nYear)
{
    return MakeModelTime(nYear, 1, 1);
}

bool CPeriodText::IsInYear(qint64 tFirst, qint64 tLast, int nYear)
{
    return tFirst < YearStart(nYear + 1) && tLast + nDay > YearStart(nYear);
}

QString CPeriodText::Toggle(QStringView strText, qint64 tS, qint64 tT, const QString& strNew, const FnAppend& fnAppend)
{
    QString strResult;
    qint64 tP = 0;
    for (const SPeriodEntry& entry : Read(strText)) {
        if (!entry.bRead) {
            // A day that does not read stays as the user wrote it.
            if (!strResult.isEmpty())
                strResult += QLatin1Char(';');
            strResult += entry.strEntry;
            continue;
        }
        const qint64 tE = entry.tFirst;
        const qint64 tF = entry.tLast;
        if (tP < tS && tS < tE)
            strResult = fnAppend(strResult, tS, tT, strNew);
        if (tF < tS || tE > tT) {
            strResult = fnAppend(strResult, tE, tF, entry.strValue);
        } else {
            if (tE < tS)
                strResult = fnAppend(strResult, tE, tS - nDay, entry.strValue);
            if (tT < tF)
                strResult = fnAppend(strResult, tT + nDay, tF, entry.strValue);
        }
        tP = tF;
    }
    if (tP < tS)
        strResult = fnAppend(strResult, tS, tT, strNew);
    return strResult;
}

QString CPeriodText::SetValueOfRange(QStringView strText, const QString& strRange, const QString& strValue,
                                     bool bSlashAlways)
{
    QStringList arrEntries;
    for (const SPeriodEntry& entry : Read(strText)) {
        const QString strEntryValue = entry.strRange == strRange ? strValue : entry.strValue;
        arrEntries << (bSlashAlways || !strEntryValue.isEmpty() ? entry.strRange + QLatin1Char('/') + strEntryValue
                                                                : entry.strRange);
    }
    return arrEntries.join(QLatin1Char(';'));
}
