#include "tests/tools/SelfTestServerSeeds.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DateTimeText.h"
#include "foundation/StdioFileEx.h"
#include "foundation/XmlHelpers.h"
#include "tests/tools/SelfTestDataKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <memory>

namespace SelfTestDataKit
{
namespace
{
constexpr char szPool[] = "Kalmoro.xml";
constexpr qint64 nUploadLimit = 15 * 1024 * 1024;
constexpr char16_t szSeedStamp[] = u"2026-09-01T08:00:00";

// The error texts of the server's envelopes in German, English and Russian. The size text
// keeps "MiB" in every language.
struct SMessageSpec {
    const char16_t* pszKey;
    const char16_t* pszGerman;
    const char16_t* pszEnglish;
    const char16_t* pszRussian;
};

const SMessageSpec g_messages[] = {
    {u"unauthorized", u"Anmeldung erforderlich: das Token fehlt oder ist abgelaufen.",
     u"Login required: the token is missing or has expired.", u"Требуется вход: токен отсутствует или истёк."},
    {u"login_failed", u"Benutzername oder Passwort ist falsch.", u"The user name or the password is wrong.",
     u"Неверное имя пользователя или пароль."},
    {u"client_not_found", u"Der Mandant %1 wurde nicht gefunden.", u"The client %1 was not found.",
     u"Клиент %1 не найден."},
    {u"project_not_found", u"Das Projekt %1 wurde nicht gefunden.", u"The project %1 was not found.",
     u"Проект %1 не найден."},
    {u"folder_not_found", u"Der Ordner %1 wurde nicht gefunden.", u"The folder %1 was not found.",
     u"Папка %1 не найдена."},
    {u"portfolio_not_found", u"Das Portfolio %1 wurde nicht gefunden.", u"The portfolio %1 was not found.",
     u"Портфель %1 не найден."},
    {u"document_not_found", u"Das Dokument %1 wurde nicht gefunden.", u"The document %1 was not found.",
     u"Документ %1 не найден."},
    {u"link_not_found", u"Die Verknüpfung %1 wurde nicht gefunden.", u"The link %1 was not found.",
     u"Связь %1 не найдена."},
    {u"attachment_not_found", u"Der Anhang %1 wurde nicht gefunden.", u"The attachment %1 was not found.",
     u"Вложение %1 не найдено."},
    {u"project_locked", u"Das Projekt „%1“ ist von %2 gesperrt.", u"The project \"%1\" is locked by %2.",
     u"Проект «%1» заблокирован пользователем %2."},
    {u"stale_version", u"Die Version %1 des Projekts „%2“ ist nicht mehr aktuell.",
     u"Version %1 of the project \"%2\" is out of date.", u"Версия %1 проекта «%2» устарела."},
    {u"reference_locked", u"Der Ressourcenpool ist von %1 gesperrt.", u"The resource pool is locked by %1.",
     u"Пул ресурсов заблокирован пользователем %1."},
    {u"too_large", u"Die Datei ist zu groß: %1 MiB gesendet, der Integration Server nimmt höchstens %2 MiB an.",
     u"The file is too large: %1 MiB sent, the integration server accepts at most %2 MiB.",
     u"Файл слишком велик: отправлено %1 MiB, сервер интеграции принимает не более %2 MiB."},
    {u"bad_request", u"Ungültige Anfrage: %1", u"Bad request: %1", u"Неверный запрос: %1"},
    {u"request_refused", u"Die Anfrage %1 wurde abgelehnt.", u"The request %1 was refused.", u"Запрос %1 отклонён."},
    {u"unknown_endpoint", u"Unbekannter Endpunkt: %1", u"Unknown endpoint: %1", u"Неизвестная конечная точка: %1"},
    {u"forbidden", u"Keine Berechtigung: %1", u"No permission: %1", u"Нет прав: %1"},
    {u"document_task_only", u"Dokumente gehören zu Vorgängen: %1 ist kein Vorgang des Projekts.",
     u"Documents belong to tasks: %1 is not a task of the project.",
     u"Документы относятся только к задачам: %1 не является задачей проекта."},
};

const QStringList g_projectRights = {QStringLiteral("ReferenceRead"), QStringLiteral("ReferenceModify"),
                                     QStringLiteral("ProjectRead"),   QStringLiteral("ProjectModify"),
                                     QStringLiteral("ProjectCreate"), QStringLiteral("ProjectDelete")};
const QStringList g_documentRights = {
    QStringLiteral("ROLE_DMS_DOCUMENT_READ"), QStringLiteral("ROLE_DMS_DOCUMENT_CREATE"),
    QStringLiteral("ROLE_DMS_DOCUMENT_MODIFY"), QStringLiteral("ROLE_DMS_DOCUMENT_DELETE")};

QString Text(const char16_t* psz)
{
    return QString::fromUtf16(psz);
}

// Fixed uuids from the project's number and the shape's id: the same file on every run, the
// same task in every version of a project.
QString SeedUuid(int nProject, qint64 nShapeId)
{
    return QStringLiteral("5eed5eed-0000-4000-8000-%1%2")
        .arg(nProject, 4, 10, QLatin1Char('0'))
        .arg(nShapeId, 8, 10, QLatin1Char('0'));
}

// The pool's resource ids of one kind, in document order.
QList<int> ResourceIds(const CResourceReference& pool, const char16_t* pszElement)
{
    QList<int> ids;
    const CXmlNodeList nodes = pool.m_pXmlDocument.SelectNodes(QStringLiteral("//%1").arg(Text(pszElement)));
    for (int i = 0; i < nodes.GetLength(); ++i)
        ids << CResourceReference::GetNodeId(nodes.GetItem(i));
    return ids;
}

const char16_t* const g_kindElements[6] = {u"employee_role", u"team",         u"employee",
                                           u"material",      u"machine_role", u"machine"};

// One project as the program writes it for the server: a document over the pool in use
// (g_reference), its tree built here, written by the document's server writer.
class CSeedProject
{
public:
    CSeedProject(int nProject, const QString& strName, const char16_t* pszStart) : m_nProject(nProject)
    {
        m_pRoot = m_doc.m_pBase->m_pMainPack;
        m_pRoot->m_nId = 0;
        m_pRoot->InvalidateIndex();
        m_pRoot->SetUUID(SeedUuid(nProject, 0));
        m_pRoot->m_strName = strName;
        m_pRoot->SetReference(1, &g_reference);
        m_pRoot->m_nCalendarId = g_reference.GetFirstCalendarId();
        m_pCalendar = g_reference.GetCalendar(m_pRoot->m_nCalendarId, 1, typeProjectCategory, 0);
        m_tStart = MakeDateTime(QStringView(pszStart));
        m_pRoot->m_timeStart = m_tStart;
        m_pRoot->m_timeStatus = m_tStart;
        for (int k = 0; k < 6; ++k)
            m_ids[k] = ResourceIds(g_reference, g_kindElements[k]);
    }

