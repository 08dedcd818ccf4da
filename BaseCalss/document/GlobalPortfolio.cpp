#include "BaseCalss/document/GlobalPortfolio.h"

#include "BaseCalss/document/DBPortfolioProjects.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PortfolioFile.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/files/MemMapFile.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

CGlobalPortfolio::SFileReport CGlobalPortfolio::ReportFile(const QString& strPath)
{
    SFileReport report;
    QByteArray bytes;
    report.bRead = !strPath.isEmpty() && CRegularFile::ReadAll(strPath, bytes);
    report.bList = report.bRead && CPortfolioFile::IsListText(bytes);
    if (!report.bList)
        return report;
    QStringList listProjects;
    CPortfolioFile::LoadFileName(strPath, &listProjects, nullptr, &report.listSkipped);
    QSet<QString> setLoaded;
    for (const CPack* pPack : g_loadedPortfolioPacks)
        setLoaded.insert(pPack->m_strPath);
    for (const QString& strProject : listProjects) {
        if (setLoaded.contains(strProject))
            ++report.nLoaded;
        else
            report.listNotLoaded.append(strProject);
    }
    return report;
}

// --- a server portfolio ---------------------------------------------------------------------

namespace
{
constexpr qint64 nSharedSize = 65536;
// The block: the count, then an id and a flag per project (32 bits each).
constexpr qint64 nMaxSharedProjects = (nSharedSize - 4) / 8;

struct SServerProject {
    CPack* pPack = nullptr;
    int nVersionId = -1;
};

// Project id -> the loaded project (owned by g_loadedPortfolioPacks) and its version.
QHash<quint32, SServerProject>& ServerProjects()
{
    static QHash<quint32, SServerProject> projects;
    return projects;
}

// The client the loaded server projects belong to.
int& ServerClient()
{
    static int nClientId = -1;
    return nClientId;
}

// The block this instance published; it stays open so that later instances find it.
CMemMapFile& PublishedBlock()
{
    static CMemMapFile block;
    return block;
}

// Forgets what was dropped from the global list meanwhile (the list owns its projects).
void DropVanishedServerProjects()
{
    QHash<quint32, SServerProject>& projects = ServerProjects();
    for (auto it = projects.begin(); it != projects.end();) {
        if (g_loadedPortfolioPacks.Find(it->pPack))
            ++it;
        else
            it = projects.erase(it);
    }
}

void RemoveServerProject(quint32 nProjectId)
{
    const SServerProject entry = ServerProjects().take(nProjectId);
    if (const POSITION pos = g_loadedPortfolioPacks.Find(entry.pPack)) {
        g_loadedPortfolioPacks.RemoveAt(pos);
        delete entry.pPack;
    }
}

QString IdsText(const QList<quint32>& listIds)
{
    QStringList list;
    for (const quint32 nId : listIds)
        list.append(QString::number(nId));
    return list.join(u' ');
}
} // namespace

QString CGlobalPortfolio::GetSharedBlockName(int nClientId, int nPortfolioId)
{
    return QStringLiteral("Kalmoro.%1.%2.KPP").arg(nClientId).arg(nPortfolioId);
}

bool CGlobalPortfolio::PublishProjectIds(int nClientId, int nPortfolioId, const QList<quint32>& listIds,
                                         const QList<quint32>& listFlags)
{
    CTraceScope trace(u"CDBPortfolioDialog::PublishProjectIds");
    if (listIds.size() > nMaxSharedProjects)
        return false;
    CMemMapFile& block = PublishedBlock();
    block.Close();
    const QString strName = GetSharedBlockName(nClientId, nPortfolioId);
    if (!block.Create(strName, strName + QStringLiteral(".mutex"), nSharedSize))
        return false;
    auto* pData = static_cast<quint32*>(block.Lock(10000));
    if (!pData)
        return false;
    pData[0] = quint32(listIds.size());
    for (qsizetype i = 0; i < listIds.size(); ++i) {
        pData[1 + 2 * i] = listIds[i];
        pData[2 + 2 * i] = i < listFlags.size() ? listFlags[i] : 0;
    }
    block.Unlock();
    return true;
}

