#include "BaseCalss/calendar/Periods.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/PeriodText.h"
#include "foundation/TextSplit.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <QList>

#include <optional>

namespace
{
// Keeps the first problem of a parse.
void NoteProblem(QString& strProblem, const QString& strText)
{
    if (strProblem.isEmpty())
        strProblem = strText;
}

CStatus ToStatus(const QString& strProblem)
{
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}
} // namespace

CPeriods::~CPeriods()
{
    RemoveAll();
}

CPeriod* CPeriods::AddTail(qint64 tStart, qint64 tFinish, int nValue)
{
    return InsertAfter(m_pTail, tStart, tFinish, nValue);
}

CPeriod* CPeriods::AddHead(qint64 tStart, qint64 tFinish, int nValue)
{
    return InsertBefore(m_pHead, tStart, tFinish, nValue);
}

CPeriod* CPeriods::InsertBefore(CPeriod* pBefore, qint64 tStart, qint64 tFinish, int nValue)
{
    if (!pBefore)
        return AddTail(tStart, tFinish, nValue);
    auto* pPeriod = new CPeriod(nValue, tStart, tFinish);
    pPeriod->m_pNext = pBefore;
    pPeriod->m_pPrev = pBefore->m_pPrev;
    if (pBefore->m_pPrev)
        pBefore->m_pPrev->m_pNext = pPeriod;
    else
        m_pHead = pPeriod;
    pBefore->m_pPrev = pPeriod;
    ++m_nCount;
    return pPeriod;
}

CPeriod* CPeriods::InsertAfter(CPeriod* pAfter, qint64 tStart, qint64 tFinish, int nValue)
{
    auto* pPeriod = new CPeriod(nValue, tStart, tFinish);
    if (!pAfter) { // an empty list
        m_pHead = m_pTail = pPeriod;
        m_nCount = 1;
        return pPeriod;
    }
    pPeriod->m_pPrev = pAfter;
    pPeriod->m_pNext = pAfter->m_pNext;
    if (pAfter->m_pNext)
        pAfter->m_pNext->m_pPrev = pPeriod;
    else
        m_pTail = pPeriod;
    pAfter->m_pNext = pPeriod;
    ++m_nCount;
    return pPeriod;
}

void CPeriods::Remove(CPeriod* pPeriod)
{
    if (pPeriod->m_pPrev)
        pPeriod->m_pPrev->m_pNext = pPeriod->m_pNext;
    else
        m_pHead = pPeriod->m_pNext;
    if (pPeriod->m_pNext)
        pPeriod->m_pNext->m_pPrev = pPeriod->m_pPrev;
    else
        m_pTail = pPeriod->m_pPrev;
    delete pPeriod;
    --m_nCount;
}

