// GAEB 2000 tagged text: sections "#begin[LVBereich]" ... "#end[LVBereich]" and positions
// "#begin[Position]" ... "#end[Position]" with their tagged fields.
#include "BaseCalss/formats/GaebTaggedText.h"

#include "BaseCalss/formats/GaebXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{

const QString strTagEnd = QStringLiteral("[end]");

// The valid prefix of a number written with "," or "." as the decimal sign; 0 when none.
double ReadGaebNumber(QString strText, bool bWhole)
{
    strText.replace(u',', u'.');
    qsizetype n = 0;
    while (n < strText.size() && strText[n].isSpace())
        ++n;
    const qsizetype nStart = n;
    if (n < strText.size() && (strText[n] == u'-' || strText[n] == u'+'))
        ++n;
    while (n < strText.size() && strText[n].isDigit())
        ++n;
    if (!bWhole && n < strText.size() && strText[n] == u'.') {
        ++n;
        while (n < strText.size() && strText[n].isDigit())
            ++n;
    }
    bool bOk = false;
    const double dValue = QStringView(strText).mid(nStart, n - nStart).toDouble(&bOk);
    return bOk ? dValue : 0.0;
}

qint64 ReadGaebInteger(const QString& strText)
{
    const double dValue = ReadGaebNumber(strText, true);
    return qint64(qBound(-2147483648.0, dValue, 2147483647.0));
}

void DropHead(QStringList& lines)
{
    if (!lines.isEmpty())
        lines.removeFirst();
}

void ReadTaggedSection(CPack* pMain, QStringList& lines, CPack* pPack, const QString& strParentNumber);

void ReadPosition(CPack* pMain, QStringList& lines, CPack* pTarget, const QString& strNumber)
{
    CTask* pTask = AppendGaebTask(pMain, pTarget, pTarget->m_timeStart, pTarget->m_timeFinish);
    CResource& resource = pTask->m_resource;
    DropHead(lines); // "#begin[Position]"
    while (!lines.isEmpty() && !lines.first().contains(u"#end[Position]", Qt::CaseInsensitive)) {
        const QString strLine = lines.first();
        if (strLine.contains(u"[OZ]", Qt::CaseInsensitive))
            pTask->m_nWbsCode = ReadGaebInteger(GetGaebTagValue(strLine, QStringLiteral("[OZ]") + strNumber));
        else if (strLine.contains(u"[Kurztext]", Qt::CaseInsensitive))
            pTask->m_strName = GetGaebTagText(lines, QStringLiteral("[Kurztext]"));
        else if (strLine.contains(u"[Menge]", Qt::CaseInsensitive))
            resource.SetPhysicalVolume(ReadGaebNumber(GetGaebTagValue(strLine, QStringLiteral("[Menge]")), false));
        else if (strLine.contains(u"[ME]", Qt::CaseInsensitive))
            resource.SetPhysicalMetric(GetGaebTagValue(strLine, QStringLiteral("[ME]")));
        else if (strLine.contains(u"[Zeit]", Qt::CaseInsensitive))
            resource.SetPhysicalNorm(ReadGaebNumber(GetGaebTagValue(strLine, QStringLiteral("[Zeit]")), false) * 3600.0);
        else if (strLine.contains(u"[GB]", Qt::CaseInsensitive))
            resource.SetExtraCost(ReadGaebNumber(GetGaebTagValue(strLine, QStringLiteral("[GB]")), false));
        DropHead(lines);
    }
}

} // namespace

QString GetGaebTagValue(const QString& strLine, const QString& strTag)
{
    const qsizetype nTag = strLine.indexOf(strTag, 0, Qt::CaseInsensitive);
    QString strValue = nTag < 0 ? strLine : strLine.mid(nTag + strTag.size());
    const qsizetype nEnd = strValue.indexOf(strTagEnd, 0, Qt::CaseInsensitive);
    if (nEnd >= 0)
        strValue.truncate(nEnd);
    return strValue;
}

