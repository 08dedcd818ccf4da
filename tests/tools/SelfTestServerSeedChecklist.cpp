// What the server suites rely on in the stand-in's seeds, checked on the files as the
// program's own readers take them.
#include "tests/tools/SelfTestServerSeeds.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/XmlHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <functional>
#include <memory>

namespace SelfTestDataKit
{
namespace
{
const char16_t* const g_kinds[6] = {u"employee_role", u"team", u"employee", u"material", u"machine_role", u"machine"};

// One project version as the program reads a server project: its tree and what it holds.
struct SReadProject {
    bool bRead = false;
    QString strName;
    QString strUuid;
    int nSubprojects = 0; // packs directly below the root
    int nPacks = 0;
    int nTasks = 0;
    int nLinks = 0;
    int nViews = 0;
    int nKinds[6] = {}; // tasks with an assignment of each kind
    QSet<int> linkTypes;
};

class CSeeds
{
public:
    explicit CSeeds(const QString& strRoot) : m_strRoot(strRoot)
    {
        m_list = CXmlDocument::Create();
        m_bList = m_list.Load(Path(QLatin1String(g_szSeedList))) &&
                  m_list.GetDocumentElement().IsElementNamed(u"standin_seeds");
    }

    QString Path(const QString& strRelative) const { return m_strRoot + QLatin1Char('/') + strRelative; }
    bool HasList() const { return m_bList; }
    CXmlNode Root() const { return m_list.GetDocumentElement(); }
    CXmlNode Client(const char16_t* pszName) const
    {
        return m_bList
                   ? Root().SelectSingleNode(QStringLiteral("client[ @name = '%1' ]").arg(QString::fromUtf16(pszName)))
                   : CXmlNode();
    }

    // The pool through the pool loader (once).
    CResourceReference* Pool(const CXmlNode& client)
    {
        const QString strFile = GetAttributStringXML(client, u"pool");
        auto it = m_pools.find(strFile);
        if (it == m_pools.end()) {
            auto pPool = std::make_shared<CResourceReference>();
            if (!pPool->LoadFile(Path(strFile)))
                pPool.reset();
            it = m_pools.insert(strFile, pPool);
        }
        return it.value().get();
    }