    CPack* Root() const { return m_pRoot; }
    qint64 Start() const { return m_tStart; }
    const QList<int>& Ids(int nKind) const { return m_ids[nKind]; }

    CPack* Pack(CPack* pParent, qint64 nId, const QString& strName)
    {
        CPack* pPack = new CPack;
        pPack->m_nId = nId;
        pPack->SetUUID(SeedUuid(m_nProject, nId));
        pPack->m_strName = strName;
        pPack->m_nWbsCode = pParent->m_tasks.GetCount() + pParent->m_packs.GetCount() + 1;
        pPack->m_nReferenceMode = 2;
        pPack->m_pParent = pParent;
        pParent->m_packs.AddTail(pPack);
        m_pRoot->RegisterShape(pPack);
        return pPack;
    }

    // A task of nHours working hours from tStart on the project's calendar (0: a milestone).
    CTask* Task(CPack* pParent, qint64 nId, const QString& strName, qint64 tStart, int nHours)
    {
        CTask* pTask = new CTask;
        pTask->m_nId = nId;
        pTask->SetUUID(SeedUuid(m_nProject, nId));
        pTask->m_strName = strName;
        pTask->m_nWbsCode = pParent->m_tasks.GetCount() + pParent->m_packs.GetCount() + 1;
        const qint64 nDuration = qint64(nHours) * 3600;
        pTask->m_timeStart = tStart;
        pTask->m_timeFinish = nDuration > 0 && m_pCalendar
                                  ? m_pCalendar->GetFinishTime(nullptr, nDuration, tStart, 0, typeTimeAlignRight)
                                  : tStart;
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pParent;
        pParent->m_tasks.AddTail(pTask);
        m_pRoot->RegisterShape(pTask);
        return pTask;
    }

