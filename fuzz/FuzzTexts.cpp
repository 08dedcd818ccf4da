// Texts that users and other programs type or import: predecessor lists, dates, periods,
// day shifts, cost exceptions and the server's document references.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DateTimeText.h"
#include "foundation/PeriodText.h"
#include "foundation/SisDocumentReference.h"
#include "platform/Exception.h"
#include "platform/InvalidArgException.h"

#include <cstdlib>

namespace
{
QString Text(const QByteArray& data)
{
    return QString::fromUtf8(data);
}

// The text after the first line end, or the whole text ("mask\ntext" inputs).
void SplitFirstLine(const QString& strData, QString& strFirst, QString& strRest)
{
    const qsizetype nEnd = strData.indexOf(u'\n');
    strFirst = nEnd < 0 ? QString() : strData.left(nEnd);
    strRest = nEnd < 0 ? strData : strData.mid(nEnd + 1);
}
} // namespace

void FuzzPredecessorText(const QByteArray& data)
{
    // A small project: tasks 1-4 in the root, tasks 6-7 in pack 5.
    CPack root;
    root.m_nId = 0;
    root.m_config->m_nStepTime = 3600;
    CMapShapes mapShapes;
    CTask* arrTasks[8] = {};
    auto* pPack = new CPack;
    pPack->SetId(5);
    pPack->m_pParent = &root;
    root.m_packs.AddTail(pPack);
    mapShapes.SetAt(5, pPack);
    for (qint64 nId : {1, 2, 3, 4, 6, 7}) {
        auto* pTask = new CTask;
        CPack* pParent = nId < 5 ? &root : pPack;
        pTask->SetId(nId);
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
        mapShapes.SetAt(nId, pTask);
        arrTasks[nId] = pTask;
    }
    root.InvalidateIndex();
    const QString strText = Text(data);
    CSerials out;
    for (int nTypeLink = 0; nTypeLink < 4; ++nTypeLink) {
        CSerial::BuildFromPredecessorText(out, arrTasks[2], nTypeLink, mapShapes, strText, false);
        CSerial::BuildFromPredecessorText(out, pPack, nTypeLink, mapShapes, strText, true);
    }
    out.RemoveAllDelete();
}

void FuzzDateText(const QByteArray& data)
{
    QString strMask;
    QString strText;
    SplitFirstLine(Text(data), strMask, strText);
    ParseTimeText(strText);
    ParseIsoTimeOfDay(strText);
    ParseXmlDurationText(strText);
    MakeDate(strText);
    MakeDateTime(strText);
    ParseDateTimeTextLoose(strText);
    ParseIsoDate(strText);
    const qint64 t = ParseIsoDateTime(strText);
    if (t != 0 && ParseIsoDateTime(FormatIsoDateTime(t)) != t)
        std::abort(); // what was read must read again the same
    if (!strMask.isEmpty())
        ParseDateByMask(strText, strMask);
}

void FuzzPeriodText(const QByteArray& data)
{
    const QString strText = Text(data);
    qint64 tStart = 0;
    qint64 tFinish = 0;
    ParseDateRangeText(tStart, tFinish, strText);
    ParseWorkingTimesText(strText);
    ReadShiftRange(strText);
    FormatWorkingTimes(strText);
    ParseDatePeriodsText(strText);
    CPeriods periods;
    periods.ParseDateText(strText);
    periods.GetText(false);
    periods.GetTimeStep();
    CPeriods shifts;
    shifts.ParseTimeText(strText);
}

void FuzzCostText(const QByteArray& data)
{
    CCostExeprions costs;
    costs.m_dCost = 10.0;
    costs.ParseText(Text(data));
    costs.GetCostAt(0);
    costs.GetCostAt(4102444800);
}

void FuzzDocumentReference(const QByteArray& data)
{
    QString strAddress;
    QString strReference;
    SplitFirstLine(Text(data), strAddress, strReference);
    for (int nIndex = -1; nIndex <= 11; ++nIndex) {
        try {
            GetSisDocumentReferencePart(strAddress, strReference, nIndex);
            GetSisDocumentReferenceNumber(strAddress, strReference, nIndex);
        } catch (const CException&) {
        }
    }
    ParseSisDocumentKind(strReference);
}