void CPeriods::RemoveAll()
{
    for (CPeriod* pPeriod = m_pHead; pPeriod;) {
        CPeriod* pNext = pPeriod->m_pNext;
        delete pPeriod;
        pPeriod = pNext;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

void CPeriods::AddPeriod(qint64 a, qint64 b, int nValue)
{
    if (a >= b)
        return;
    if (!m_pTail || m_pTail->m_tFinish <= a) {
        AddTail(a, b, nValue);
        return;
    }
    for (CPeriod* p = m_pHead; p && a != b; p = p->m_pNext) {
        const qint64 c = p->m_tStart;
        const qint64 f = p->m_tFinish;
        if (c >= b) {
            InsertBefore(p, a, b, nValue);
            return;
        }
        if (f <= a)
            continue;
        if (c > a) {
            InsertBefore(p, a, c, nValue);
            a = c;
        } else if (c < a) {
            InsertBefore(p, c, a, p->m_nValue); // the piece cut off keeps the old value
            p->m_tStart = a;
        }
        if (f > b) {
            InsertAfter(p, b, f, p->m_nValue);
            p->m_tFinish = b;
            return;
        }
        a = f;
    }
    if (a != b && m_pTail->m_tFinish <= a)
        AddTail(a, b, nValue);
}

void CPeriods::Copy(const CPeriods& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (const CPeriod* p = other.m_pHead; p; p = p->m_pNext)
        AddTail(p->m_tStart, p->m_tFinish, p->m_nValue);
    m_strName = other.m_strName;
}

bool CPeriods::IsEqual(const CPeriods& other) const
{
    if (m_nCount != other.m_nCount || m_strName != other.m_strName)
        return false;
    for (const CPeriod *p = m_pHead, *q = other.m_pHead; p && q; p = p->m_pNext, q = q->m_pNext) {
        if (p->m_tStart != q->m_tStart || p->m_tFinish != q->m_tFinish)
            return false;
    }
    return true;
}

void CPeriods::AddToQuantitys(CResourceQuantitys& curve, double dRate) const
{
    for (const CPeriod* p = m_pHead; p; p = p->m_pNext) {
        if (p->m_nValue != 1)
            continue;
        CResourceQuantity* pLast = curve.GetLast();
        if (!pLast || pLast->m_nTime < p->m_tStart)
            curve.AddTail(p->m_tStart, dRate);
        else if (pLast->m_nTime == p->m_tStart)
            pLast->m_dValue = dRate; // the rate replaces, it is not added
        else
            continue; // the curve already reaches past this period
        curve.AddTail(p->m_tFinish, 0);
    }
}

qint64 CPeriods::GetTimeStep() const
{
    static constexpr qint64 s_nSteps[] = {3600, 1800, 900, 600, 300, 60};
    constexpr int nLast = int(std::size(s_nSteps)) - 1;
    int nStep = 0;
    for (const CPeriod* p = m_pHead; p; p = p->m_pNext) {
        for (const qint64 t : {p->m_tStart, p->m_tFinish}) {
            while (nStep < nLast && FloorMod(t, s_nSteps[nStep]) != 0)
                ++nStep;
        }
    }
    return s_nSteps[nStep];
}

QString CPeriods::GetText(bool bWholeDays) const
{
    QString strText;
    for (const CPeriod* p = m_pHead; p; p = p->m_pNext) {
        if (p != m_pHead)
            strText += u';';
        strText += FormatDateRange(p->m_tStart, p->m_tFinish, bWholeDays);
    }
    return strText;
}

void CPeriods::ParseDateText(QStringView strText)
{
    (void)TryParseDateText(strText);
}

CStatus CPeriods::TryParseDateText(QStringView strText)
{
    RemoveAll();
    QString strProblem;
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        qint64 tFrom = 0, tTo = 0;
        if (!ParseDateRangeText(tFrom, tTo, strItem)) {
            NoteProblem(strProblem, FormatText(u"\"%s\" is not a date range", strItem.toString()));
            continue;
        }
        if (m_pTail && tFrom < m_pTail->m_tFinish)
            NoteProblem(strProblem, FormatText(u"\"%s\" starts before the previous period ends", strItem.toString()));
        AddTail(tFrom, tTo, 1);
    }
    return ToStatus(strProblem);
}

void CPeriods::ParseTimeText(QStringView strText)
{
    (void)TryParseTimeText(strText);
}

CStatus CPeriods::TryParseTimeText(QStringView strText)
{
    QString strProblem;
    qint64 nDayOffset = 0;
    qint64 nLastFinish = 0;
    for (QStringView strItem : SplitTextUpToEmpty(strText, u';')) {
        const std::optional<SShiftRange> range = ReadShiftRange(strItem);
        if (!range) {
            NoteProblem(strProblem, FormatText(u"\"%s\" is not a shift \"HH:MM-HH:MM\"", strItem.toString()));
            continue;
        }
        qint64 l = range->nStart + nDayOffset;
        if (nLastFinish > l) { // starts before the previous shift ended: the next day's
            nDayOffset += SECONDS_PER_DAY;
            l = range->nStart + nDayOffset;
        }
        const qint64 m = l + range->nLength;
        nLastFinish = m;
        if (m > nDayOffset + SECONDS_PER_DAY) // past midnight, or a whole day
            nDayOffset += SECONDS_PER_DAY;
        AddTail(l, m, 1);
    }
    return ToStatus(strProblem);
}

void CPeriods::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(m_nCount);
        for (const CPeriod* p = m_pHead; p; p = p->m_pNext)
            ar << qint32(p->m_nValue) << qint64(p->m_tStart) << qint64(p->m_tFinish);
        return;
    }
    const unsigned nSchema = ar.GetSchema();
    const qint64 nRecordBytes = nSchema > 75 ? 20 : nSchema >= 47 ? 16 : 8;
    const int nCount = ar.ReadInt32Count(nRecordBytes);
    for (int i = 0; i < nCount; ++i) {
        qint32 nValue = 1;
        qint64 tStart = 0, tFinish = 0;
        if (nSchema > 75) {
            ar >> nValue >> tStart >> tFinish;
        } else if (nSchema >= 47) {
            ar >> tStart >> tFinish;
        } else {
            quint32 nStart = 0, nFinish = 0;
            ar >> nStart >> nFinish;
            tStart = nStart;
            tFinish = nFinish;
        }
        AddTail(tStart, tFinish, nValue);
    }
}