    CSerial* Link(CTask* pStart, CTask* pFinish, int nTypeLink = 0)
    {
        CSerial* pSerial = new CSerial(pStart, pFinish, nTypeLink);
        CPack* pOwner = pSerial->GetCommonPack();
        (pOwner ? pOwner : m_pRoot)->m_serials.AddTail(pSerial);
        return pSerial;
    }

    // The n-th resource of the kind (counting round the pool's list) on the task.
    void Assign(CTask* pTask, int nKind, int n)
    {
        const QList<int>& ids = m_ids[nKind];
        const int nId = ids[n % ids.size()];
        if (pTask->m_resource.FindResourceVirtual(nKind, nId))
            return;
        CResourceVirtual* pVirtual = pTask->m_resource.NewResourceVirtual(nKind, nId, &g_reference, 0, 0);
        pTask->m_resource.EditResourceVirtuals(nKind).AddTail(pVirtual);
    }

    // A saved view of the view type over the whole project.
    void View(const QString& strName, int nTypeControl)
    {
        UpdateRootTimes();
        auto* pFavorit = new CFavorit;
        pFavorit->FillFromView(nTypeControl, nTypeControl, CResourceFilter(), m_pRoot->m_timeStart,
                               m_pRoot->m_timeFinish, QString(), m_pRoot->m_config.Peek());
        pFavorit->m_strName = strName;
        m_pRoot->m_arrFavorit.Add(pFavorit);
    }

    // The root keeps the times it is given: its finish is where its work ends, not the new
    // document's default (a span from the day the generator runs).
    void UpdateRootTimes()
    {
        m_pRoot->m_timeFinish = m_tStart;
        m_pRoot->UpdateTimeFromChildren();
        m_pRoot->m_timeStart = m_tStart;
        m_pRoot->m_timeFinish = m_pRoot->m_timeLastFinish;
    }

