#include "BaseCalss/document/FindShapeController.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

CFindShapeController::CFindShapeController(const QList<CTask*>& listTasks, const QList<CPack*>& listPacks)
{
    for (CTask* pTask : listTasks)
        m_candidates.append(pTask);
    for (CPack* pPack : listPacks)
        m_candidates.append(pPack);
    Filter();
}

void CFindShapeController::SetText(const QString& strText, qint64 nNow)
{
    m_strText = strText;
    m_nDue = nNow + nFilterDelayMs;
}

bool CFindShapeController::Tick(qint64 nNow)
{
    if (m_nDue < 0 || nNow < m_nDue)
        return false;
    m_nDue = -1;
    Filter();
    return true;
}

void CFindShapeController::Select(int nRow)
{
    m_nSelected = nRow >= 0 && nRow < m_rows.size() ? nRow : -1;
}

qint64 CFindShapeController::GetChosenId() const
{
    return m_nSelected >= 0 ? m_rows[m_nSelected]->m_nId : -1;
}

void CFindShapeController::Filter()
{
    m_rows.clear();
    for (CShape* pShape : m_candidates)
        if (m_strText.isEmpty() || pShape->IsTextMatch(m_strText))
            m_rows.append(pShape);
    m_nSelected = m_rows.isEmpty() ? -1 : 0;
}