bool CGlobalPortfolio::LoadProjectIdShared(int nClientId, int nPortfolioId, QList<quint32>& listIds,
                                           QList<quint32>& listFlags)
{
    CTraceScope trace(u"CDBPortfolioDialog::LoadProjectIdShared");
    listIds.clear();
    listFlags.clear();
    CMemMapFile block;
    const QString strName = GetSharedBlockName(nClientId, nPortfolioId);
    if (block.Open(strName, strName + QStringLiteral(".mutex"), nSharedSize)) {
        bool bRead = false;
        if (const auto* pData = static_cast<const quint32*>(block.Lock(10000))) {
            const quint32 nCount = pData[0];
            // A count beyond the block's room is not a list another instance wrote.
            if (nCount <= quint32(nMaxSharedProjects)) {
                for (quint32 i = 0; i < nCount; ++i) {
                    listIds.append(pData[1 + 2 * i]);
                    listFlags.append(pData[2 + 2 * i]);
                }
                bRead = true;
            }
            block.Unlock();
        }
        block.Close();
        if (bRead)
            return true;
        listIds.clear();
        listFlags.clear();
    }
    if (!CDBPortfolioProjects::LoadProjectId(nClientId, nPortfolioId, listIds))
        return false;
    for (qsizetype i = 0; i < listIds.size(); ++i)
        listFlags.append(0);
    return true;
}

QList<quint32> CGlobalPortfolio::GetChangedProjects(int nClientId, const QList<quint32>& listIds)
{
    DropVanishedServerProjects();
    QList<quint32> listChanged;
    CServerDocumentClient* pClient = GetServerDocumentClient();
    for (const quint32 nId : listIds) {
        const auto it = ServerProjects().constFind(nId);
        if (nClientId != ServerClient() || it == ServerProjects().constEnd() || !pClient ||
            pClient->IsUpdatedProject(nClientId, int(nId), it->nVersionId))
            listChanged.append(nId);
    }
    return listChanged;
}

bool CGlobalPortfolio::CheckServerPortfolio(int nClientId, const QList<quint32>& listIds)
{
    CTraceScope trace(u"CDBPortfolioDialog::CheckPortfolio");
    DropVanishedServerProjects();
    if (nClientId != ServerClient() || ServerProjects().size() != listIds.size())
        return false;
    for (const quint32 nId : listIds) {
        if (!ServerProjects().contains(nId))
            return false;
    }
    return GetChangedProjects(nClientId, listIds).isEmpty();
}

bool CGlobalPortfolio::LoadServerPortfolio(int nClientId, const QList<quint32>& listIds, CProgressPosition* pProgress,
                                           bool bOnlyChanged)
{
    CTraceScope trace(u"CDBPortfolioDialog::LoadPortfolio");
    DropVanishedServerProjects();
    const bool bSameClient = nClientId == ServerClient();
    const QList<quint32> listFetch = bOnlyChanged && bSameClient ? GetChangedProjects(nClientId, listIds) : listIds;
    if (pProgress)
        pProgress->SetPos(10);
    CServerDocumentClient* pClient = GetServerDocumentClient();
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!listFetch.isEmpty() && (!pClient || !pClient->GetProjects(nClientId, false, IdsText(listFetch), document) ||
                                 document.GetDocumentElement().IsNull()))
        return false;
    if (pProgress)
        pProgress->SetPos(50);
    // What is no longer listed, or about to be read anew, or of another client goes.
    const QList<quint32> listLoaded = ServerProjects().keys();
    for (const quint32 nId : listLoaded) {
        if (!bSameClient || !listIds.contains(nId) || listFetch.contains(nId))
            RemoveServerProject(nId);
    }
    ServerClient() = nClientId;
    const CXmlNode root = document.GetDocumentElement();
    qsizetype nDone = 0;
    for (const quint32 nId : listFetch) {
        const CXmlNode element = root.SelectSingleNode(QStringLiteral("kalmoro[ @project_id = '%1' ]").arg(nId));
        auto pPack = std::make_unique<CPack>();
        int nVersionId = -1;
        bool bRead = false;
        if (!element.IsNull()) {
            try {
                bRead = CKalmoroDoc::ReadServerProject(element, pPack.get(), nVersionId);
            } catch (const CXmlError&) {
                bRead = false;
            }
        }
        if (bRead) {
            pPack->m_strPath = FormatSisDocumentReference(g_strWebUrl, SisKindProject, nClientId, int(nId),
                                                          std::nullopt, 2, 0, 0, -1, -1, 0, 0);
            pPack->m_nSortKey = pPack->CompareResource() ? 1 : 3;
            ServerProjects().insert(nId, {pPack.get(), nVersionId});
            g_loadedPortfolioPacks.AddTail(pPack.release());
        }
        if (pProgress)
            pProgress->SetPos(50 + int(50 * ++nDone / listFetch.size()));
    }
    if (pProgress)
        pProgress->SetPos(100);
    return true;
}

int CGlobalPortfolio::GetLoadedVersionId(quint32 nProjectId)
{
    DropVanishedServerProjects();
    const auto it = ServerProjects().constFind(nProjectId);
    return it == ServerProjects().constEnd() ? -1 : it->nVersionId;
}
