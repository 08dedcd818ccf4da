#include "views/EditCopy.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

void SEditCopyDelete::operator()(CShape* pCopy) const
{
    if (!pCopy)
        return;
    if (auto* pTask = dynamic_cast<CTask*>(pCopy)) {
        pTask->m_pIncompatibl = nullptr;
        pTask->m_serialsPrevious.RemoveAll();
        pTask->m_serialsNext.RemoveAll();
    }
    pCopy->m_pParent = nullptr;
    delete pCopy;
}
