// GAEB 90 records: 00 header with the OZ mask, 01 project name, 11/12/31 sections, 21/23/
// 25/30 items, 99 end of the bill.
#include "BaseCalss/formats/GaebRecordText.h"

#include "BaseCalss/formats/GaebXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

#include <algorithm>

namespace
{

// The OZ mask of the bill being read: character i stands for column i + 2.
QString g_strOzMask;

QStringView RecordType(const QString& strLine)
{
    return QStringView(strLine).left(2);
}

// Columns nFrom to nTo, counted from 1.
QString Columns(const QString& strLine, int nFrom, int nTo)
{
    return strLine.mid(nFrom - 1, nTo - nFrom + 1);
}

// The valid prefix of the text (after leading blanks) as a number, 0 when none; read
// without locale.
double ReadNumber(const QString& strText)
{
    qsizetype n = 0;
    while (n < strText.size() && strText[n] == u' ')
        ++n;
    const qsizetype nStart = n;
    if (n < strText.size() && (strText[n] == u'-' || strText[n] == u'+'))
        ++n;
    while (n < strText.size() && strText[n].isDigit())
        ++n;
    if (n < strText.size() && strText[n] == u'.') {
        ++n;
        while (n < strText.size() && strText[n].isDigit())
            ++n;
    }
    bool bOk = false;
    const double dValue = QStringView(strText).mid(nStart, n - nStart).toDouble(&bOk);
    return bOk ? dValue : 0.0;
}

qint64 ReadInteger(const QString& strText)
{
    return qint64(ReadNumber(strText.section(u'.', 0, 0)));
}

// The integer in the columns for which the mask holds chMask, first to last; 0 when the
// mask holds no such character.
qint64 ReadMaskedNumber(const QString& strLine, QChar chMask)
{
    const int nFirst = int(g_strOzMask.indexOf(chMask));
    if (nFirst < 0)
        return 0;
    const int nLast = int(g_strOzMask.lastIndexOf(chMask));
    return ReadInteger(Columns(strLine, nFirst + 3, nLast + 3));
}

// The texts of the records of one type at the head, each after a blank, appended to the
// name and normalised once: the same text as normalising after every record, in time that
// grows with the text, not with its square.
void AppendRecordTexts(QString& strName, QStringList& lines, QStringView strType)
{
    QString strText = strName;
    while (!lines.isEmpty() && RecordType(lines.first()) == strType)
        strText += u' ' + Columns(lines.takeFirst(), 3, 72);
    strName = NormalizeGaebText(strText);
}

void DropUntil(QStringList& lines, QStringView strType1, QStringView strType2)
{
    while (!lines.isEmpty() && RecordType(lines.first()) != strType1 && RecordType(lines.first()) != strType2)
        lines.removeFirst();
}

void ReadItem(CPack* pMain, QStringList& lines, CPack* pTarget)
{
    CTask* pTask = AppendGaebTask(pMain, pTarget, pTarget->m_timeStart, pTarget->m_timeFinish);
    const QString strLine = lines.takeFirst();
    pTask->m_nWbsCode = ReadMaskedNumber(strLine, u'P');
    CResource& resource = pTask->m_resource;
    resource.SetPhysicalVolume(ReadNumber(Columns(strLine, 24, 31) + u'.' + Columns(strLine, 32, 34)));
    resource.SetPhysicalMetric(Columns(strLine, 35, 38));

    DropUntil(lines, u"23", u"25");
    if (!lines.isEmpty() && RecordType(lines.first()) == u"23") {
        const QString strTotal = lines.takeFirst();
        resource.SetExtraCost(ReadNumber(Columns(strTotal, 25, 34) + u'.' + Columns(strTotal, 35, 36)));
        if (!lines.isEmpty() && RecordType(lines.first()) == u"30") {
            const QString strQuota = lines.takeFirst();
            ApplyGaebNorm(pTask, ReadNumber(Columns(strQuota, 3, 8) + u'.' + Columns(strQuota, 9, 11)) * 3600.0);
        }
    }
    DropUntil(lines, u"25", u"25");
    AppendRecordTexts(pTask->m_strName, lines, u"25");
}

int CountLevel(const CPack* pMain, const CPack* pPack)
{
    int nLevel = 0;
    for (const CPack* p = pPack; p && p != pMain; p = p->m_pParent)
        ++nLevel;
    return nLevel;
}

// The records of the bill (pPack null) or of one section.
void ReadBoqRecords(CPack* pMain, QStringList& lines, CPack* pPack)
{
    CPack* pTarget = pPack;
    if (!pPack) {
        PrepareGaebMainPack(pMain);
        DropUntil(lines, u"00", u"00");
        if (lines.isEmpty())
            return;
        g_strOzMask = Columns(lines.takeFirst(), 63, 71);
        if (!lines.isEmpty() && RecordType(lines.first()) == u"01")
            pMain->m_strName = NormalizeGaebText(Columns(lines.first(), 3, 42));
        pTarget = pMain;
    } else {
        pPack->m_nCalendarId = 0;
        const int nLevel = CountLevel(pMain, pPack);
        if (!lines.isEmpty()) {
            pPack->m_nWbsCode = nLevel >= 1 && nLevel <= 9 ? ReadMaskedNumber(lines.first(), QChar(u'0' + nLevel)) : 0;
            lines.removeFirst();
        }
        DropUntil(lines, u"12", u"12");
        AppendRecordTexts(pPack->m_strName, lines, u"12");
    }

    while (!lines.isEmpty()) {
        const QStringView strType = RecordType(lines.first());
        if (strType == u"11") {
            CPack* pSub = AppendGaebPack(pMain, pTarget);
            pSub->m_timeStart = pTarget->m_timeStart;
            pSub->m_timeFinish = pTarget->m_timeFinish;
            ReadBoqRecords(pMain, lines, pSub);
        } else if (strType == u"21") {
            ReadItem(pMain, lines, pTarget);
        } else if (strType == u"31" || strType == u"99") {
            lines.removeFirst();
            return;
        } else {
            lines.removeFirst();
        }
    }
}

} // namespace

void ImportBoqRecordText(CPack* pMain, QStringList& lines, CPack* pPack)
{
    if (pPack) {
        ReadBoqRecords(pMain, lines, pPack);
        return;
    }
    // A bill without item records is refused before the project is touched.
    const int nTasksBefore = CountGaebTasks(pMain);
    if (std::none_of(lines.cbegin(), lines.cend(), [](const QString& strLine) { return RecordType(strLine) == u"21"; }))
        RequireGaebItems(pMain, nTasksBefore);
    ReadBoqRecords(pMain, lines, nullptr);
    RequireGaebItems(pMain, nTasksBefore);
}