    // The project's times from its tree, then the server form with fixed stamps.
    QByteArray Bytes()
    {
        UpdateRootTimes();
        m_pRoot->m_timeUpdate = ParseIsoDateTime(szSeedStamp);
        m_pRoot->m_timeRead = ParseIsoDateTime(szSeedStamp);
        m_pRoot->SetSortKeyAll(0);
        return m_doc.BuildSisProjectXml(m_pRoot, 0).SaveToBytes();
    }

private:
    int m_nProject;
    CKalmoroDoc m_doc;
    CPack* m_pRoot = nullptr;
    CCalendar* m_pCalendar = nullptr;
    qint64 m_tStart = 0;
    QList<int> m_ids[6];
};

// --- the projects ---

// "Project1" and "Project2" of the REST suite, "MCPProject" of the server-tool suite: one
// subproject of two linked tasks, a role on each.
struct SSmallProject {
    const char16_t* pszName;
    const char16_t* pszStart;
    const char16_t* pszPhase;
    const char16_t* pszTasks[2];
    int nHours[2];
};

const SSmallProject g_smallProjects[3] = {
    {u"Project1", u"05.10.26 07:00", u"Planung", {u"Aufmaß", u"Entwurf"}, {16, 24}},
    {u"Project2", u"12.10.26 07:00", u"Ausführung", {u"Montage", u"Inbetriebnahme"}, {40, 16}},
    {u"MCPProject", u"19.10.26 07:00", u"Dokumentation", {u"Vorgang A", u"Vorgang B"}, {8, 16}},
};

QByteArray SmallProjectBytes(int nProject, const SSmallProject& spec)
{
    CSeedProject project(nProject, Text(spec.pszName), spec.pszStart);
    CPack* pPhase = project.Pack(project.Root(), 10, Text(spec.pszPhase));
    CTask* pFirst = project.Task(pPhase, 11, Text(spec.pszTasks[0]), project.Start(), spec.nHours[0]);
    CTask* pSecond = project.Task(pPhase, 12, Text(spec.pszTasks[1]), pFirst->m_timeFinish, spec.nHours[1]);
    project.Link(pFirst, pSecond);
    project.Assign(pFirst, typeResourceEmployeeRole, nProject);
    project.Assign(pSecond, typeResourceEmployeeRole, nProject + 1);
    return project.Bytes();
}

// The project "GUI" in its three versions: the later ones add phases, and the last one the
// saved views. Subprojects with work packages, tasks and milestones, links of the four
// types a project keeps (one with a delay), every kind of resource, notes and codes.
struct SGuiPhase {
    const char16_t* pszName;
    std::initializer_list<const char16_t*> packages;
    std::initializer_list<std::pair<const char16_t*, int>> tasks; // name, hours (0: milestone)
};

const SGuiPhase g_guiPhases[4] = {
    {u"Konstruktion", {u"Mechanik", u"Elektrik"}, {{u"Lastenheft", 16}, {u"Entwurf", 40}, {u"Freigabe", 0}}},
    {u"Fertigung", {u"Teilefertigung", u"Baugruppen"}, {{u"Zuschnitt", 16}, {u"Fräsen", 32}, {u"Schweißen", 24}}},
    {u"Montage", {u"Vormontage", u"Endmontage"}, {{u"Rahmen setzen", 24}, {u"Verkabelung", 32}, {u"Prüfung", 8}}},
    {u"Inbetriebnahme", {u"Probelauf", u"Übergabe"}, {{u"Einmessen", 16}, {u"Schulung", 8}, {u"Abnahme", 0}}},
};

constexpr int nGuiVersions = 3;
const char16_t* const g_guiVersionNotes[nGuiVersions] = {
    u"Erster Entwurf: Konstruktion und Fertigung",
    u"Montage eingeplant",
    u"Inbetriebnahme ergänzt, gespeicherte Ansichten",
};

QByteArray GuiProjectBytes(int nVersion)
{
    CSeedProject project(4, QStringLiteral("GUI"), u"07.09.26 07:00");
    CPack* pRoot = project.Root();
    qint64 nId = 10;
    qint64 t = project.Start();
    CTask* pBefore = nullptr;
    int nTask = 0;
    const int nPhases = nVersion + 2;
    for (int nPhase = 0; nPhase < nPhases; ++nPhase) {
        const SGuiPhase& phase = g_guiPhases[nPhase];
        CPack* pPhase = project.Pack(pRoot, 100 * (nPhase + 1), Text(phase.pszName));
        pPhase->m_strCode = QStringLiteral("P%1").arg(nPhase + 1);
        nId = 100 * (nPhase + 1) + 1;
        for (const char16_t* pszPackage : phase.packages) {
            CPack* pPackage = project.Pack(pPhase, nId++, Text(pszPackage));
            for (const auto& [pszTask, nHours] : phase.tasks) {
                CTask* pTask = project.Task(pPackage, nId++, Text(pszTask), t, nHours);
                pTask->m_strCode = QStringLiteral("%1.%2").arg(nPhase + 1).arg(++nTask);
                if (nTask % 4 == 1)
                    pTask->m_strNotes = QStringLiteral("Hinweis zu %1\r\nzweite Zeile").arg(Text(pszTask));
                if (nHours > 0) {
                    // Every kind of resource on some tasks; each kind somewhere.
                    project.Assign(pTask, typeResourceEmployeeRole, nTask);
                    if (nTask % 2 == 0)
                        project.Assign(pTask, typeResourceTeam, nTask);
                    if (nTask % 3 == 0)
                        project.Assign(pTask, typeResourceEmployee, nTask);
                    if (nTask % 3 == 1)
                        project.Assign(pTask, typeResourceMaterial, nTask);
                    if (nTask % 4 == 2)
                        project.Assign(pTask, typeResourceMachineRole, nTask);
                    if (nTask % 4 == 3)
                        project.Assign(pTask, typeResourceMachine, nTask);
                }
                if (pBefore) {
                    // Finish-start along the chain; every fifth link start-start, finish-finish
                    // or start-finish, one with a delay of a day. (The program turns links
                    // without delay into finish-start when it opens a project.)
                    static const int arrTypes[4] = {2, 3, 4, 0};
                    const int nType = nTask % 5 == 0 ? arrTypes[(nTask / 5 - 1) % 4] : 0;
                    CSerial* pSerial = project.Link(pBefore, pTask, nType);
                    if (nTask == 7) {
                        pSerial->m_nTypeDelay = typeDelayAbsolute;
                        pSerial->m_nDelayTime = 86400;
                    }
                }
                pBefore = pTask;
                t = pTask->m_timeFinish + (nTask == 7 ? 86400 : 0);
            }
        }
    }
    if (nVersion == nGuiVersions - 1) {
        project.View(QStringLiteral("Balkenplan gesamt"), 2);
        project.View(QStringLiteral("Netzplan"), 0);
        project.View(QStringLiteral("Mitarbeiterauslastung"), 12);
        project.View(QStringLiteral("Maschinen"), 9);
    }
    return project.Bytes();
}

// The project "Performance": subprojects of work packages of chained tasks, every kind of
// resource assigned, large enough that view operations take measurable time.
QByteArray PerformanceProjectBytes()
{
    CSeedProject project(5, QStringLiteral("Performance"), u"04.01.27 07:00");
    CPack* pRoot = project.Root();
    qint64 nId = 10;
    int nTask = 0;
    for (int s = 0; s < nPerformanceSubprojects; ++s) {
        CPack* pSub = project.Pack(pRoot, nId++, QStringLiteral("Teilprojekt %1").arg(s + 1));
        for (int p = 0; p < nPerformancePackages; ++p) {
            CPack* pPackage = project.Pack(pSub, nId++, QStringLiteral("Arbeitspaket %1.%2").arg(s + 1).arg(p + 1));
            // Packages of one subproject run side by side, the subprojects one after another.
            qint64 t = project.Start() + qint64(s) * 28 * 86400 + qint64(p % 5) * 86400;
            CTask* pBefore = nullptr;
            for (int k = 0; k < nPerformanceTasks; ++k) {
                const int nHours = k % 10 == 9 ? 0 : 4 + (nTask * 7) % 21;
                CTask* pTask = project.Task(
                    pPackage, nId++, QStringLiteral("Vorgang %1.%2.%3").arg(s + 1).arg(p + 1).arg(k + 1), t, nHours);
                if (nHours > 0) {
                    project.Assign(pTask, typeResourceEmployeeRole, nTask);
                    if (nTask % 4 == 0)
                        project.Assign(pTask, typeResourceEmployee, nTask / 4);
                    if (nTask % 6 == 3)
                        project.Assign(pTask, typeResourceTeam, nTask / 6);
                    if (nTask % 5 == 0)
                        project.Assign(pTask, typeResourceMaterial, nTask / 5);
                    if (nTask % 7 == 0)
                        project.Assign(pTask, typeResourceMachineRole, nTask / 7);
                    if (nTask % 11 == 0)
                        project.Assign(pTask, typeResourceMachine, nTask / 11);
                }
                if (pBefore)
                    project.Link(pBefore, pTask);
                pBefore = pTask;
                t = pTask->m_timeFinish;
                ++nTask;
            }
        }
    }
    return project.Bytes();
}

// --- the seed list ---

struct SVersionFile {
    QString strFile;
    QString strNotes;
    QString strUser;
    QString strCreatedAt;
};

CXmlNode Append(const CXmlNode& parent, const char16_t* pszName)
{
    return parent.AppendChild(parent.GetOwnerDocument().CreateElement(pszName));
}

void AddProject(const CXmlNode& folder, const QString& strName, int nProject, const QList<SVersionFile>& versions)
{
    const CXmlNode project = Append(folder, u"project");
    SetAttributStringXML(project, u"name", strName);
    SetAttributStringXML(project, u"uuid", SeedUuid(nProject, 0));
    SetAttributStringXML(project, u"created_at", versions.front().strCreatedAt);
    SetAttributStringXML(project, u"user", versions.front().strUser);
    for (const SVersionFile& file : versions) {
        const CXmlNode version = Append(project, u"version");
        SetAttributStringXML(version, u"file", file.strFile);
        SetAttributStringXML(version, u"notes", file.strNotes);
        SetAttributStringXML(version, u"user", file.strUser);
        SetAttributStringXML(version, u"created_at", file.strCreatedAt);
    }
}

CXmlNode AddFolder(const CXmlNode& parent, const QString& strName, const QString& strDescription = QString())
{
    const CXmlNode folder = Append(parent, u"folder");
    SetAttributStringXML(folder, u"name", strName);
    SetAttributStringXML(folder, u"description", strDescription);
    return folder;
}

void AddRights(const CXmlNode& client, const QString& strUser, const QStringList& rights)
{
    const CXmlNode node = Append(client, u"rights");
    SetAttributStringXML(node, u"user", strUser);
    SetAttributStringXML(node, u"names", rights.join(QLatin1Char(' ')));
}

CXmlNode AddClient(const CXmlNode& root, const QString& strName, const QString& strDescription)
{
    const CXmlNode client = Append(root, u"client");
    SetAttributStringXML(client, u"name", strName);
    SetAttributStringXML(client, u"description", strDescription);
    SetAttributStringXML(client, u"pool", QString::fromLatin1(szPool));
    return client;
}

// The documents of the server-tool suite's client: file name, text, folder, task, description.
struct SDocumentSpec {
    const char16_t* pszFile;
    const char16_t* pszText;
    const char16_t* pszFolder;
    qint64 nTaskId;
    const char16_t* pszDescription;
};

const SDocumentSpec g_documents[3] = {
    {u"Aufmass-Notiz.txt", u"Aufmaß Halle 3\nLänge 42,5 m\nBreite 18 m\n", u"Dokumente", 11, u"Notiz vom Aufmaß"},
    {u"Stueckliste.csv", u"Pos;Teil;Menge\n1;Grundrahmen;1\n2;Stütze;6\n3;Querträger;12\n", u"Dokumente", 12,
     u"Stückliste"},
    {u"Schaltplan.txt", u"Schaltplan =A1\nSeite 1 von 1\n", u"Zeichnungen", 12, u"Schaltplan der Steuerung"},
};

CXmlDocument BuildSeedList()
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"standin_seeds");
    const CXmlNode root = document.GetDocumentElement();
    SetAttributStringXML(root, u"upload_limit", QString::number(nUploadLimit));
    const CXmlNode users = Append(root, u"users");
    for (const auto& [pszLogin, pszName] :
         {std::pair{u"tester", u"Test User"}, std::pair{u"tester2", u"Second User"}}) {
        const CXmlNode user = Append(users, u"user");
        SetAttributStringXML(user, u"login", Text(pszLogin));
        SetAttributStringXML(user, u"name", Text(pszName));
    }
    const CXmlNode messages = Append(root, u"messages");
    for (const SMessageSpec& spec : g_messages) {
        const CXmlNode message = Append(messages, u"message");
        SetAttributStringXML(message, u"key", Text(spec.pszKey));
        SetAttributStringXML(message, u"de", Text(spec.pszGerman));
        SetAttributStringXML(message, u"en", Text(spec.pszEnglish));
        SetAttributStringXML(message, u"ru", Text(spec.pszRussian));
    }
    const QString strStamp = Text(szSeedStamp);
    const QString strTester = QStringLiteral("tester");
    const QString strSecond = QStringLiteral("tester2");