QString GetGaebTagText(QStringList& lines, const QString& strTag)
{
    while (!lines.isEmpty() && !lines.first().contains(strTag, Qt::CaseInsensitive))
        lines.removeFirst();
    QString strText;
    while (!lines.isEmpty()) {
        const QString& strLine = lines.first();
        strText += u' ' + GetGaebTagValue(strLine, strTag);
        if (strLine.contains(strTagEnd, Qt::CaseInsensitive))
            break;
        lines.removeFirst();
    }
    return NormalizeGaebText(strText);
}

void ImportGaebTaggedText(CPack* pMain, QStringList& lines, CPack* pPack, const QString& strParentNumber)
{
    if (pPack) {
        ReadTaggedSection(pMain, lines, pPack, strParentNumber);
        return;
    }
    // Writers differ in the case of the keywords ("#begin[POSITION]", "[KURZTEXT]"); the
    // section names' "[BezTx]" reads as "[Bez]" in any case too.
    static const QRegularExpression s_regexBezTx(QStringLiteral("\\[BezTx\\]"), QRegularExpression::CaseInsensitiveOption);
    for (QString& strLine : lines)
        strLine.replace(s_regexBezTx, QStringLiteral("[Bez]"));
    // A bill without positions is refused before the project is touched.
    const int nTasksBefore = CountGaebTasks(pMain);
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [](const QString& strLine) { return strLine.contains(u"#begin[Position]", Qt::CaseInsensitive); }))
        RequireGaebItems(pMain, nTasksBefore);
    ReadTaggedSection(pMain, lines, nullptr, strParentNumber);
    RequireGaebItems(pMain, nTasksBefore);
}

namespace
{

// The lines of the bill (pPack null) or of one section, up to its "#end[LVBereich]".
void ReadTaggedSection(CPack* pMain, QStringList& lines, CPack* pPack, const QString& strParentNumber)
{
    CPack* pTarget = pPack;
    QString strNumber;
    if (!pPack) {
        PrepareGaebMainPack(pMain);
        pTarget = pMain;
    } else {
        pPack->m_nCalendarId = 0;
        DropHead(lines); // "#begin[LVBereich]"
        // The header ends at the first position or subsection, or at the section's own end.
        while (!lines.isEmpty()) {
            const QString strLine = lines.first();
            if (strLine.contains(u"#begin[Position]", Qt::CaseInsensitive) || strLine.contains(u"#begin[LVBereich]", Qt::CaseInsensitive)
                || strLine.contains(u"#end[LVBereich]", Qt::CaseInsensitive))
                break;
            if (strLine.contains(u"[OZ]", Qt::CaseInsensitive)) {
                strNumber = GetGaebTagValue(strLine, QStringLiteral("[OZ]"));
                pPack->m_nWbsCode = ReadGaebInteger(GetGaebTagValue(strLine, QStringLiteral("[OZ]") + strParentNumber));
            } else if (strLine.contains(u"[Bez]", Qt::CaseInsensitive)) {
                pPack->m_strName = GetGaebTagText(lines, QStringLiteral("[Bez]"));
            }
            DropHead(lines);
        }
    }

    while (!lines.isEmpty()) {
        const QString strLine = lines.first();
        if (strLine.contains(u"#begin[LVBereich]", Qt::CaseInsensitive)) {
            CPack* pSub = AppendGaebPack(pMain, pTarget);
            pSub->m_timeStart = pTarget->m_timeStart;
            pSub->m_timeFinish = pTarget->m_timeFinish;
            ReadTaggedSection(pMain, lines, pSub, strNumber);
        } else if (strLine.contains(u"#begin[Position]", Qt::CaseInsensitive)) {
            ReadPosition(pMain, lines, pTarget, strNumber);
        } else if (strLine.contains(u"#end[LVBereich]", Qt::CaseInsensitive)) {
            lines.removeFirst();
            return;
        } else {
            lines.removeFirst();
        }
    }
}

} // namespace
