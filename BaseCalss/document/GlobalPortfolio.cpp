#include "BaseCalss/document/GlobalPortfolio.h"

#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/TraceScope.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace
{
// Path -> modification time (ms since the epoch) of the file when it was loaded.
QHash<QString, qint64>& LoadedTimes()
{
    static QHash<QString, qint64> times;
    return times;
}

// The projects this loader put into g_loadedPortfolioPacks, which it owns.
QList<CPack*>& LoadedPacks()
{
    static QList<CPack*> packs;
    return packs;
}

qint64 ModificationTime(const QString& strPath)
{
    const QFileInfo info(strPath);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}
} // namespace

QStringList CGlobalPortfolio::LoadFileName(const QString& strPath)
{
    QStringList listProjects;
    if (!strPath.isEmpty())
        CPortfolioFile::LoadFileName(strPath, &listProjects, nullptr, nullptr);
    return listProjects;
}

void CGlobalPortfolio::LoadPortfolio(const QStringList& listProjects)
{
    CTraceScope trace(u"CPortfolioDialog::LoadPortfolio");
    // Only what this loader put in the list and is still there: the list may have been
    // emptied (and its projects deleted) meanwhile.
    for (CPack* pPack : LoadedPacks()) {
        const POSITION pos = g_loadedPortfolioPacks.Find(pPack);
        if (pos && LoadedTimes().contains(pPack->m_strPath)) {
            g_loadedPortfolioPacks.RemoveAt(pos);
            delete pPack;
        }
    }
    LoadedPacks().clear();
    LoadedTimes().clear();
    for (const QString& strPath : listProjects) {
        const qint64 timeFile = ModificationTime(strPath);
        std::unique_ptr<CPack> pPack = CPortfolioFile::ReadProject(strPath);
        if (!pPack)
            continue;
        pPack->m_strPath = strPath;
        pPack->m_nSortKey = pPack->CompareResource() ? 1 : 3;
        LoadedPacks().append(pPack.get());
        g_loadedPortfolioPacks.AddTail(pPack.release());
        LoadedTimes().insert(strPath, timeFile);
    }
}

bool CGlobalPortfolio::CheckPortfolio(const QStringList& listProjects)
{
    CTraceScope trace(u"CPortfolioDialog::CheckPortfolio");
    qsizetype nUnchanged = 0;
    for (const QString& strPath : listProjects) {
        const qint64 timeFile = ModificationTime(strPath);
        if (timeFile < 0 || GetLoadedFileTime(strPath) == timeFile)
            ++nUnchanged;
    }
    return nUnchanged == listProjects.size();
}

qint64 CGlobalPortfolio::GetLoadedFileTime(const QString& strPath)
{
    return LoadedTimes().value(strPath, -1);
}