    // The REST suite's client, with the projects of the window and timing suites.
    const CXmlNode api = AddClient(root, QStringLiteral("APITestCase"), QStringLiteral("Test client APITestCase"));
    AddRights(api, strTester, g_projectRights + g_documentRights);
    AddRights(api, strSecond, g_projectRights);
    const CXmlNode projects = AddFolder(api, QStringLiteral("Projekte"), QStringLiteral("Projekte der Schnittstelle"));
    for (int n = 0; n < 2; ++n)
        AddProject(projects, Text(g_smallProjects[n].pszName), n + 1,
                   {{QStringLiteral("APITestCase/%1.xml").arg(Text(g_smallProjects[n].pszName)),
                     QStringLiteral("Angelegt"), strTester, strStamp}});
    AddFolder(projects, QStringLiteral("Archiv"));
    const CXmlNode gui = AddFolder(api, QStringLiteral("Oberfläche"), QStringLiteral("Projekt der Oberflächentests"));
    QList<SVersionFile> guiVersions;
    for (int v = 0; v < nGuiVersions; ++v)
        guiVersions << SVersionFile{QStringLiteral("APITestCase/GUI-%1.xml").arg(v + 1), Text(g_guiVersionNotes[v]),
                                    v == 1 ? strSecond : strTester, QStringLiteral("2026-09-0%1T10:00:00").arg(v + 2)};
    AddProject(gui, QStringLiteral("GUI"), 4, guiVersions);
    const CXmlNode performance = AddFolder(api, QStringLiteral("Performance"), QStringLiteral("Großes Projekt"));
    AddProject(performance, QStringLiteral("Performance"), 5,
               {{QStringLiteral("APITestCase/Performance.xml"), QStringLiteral("Angelegt"), strTester, strStamp}});
    const CXmlNode portfolio = Append(api, u"portfolio");
    SetAttributStringXML(portfolio, u"name", QStringLiteral("Performance"));
    SetAttributStringXML(portfolio, u"uuid", QStringLiteral("5eed5eed-0000-4000-8000-900000000001"));
    SetAttributStringXML(portfolio, u"description", QStringLiteral("Portfolio der Zeitmessungen"));
    SetAttributStringXML(portfolio, u"combine", QStringLiteral("0"));
    SetAttributStringXML(portfolio, u"folders", QStringLiteral("Performance"));
    SetAttributStringXML(portfolio, u"projects", QStringLiteral("Performance|GUI"));
    // A cross-project link from the last task of "Project1" to the first of "Project2".
    const CXmlNode link = Append(api, u"link");
    SetAttributStringXML(link, u"startTaskUuid", SeedUuid(1, 12));
    SetAttributStringXML(link, u"finishTaskUuid", SeedUuid(2, 11));
    SetAttributStringXML(link, u"startDateTime", QStringLiteral("2026-10-07T16:00:00"));
    SetAttributStringXML(link, u"finishDateTime", QStringLiteral("2026-10-12T07:00:00"));
    for (const char16_t* pszField : {u"typeLink", u"typeDelay", u"delayTime", u"delayRelative", u"rgbColor", u"bold"})
        SetAttributStringXML(link, pszField, QStringLiteral("0"));
    const CXmlNode apiDocuments = Append(api, u"document_folder");
    SetAttributStringXML(apiDocuments, u"name", QStringLiteral("Dokumente"));

