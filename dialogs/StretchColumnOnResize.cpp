#include "dialogs/StretchColumnOnResize.h"

#include "controls/VelmoraxListCtrlExt.h"

#include <QEvent>

CStretchColumnOnResize::CStretchColumnOnResize(CVelmoraxListCtrlExt* pList, int nColumn)
    : QObject(pList), m_pList(pList), m_nColumn(nColumn)
{
    // The viewport has its new size when its own resize arrives; the list's comes earlier.
    pList->viewport()->installEventFilter(this);
}

void CStretchColumnOnResize::Install(CVelmoraxListCtrlExt* pList, int nColumn)
{
    if (!pList)
        return;
    for (const CStretchColumnOnResize* pOther :
         pList->findChildren<CStretchColumnOnResize*>(Qt::FindDirectChildrenOnly)) {
        if (pOther->m_nColumn == nColumn)
            return;
    }
    new CStretchColumnOnResize(pList, nColumn);
}

bool CStretchColumnOnResize::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pList->viewport() && pEvent->type() == QEvent::Resize && m_nColumn < m_pList->GetColumnCountExt())
        m_pList->StretchColumnToClient(m_nColumn);
    return false;
}
