#pragma once
// The tree of an imported project as one text, to compare with an expected tree.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

#include <QStringList>

// The tree as text: name, then its sub-packs in "[...]" and its tasks in "(...)".
inline QString TreeText(const CPack* pPack)
{
    QString strText = pPack->m_strName;
    if (!pPack->m_packs.IsEmpty()) {
        QStringList listPacks;
        for (const CPack* pChild : pPack->m_packs)
            listPacks.append(TreeText(pChild));
        strText += u'[' + listPacks.join(u',') + u']';
    }
    if (!pPack->m_tasks.IsEmpty()) {
        QStringList listTasks;
        for (const CTask* pTask : pPack->m_tasks)
            listTasks.append(pTask->m_strName);
        strText += u'(' + listTasks.join(u',') + u')';
    }
    return strText;
}