    // The server-tool suite's client: one user with the four document rights, one without.
    const CXmlNode mcp = AddClient(root, QStringLiteral("MCPTestCase"), QStringLiteral("Test client MCPTestCase"));
    AddRights(mcp, strTester, g_projectRights + g_documentRights);
    AddRights(mcp, strSecond, g_projectRights);
    const CXmlNode mcpFolder = AddFolder(mcp, QStringLiteral("MCP"), QStringLiteral("Projekte der MCP-Werkzeuge"));
    AddProject(mcpFolder, Text(g_smallProjects[2].pszName), 3,
               {{QStringLiteral("MCPTestCase/MCPProject.xml"), QStringLiteral("Angelegt"), strTester, strStamp}});
    for (const char16_t* pszFolder : {u"Dokumente", u"Zeichnungen"}) {
        const CXmlNode folder = Append(mcp, u"document_folder");
        SetAttributStringXML(folder, u"name", Text(pszFolder));
    }
    for (const SDocumentSpec& spec : g_documents) {
        const CXmlNode document = Append(mcp, u"document");
        SetAttributStringXML(document, u"project", QStringLiteral("MCPProject"));
        SetAttributStringXML(document, u"folder", Text(spec.pszFolder));
        SetAttributStringXML(document, u"element", SeedUuid(3, spec.nTaskId));
        SetAttributStringXML(document, u"name", Text(spec.pszFile));
        SetAttributStringXML(document, u"description", Text(spec.pszDescription));
        SetAttributStringXML(document, u"file", QStringLiteral("MCPTestCase/documents/") + Text(spec.pszFile));
        SetAttributStringXML(document, u"user", strTester);
        SetAttributStringXML(document, u"created_at", strStamp);
    }
    return document;
}

