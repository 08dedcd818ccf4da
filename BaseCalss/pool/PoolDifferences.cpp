#include "BaseCalss/pool/PoolDifferences.h"

#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/ResourceReference.h"

void GetPoolDifferences(const CResourceReference& pool, const CResourceReference& projectPool, qint64 tFrom, qint64 tTo,
                        CListDiffId (&arrLists)[g_nPoolDiffListCount])
{
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        pool.GetDiffResources(nType, projectPool, tFrom, tTo, arrLists[nType]);
    pool.GetDiffCalendars(projectPool, tFrom, tTo, arrLists[g_nPoolDiffCalendarList]);
}

int HasBlockingPoolDifference(const CListDiffId (&arrLists)[g_nPoolDiffListCount])
{
    for (const CListDiffId& list : arrLists) {
        if (list.m_nState == 2)
            return true;
    }
    return false;
}

int HasPoolDifference(const CListDiffId (&arrLists)[g_nPoolDiffListCount])
{
    for (const CListDiffId& list : arrLists) {
        if (list.m_nState != 0)
            return true;
    }
    return false;
}
