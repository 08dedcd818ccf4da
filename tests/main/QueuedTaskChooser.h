#pragma once

// The task searches of the editing commands' dialogs as a suite answers them: each search
// takes the next queued id (-1, or an empty queue, cancels) and records its title and the
// ids of the tasks it offered (sorted). The other dialogs are cancelled. Registered for its
// lifetime.
#include "BaseCalss/document/EditCommandDialogs.h"
#include "BaseCalss/model/Task.h"

#include <QList>

#include <algorithm>
#include <utility>

class CQueuedTaskChooser : public CEditCommandDialogs
{
public:
    explicit CQueuedTaskChooser(QList<qint64> listAnswers = {})
        : m_listAnswers(std::move(listAnswers)), m_pPrevious(SetEditCommandDialogs(this))
    {
    }
    ~CQueuedTaskChooser() override { SetEditCommandDialogs(m_pPrevious); }
    CQueuedTaskChooser(const CQueuedTaskChooser&) = delete;
    CQueuedTaskChooser& operator=(const CQueuedTaskChooser&) = delete;

    bool SearchPack(unsigned, const QList<CPack*>&, qint64&) override { return false; }
    bool SearchTask(unsigned nTitleId, const QList<CTask*>& listTasks, qint64& nChosenId) override
    {
        m_listTitles.append(nTitleId);
        QList<qint64> listIds;
        for (const CTask* pTask : listTasks)
            listIds.append(pTask->m_nId);
        std::sort(listIds.begin(), listIds.end());
        m_listOffered.append(listIds);
        nChosenId = m_listAnswers.isEmpty() ? -1 : m_listAnswers.takeFirst();
        return nChosenId != -1;
    }
    bool NameFavorit(QString&) override { return false; }
    bool NameFavoritExt(const QString&, int&, QString&) override { return false; }
    bool ManageFavorits(CArrFavorit&, const CFavorit*&) override { return false; }

    QList<unsigned> m_listTitles;
    QList<QList<qint64>> m_listOffered;

private:
    QList<qint64> m_listAnswers;
    CEditCommandDialogs* m_pPrevious;
};