bool WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()))
        return false;
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

QStringList WriteServerSeeds(const QString& strRoot, QString& strError)
{
    QStringList written;
    strError.clear();
    const QString strBase = QDir(strRoot).absolutePath() + QLatin1Char('/');
    const auto done = [&](const QString& strRelative, bool bOk) {
        if (bOk)
            written << strRelative;
        else if (strError.isEmpty())
            strError = strRelative + QStringLiteral(" was not written");
        return bOk;
    };
    {
        CResourceReference pool;
        BuildServerPool(pool);
        if (!QDir().mkpath(strBase) || !done(QLatin1String(szPool), pool.SaveFile(strBase + QLatin1String(szPool))))
            return written;
    }
    // The projects are written over the pool as the server hands it out.
    if (!g_reference.LoadFile(strBase + QLatin1String(szPool))) {
        strError = QStringLiteral("the seeds' pool does not load");
        return written;
    }
    const auto project = [&](const QString& strRelative, const QByteArray& bytes) {
        return done(strRelative, WriteBytes(strBase + strRelative, bytes));
    };
    for (int n = 0; n < 3; ++n) {
        const QString strFolder = n < 2 ? QStringLiteral("APITestCase/") : QStringLiteral("MCPTestCase/");
        if (!project(strFolder + Text(g_smallProjects[n].pszName) + QStringLiteral(".xml"),
                     SmallProjectBytes(n + 1, g_smallProjects[n])))
            return written;
    }
    for (int v = 0; v < nGuiVersions; ++v) {
        if (!project(QStringLiteral("APITestCase/GUI-%1.xml").arg(v + 1), GuiProjectBytes(v)))
            return written;
    }
    if (!project(QStringLiteral("APITestCase/Performance.xml"), PerformanceProjectBytes()))
        return written;
    for (const SDocumentSpec& spec : g_documents) {
        const QString strRelative = QStringLiteral("MCPTestCase/documents/") + Text(spec.pszFile);
        QDir().mkpath(QFileInfo(strBase + strRelative).absolutePath());
        if (!done(strRelative, bool(CStdioFileEx::WriteWholeFile(strBase + strRelative, Text(spec.pszText), 65001))))
            return written;
    }
    project(QLatin1String(g_szSeedList), BuildSeedList().SaveToBytes());
    return written;
}
} // namespace SelfTestDataKit