    // A project version read through the program's server project reader (once).
    const SReadProject& Project(const CXmlNode& client, const QString& strFile)
    {
        auto it = m_projects.find(strFile);
        if (it != m_projects.end())
            return it.value();
        SReadProject read;
        CResourceReference* pPool = Pool(client);
        const CXmlDocument document = CXmlDocument::Create();
        if (pPool && document.Load(Path(strFile))) {
            // The server adds the version to what it hands out.
            SetAttributIntXML(document.GetDocumentElement(), u"version_id", 1);
            CPack pack;
            pack.SetReference(1, pPool);
            int nVersionId = -1;
            read.bRead = CKalmoroDoc::ReadServerProject(document.GetDocumentElement(), &pack, nVersionId);
            read.strName = pack.m_strName;
            read.strUuid = pack.GetUUID();
            read.nSubprojects = int(pack.m_packs.GetCount());
            read.nViews = int(pack.m_arrFavorit.GetSize());
            CPacks packs;
            pack.GetAllPacks(packs);
            read.nPacks = int(packs.GetCount());
            packs.AddTail(&pack);
            for (CPack* pPack : packs) {
                read.nLinks += int(pPack->m_serials.GetCount());
                for (const CSerial* pSerial : pPack->m_serials)
                    read.linkTypes.insert(pSerial->m_nTypeLink);
            }
            CTasks tasks;
            pack.GetAllTasks(tasks);
            read.nTasks = int(tasks.GetCount());
            for (const CTask* pTask : tasks) {
                for (int k = 0; k < 6; ++k) {
                    if (pTask->m_resource.GetResourceVirtuals(k).GetCount() > 0)
                        ++read.nKinds[k];
                }
            }
        }
        return m_projects.insert(strFile, read).value();
    }

private:
    QString m_strRoot;
    CXmlDocument m_list;
    bool m_bList = false;
    QMap<QString, std::shared_ptr<CResourceReference>> m_pools;
    QMap<QString, SReadProject> m_projects;
};

QList<CXmlNode> Nodes(const CXmlNode& node, const QString& strPath)
{
    QList<CXmlNode> nodes;
    if (node.IsNull())
        return nodes;
    const CXmlNodeList list = node.SelectNodes(strPath);
    for (int i = 0; i < list.GetLength(); ++i)
        nodes << list.GetItem(i);
    return nodes;
}

CXmlNode ProjectNode(const CXmlNode& client, const QString& strName)
{
    return client.IsNull() ? CXmlNode()
                           : client.SelectSingleNode(QStringLiteral(".//project[ @name = '%1' ]").arg(strName));
}

// The newest version's file of the named project of the client.
QString NewestFile(const CXmlNode& client, const QString& strName)
{
    const QList<CXmlNode> versions = Nodes(ProjectNode(client, strName), QStringLiteral("version"));
    return versions.isEmpty() ? QString() : GetAttributStringXML(versions.back(), u"file");
}

QSet<QString> Rights(const CXmlNode& client, const QString& strUser)
{
    QSet<QString> rights;
    for (const CXmlNode& node : Nodes(client, QStringLiteral("rights[ @user = '%1' ]").arg(strUser)))
        for (const QString& strName : GetAttributStringXML(node, u"names").split(u' ', Qt::SkipEmptyParts))
            rights.insert(strName);
    return rights;
}

const QStringList g_documentRightNames = {
    QStringLiteral("ROLE_DMS_DOCUMENT_READ"), QStringLiteral("ROLE_DMS_DOCUMENT_CREATE"),
    QStringLiteral("ROLE_DMS_DOCUMENT_MODIFY"), QStringLiteral("ROLE_DMS_DOCUMENT_DELETE")};

constexpr char g_szDocumentRightsItem[] =
    "MCPTestCase: one user holds the four document rights, the other none of them";
constexpr char g_szGuiItem[] =
    "GUI: subprojects, tasks, links finish-start, start-start, finish-finish and start-finish (none without delay), "
    "saved views, every kind of resource, three versions with notes";
constexpr char g_szTextsItem[] = "error texts in German, English and Russian for every key, the three different";

struct SItem {
    const char* pszName;
    std::function<QString(CSeeds&)> check; // the failure, empty when the item holds
};

QString SmallProject(CSeeds& seeds, const char16_t* pszClient, const QString& strName)
{
    const CXmlNode client = seeds.Client(pszClient);
    const QString strFile = NewestFile(client, strName);
    if (strFile.isEmpty())
        return QStringLiteral("no project \"%1\"").arg(strName);
    const SReadProject& read = seeds.Project(client, strFile);
    if (!read.bRead)
        return QStringLiteral("%1 does not read as a server project").arg(strFile);
    if (read.strName != strName || read.nTasks < 1)
        return QStringLiteral("%1 holds \"%2\" with %3 tasks").arg(strFile, read.strName).arg(read.nTasks);
    return QString();
}

const QList<SItem>& Items()
{
    static const QList<SItem> items = {
        {"seed list names the clients APITestCase and MCPTestCase, two users and the upload limit of 15 MiB",
         [](CSeeds& seeds) {
             if (!seeds.HasList())
                 return QStringLiteral("the seed list does not load");
             if (seeds.Client(u"APITestCase").IsNull() || seeds.Client(u"MCPTestCase").IsNull())
                 return QStringLiteral("a client is missing");
             if (Nodes(seeds.Root(), QStringLiteral("users/user")).size() < 2)
                 return QStringLiteral("fewer than two users");
             const qint64 nLimit = GetAttributStringXML(seeds.Root(), u"upload_limit").toLongLong();
             return nLimit == 15 * 1024 * 1024 ? QString() : QStringLiteral("upload limit %1").arg(nLimit);
         }},
        {"every file the seed list names exists; every project's uuid is its root's",
         [](CSeeds& seeds) {
             for (const CXmlNode& node : Nodes(seeds.Root(), QStringLiteral("//*[ @file ] | //client")))
                 if (const QString strFile = GetAttributStringXML(
                         node, node.IsElementNamed(u"client") ? QStringView(u"pool") : QStringView(u"file"));
                     !QFileInfo::exists(seeds.Path(strFile)))
                     return QStringLiteral("%1 is missing").arg(strFile);
             for (const CXmlNode& client : Nodes(seeds.Root(), QStringLiteral("client")))
                 for (const CXmlNode& project : Nodes(client, QStringLiteral(".//project")))
                     for (const CXmlNode& version : Nodes(project, QStringLiteral("version"))) {
                         const SReadProject& read = seeds.Project(client, GetAttributStringXML(version, u"file"));
                         if (!read.bRead || read.strUuid != GetAttributStringXML(project, u"uuid") ||
                             read.strName != GetAttributStringXML(project, u"name"))
                             return QStringLiteral("%1 reads as \"%2\" %3")
                                 .arg(GetAttributStringXML(version, u"file"), read.strName, read.strUuid);
                     }
             return QString();
         }},
        {"the clients' pool loads and holds every kind of resource",
         [](CSeeds& seeds) {
             CResourceReference* pPool = seeds.Pool(seeds.Client(u"APITestCase"));
             if (!pPool)
                 return QStringLiteral("the pool does not load");
             for (const char16_t* pszKind : g_kinds)
                 if (pPool->m_pXmlDocument.SelectNodes(QStringLiteral("//%1").arg(QString::fromUtf16(pszKind)))
                         .GetLength() == 0)
                     return QStringLiteral("no %1").arg(QString::fromUtf16(pszKind));
             return QString();
         }},
        {"APITestCase: a pool, a folder, Project1 and Project2 with a task each",
         [](CSeeds& seeds) {
             const CXmlNode client = seeds.Client(u"APITestCase");
             if (GetAttributStringXML(client, u"pool").isEmpty() || Nodes(client, QStringLiteral("folder")).isEmpty())
                 return QStringLiteral("no pool or no folder");
             QString strFailure = SmallProject(seeds, u"APITestCase", QStringLiteral("Project1"));
             return strFailure.isEmpty() ? SmallProject(seeds, u"APITestCase", QStringLiteral("Project2")) : strFailure;
         }},
        {"the second user holds the project rights in both clients",
         [](CSeeds& seeds) {
             for (const char16_t* pszClient : {u"APITestCase", u"MCPTestCase"}) {
                 const QSet<QString> rights = Rights(seeds.Client(pszClient), QStringLiteral("tester2"));
                 for (const char* pszRight : {"ReferenceRead", "ProjectRead", "ProjectModify"})
                     if (!rights.contains(QLatin1String(pszRight)))
                         return QStringLiteral("%1 lacks %2")
                             .arg(QString::fromUtf16(pszClient), QLatin1String(pszRight));
             }
             return QString();
         }},
        {"MCPTestCase: two document folders and documents on tasks of its project",
         [](CSeeds& seeds) {
             const CXmlNode client = seeds.Client(u"MCPTestCase");
             if (Nodes(client, QStringLiteral("document_folder")).size() < 2)
                 return QStringLiteral("fewer than two document folders");
             const QList<CXmlNode> documents = Nodes(client, QStringLiteral("document"));
             if (documents.isEmpty())
                 return QStringLiteral("no documents");
             const QString strFailure = SmallProject(seeds, u"MCPTestCase", QStringLiteral("MCPProject"));
             if (!strFailure.isEmpty())
                 return strFailure;
             const CXmlDocument project = CXmlDocument::Create();
             project.Load(seeds.Path(NewestFile(client, QStringLiteral("MCPProject"))));
             for (const CXmlNode& document : documents)
                 if (project
                         .SelectSingleNode(
                             QStringLiteral("//task[ @uuid = '%1' ]").arg(GetAttributStringXML(document, u"element")))
                         .IsNull())
                     return QStringLiteral("%1 belongs to no task").arg(GetAttributStringXML(document, u"name"));
             return QString();
         }},
        {g_szDocumentRightsItem,
         [](CSeeds& seeds) {
             const CXmlNode client = seeds.Client(u"MCPTestCase");
             const QSet<QString> first = Rights(client, QStringLiteral("tester"));
             const QSet<QString> second = Rights(client, QStringLiteral("tester2"));
             for (const QString& strRight : g_documentRightNames) {
                 if (!first.contains(strRight))
                     return QStringLiteral("tester lacks ") + strRight;
                 if (second.contains(strRight))
                     return QStringLiteral("tester2 holds ") + strRight;
             }
             return QString();
         }},
        {g_szGuiItem,
         [](CSeeds& seeds) {
             const CXmlNode client = seeds.Client(u"APITestCase");
             const QList<CXmlNode> versions =
                 Nodes(ProjectNode(client, QStringLiteral("GUI")), QStringLiteral("version"));
             if (versions.size() < 3)
                 return QStringLiteral("%1 versions").arg(versions.size());
             QSet<QString> notes;
             for (const CXmlNode& version : versions)
                 notes.insert(GetAttributStringXML(version, u"notes"));
             if (notes.size() != versions.size() || notes.contains(QString()))
                 return QStringLiteral("versions without notes of their own");
             const SReadProject& read = seeds.Project(client, NewestFile(client, QStringLiteral("GUI")));
             if (!read.bRead || read.nSubprojects < 2 || read.nPacks <= read.nSubprojects || read.nTasks < 20 ||
                 read.nViews < 2 || read.linkTypes != QSet<int>({0, 2, 3, 4}))
                 return QStringLiteral("%1 subprojects, %2 packs, %3 tasks, %4 views, %5 link types")
                     .arg(read.nSubprojects)
                     .arg(read.nPacks)
                     .arg(read.nTasks)
                     .arg(read.nViews)
                     .arg(read.linkTypes.size());
             for (int k = 0; k < 6; ++k)
                 if (read.nKinds[k] == 0)
                     return QStringLiteral("no %1 assigned").arg(QString::fromUtf16(g_kinds[k]));
             return QString();
         }},
        {"Performance: a project of at least 5,000 tasks with every kind of resource, below the upload limit, and a "
         "portfolio Performance holding it",
         [](CSeeds& seeds) {
             const CXmlNode client = seeds.Client(u"APITestCase");
             const QString strFile = NewestFile(client, QStringLiteral("Performance"));
             const SReadProject& read = seeds.Project(client, strFile);
             if (!read.bRead || read.nTasks < 5000)
                 return QStringLiteral("%1 tasks").arg(read.nTasks);
             for (int k = 0; k < 6; ++k)
                 if (read.nKinds[k] == 0)
                     return QStringLiteral("no %1 assigned").arg(QString::fromUtf16(g_kinds[k]));
             if (QFileInfo(seeds.Path(strFile)).size() >= 15 * 1024 * 1024)
                 return QStringLiteral("the file is above the upload limit");
             const CXmlNode portfolio = client.SelectSingleNode(u"portfolio[ @name = 'Performance' ]");
             if (portfolio.IsNull() ||
                 !GetAttributStringXML(portfolio, u"projects").split(u'|').contains(QStringLiteral("Performance")))
                 return QStringLiteral("no portfolio Performance holding the project");
             return QString();
         }},
        {g_szTextsItem,
         [](CSeeds& seeds) {
             const QList<CXmlNode> messages = Nodes(seeds.Root(), QStringLiteral("messages/message"));
             if (messages.size() < 10)
                 return QStringLiteral("%1 texts").arg(messages.size());
             for (const CXmlNode& message : messages) {
                 const QString strGerman = GetAttributStringXML(message, u"de");
                 const QString strEnglish = GetAttributStringXML(message, u"en");
                 const QString strRussian = GetAttributStringXML(message, u"ru");
                 if (strGerman.isEmpty() || strEnglish.isEmpty() || strRussian.isEmpty() || strGerman == strEnglish ||
                     strRussian == strEnglish || strRussian == strGerman)
                     return QStringLiteral("the texts of \"%1\"").arg(GetAttributStringXML(message, u"key"));
                 if (GetAttributStringXML(message, u"key") == QLatin1String("too_large") &&
                     !(strGerman.contains(u"MiB") && strEnglish.contains(u"MiB") && strRussian.contains(u"MiB")))
                     return QStringLiteral("the size text without \"MiB\"");
             }
             return QString();
         }},
    };
    return items;
}
} // namespace

QList<SPlantedFault> SeedPlantedFaults()
{
    return {{"document-right-for-second-user", g_szDocumentRightsItem},
            {"link-without-delay", g_szGuiItem},
            {"missing-russian-text", g_szTextsItem}};
}

// Each fault changes one file of the copy through the XML classes: the second user gets a
// document right, one of GUI's start-start links becomes a link without delay, one error text
// loses its Russian form.
bool PlantSeedFault(const QString& strFault, const QString& strRoot, QString& strError)
{
    QString strFile = QLatin1String(g_szSeedList);
    QString strPath;
    if (strFault == QStringLiteral("document-right-for-second-user")) {
        strPath = QStringLiteral("client[ @name = 'MCPTestCase' ]/rights[ @user = 'tester2' ]");
    } else if (strFault == QStringLiteral("link-without-delay")) {
        const CXmlDocument list = CXmlDocument::Create();
        if (!list.Load(strRoot + QLatin1Char('/') + strFile)) {
            strError = QStringLiteral("the seed list of the copy does not load");
            return false;
        }
        strFile = NewestFile(list.SelectSingleNode(u"//client[ @name = 'APITestCase' ]"), QStringLiteral("GUI"));
        strPath = QStringLiteral("//link[ @type_link = '2' ]");
    } else if (strFault == QStringLiteral("missing-russian-text")) {
        strPath = QStringLiteral("messages/message[ @key = 'project_locked' ]");
    } else {
        strError = QStringLiteral("unknown fault ") + strFault;
        return false;
    }
    const CXmlDocument document = CXmlDocument::Create();
    const QString strFull = strRoot + QLatin1Char('/') + strFile;
    const CXmlNode node = document.Load(strFull) ? document.GetDocumentElement().SelectSingleNode(strPath) : CXmlNode();
    if (node.IsNull()) {
        strError = QStringLiteral("%1 holds no %2").arg(strFile, strPath);
        return false;
    }
    if (strFault == QStringLiteral("document-right-for-second-user"))
        SetAttributStringXML(node, u"names",
                             GetAttributStringXML(node, u"names") + QStringLiteral(" ROLE_DMS_DOCUMENT_DELETE"));
    else if (strFault == QStringLiteral("link-without-delay"))
        SetAttributIntXML(node, u"type_link", 1);
    else
        node.RemoveAttribute(u"ru");
    QFile file(strFull);
    const QByteArray bytes = document.SaveToBytes();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        strError = strFile + QStringLiteral(" cannot be written");
        return false;
    }
    return true;
}

QList<SCheckResult> RunServerSeedChecklist(const QString& strRoot)
{
    CSeeds seeds(strRoot);
    QList<SCheckResult> results;
    for (const SItem& item : Items())
        results << SCheckResult{QString::fromUtf8(item.pszName), item.check(seeds)};
    return results;
}
} // namespace SelfTestDataKit
