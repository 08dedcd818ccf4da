#include "BaseCalss/model/Serials.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "platform/Archive.h"
#include "platform/ArchiveSpan.h"

void CSerials::Serialize(CArchive& ar, const CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        // The records of CSerial::Serialize, put together in runs that fit the span on the stack.
        constexpr qint64 nRecordBytes = 3 * sizeof(qint64) + sizeof(double) + 4 * sizeof(qint32);
        constexpr int nRun = int(1024 / nRecordBytes);
        CArchiveSpan out(nRun * nRecordBytes);
        int nPut = 0;
        for (const CSerial* pSerial : *this) {
            out.Put(qint64(pSerial->m_pStart ? pSerial->m_pStart->m_nId : 0),
                    qint64(pSerial->m_pFinish ? pSerial->m_pFinish->m_nId : 0), qint32(pSerial->m_nTypeLink),
                    qint64(pSerial->m_nDelayTime), double(pSerial->m_dDelayRelative), qint32(pSerial->m_nTypeDelay),
                    qint32(pSerial->m_colorref), qint32(pSerial->m_bBold));
            if (++nPut == nRun) {
                out.WriteTo(ar);
                nPut = 0;
            }
        }
        out.WriteTo(ar);
        return;
    }
    // The smallest record: two 32-bit ids, the type and a 32-bit delay.
    const int nCount = ar.ReadInt32Count(16);
    for (int n = 0; n < nCount; ++n) {
        auto* pSerial = new CSerial;
        try {
            pSerial->Serialize(ar, pMapShapes);
        } catch (...) {
            delete pSerial;
            throw;
        }
        if (!pSerial->HasBothEnds()) {
            theLogger.Log(1, u"CSerials::Serialize: link %d of %d dropped, an end does not resolve", n + 1, nCount);
            delete pSerial;
            continue;
        }
        AddTail(pSerial);
    }
}

void CSerials::ArrangeLanes()
{
    CSortSerialExts sorted;
    for (CSerial* pSerial : *this) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        if (pSerial->m_pStart->m_pointPert.y == pSerial->m_pFinish->m_pointPert.y)
            continue; // links within one row keep their lane
        sorted.InsertSorted(new CSerialExt(pSerial));
    }
    bool bFirst = true;
    qint32 nColumn = 0;
    qint32 nLane = 0;
    while (!sorted.IsEmpty()) {
        CSerialExt* pExt = sorted.RemoveHead();
        if (bFirst || pExt->m_nColumn != nColumn) {
            nColumn = pExt->m_nColumn;
            nLane = 0;
            bFirst = false;
        }
        pExt->m_pSerial->m_nLane = nLane++;
        delete pExt;
    }
}

void CSerials::RemoveAllDelete()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CSortSerials::RemoveAllDelete()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CSerialExt::CSerialExt(CSerial* pSerial) : m_pSerial(pSerial)
{
    if (pSerial && pSerial->m_pStart) {
        m_nColumn = pSerial->m_pStart->m_pointPert.x;
        m_nStartRow = pSerial->m_pStart->m_pointPert.y;
    }
    if (pSerial && pSerial->m_pFinish)
        m_nFinishRow = pSerial->m_pFinish->m_pointPert.y;
}

bool CSerialExtBefore::operator()(const CSerialExt* pFirst, const CSerialExt* pSecond) const
{
    if (pFirst->m_nColumn != pSecond->m_nColumn)
        return pFirst->m_nColumn < pSecond->m_nColumn;
    if (pFirst->m_nStartRow != pSecond->m_nStartRow)
        return pFirst->m_nStartRow < pSecond->m_nStartRow;
    return pFirst->m_nFinishRow < pSecond->m_nFinishRow;
}
