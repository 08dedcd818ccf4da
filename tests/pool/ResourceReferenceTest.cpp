#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "foundation/CivilTime.h"
#include "tests/ChildProcess.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "foundation/Format.h"
#include "foundation/Lock.h"
#include "foundation/McpCallState.h"
#include "foundation/LockFiles.h"
#include "foundation/MessageBox.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cppunit/extensions/HelperMacros.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
QString TestFolder(const char* pszName)
{
    const QString strFolder =
        qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/pool/") + QString::fromUtf8(pszName);
    QDir(strFolder).removeRecursively();
    QDir().mkpath(strFolder);
    return strFolder;
}

QString Fixture(const char* pszName)
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/") + QString::fromUtf8(pszName);
}

// A server whose pool download answers a document of another kind.
class CWrongPoolServer : public CServerPoolClient
{
public:
    bool GetReference(int, const CXmlDocument& document) override { return document.LoadXml(u"<other/>"); }
    bool SetReference(int, const CXmlDocument&) override { return false; }
    bool LockReference(int) override { return false; }
    bool IsUpdatedReference(int, int) override { return false; }
    QString GetClientTag(int, const QString&) override { return QStringLiteral("1"); }
    QString GetClientNameCall(int) override { return QString(); }
};

QByteArray FileBytes(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CPPUNIT_ASSERT_EQUAL(bytes.size(), file.write(bytes));
}

// Runs the work while the folder takes no new file, as an ordinary user meets a folder of
// mode 0500 (its files stay writable). Root passes every permission check, so for root the
// folder and its files are handed to the user "nobody" and the work runs with that file-system
// identity (which drops root's file capabilities for this thread). Returns false, without
// running the work, when the folder still takes a new file.
template <class FWork> bool WithFolderRefusingNewFiles(const QString& strFolder, FWork work)
{
    const QByteArray folder = QFile::encodeName(strFolder);
    const bool bRoot = ::geteuid() == 0;
    constexpr uid_t nNobody = 65534;
    const QStringList files = QDir(strFolder).entryList(QDir::Files | QDir::Hidden);
    const auto own = [&](uid_t nUser) {
        (void)!::chown(folder.constData(), nUser, gid_t(-1));
        for (const QString& strFile : files)
            (void)!::chown(QFile::encodeName(strFolder + u'/' + strFile).constData(), nUser, gid_t(-1));
    };
    if (bRoot) {
        own(nNobody);
        ::setfsuid(nNobody);
    }
    ::chmod(folder.constData(), 0500);
    const QByteArray probe = folder + "/probe";
    const int nProbe = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool bRefused = nProbe < 0;
    if (nProbe >= 0) {
        ::close(nProbe);
        ::unlink(probe.constData());
    } else {
        work();
    }
    ::chmod(folder.constData(), 0700);
    if (bRoot) {
        ::setfsuid(0);
        own(0);
    }
    return bRefused;
}

std::string Attribute(const CResourceReference& reference, const QString& strXPath, const char* pszName)
{
    const CXmlNode node = reference.m_pXmlDocument.GetDocumentElement().SelectSingleNode(strXPath);
    if (node.IsNull())
        return "<missing " + strXPath.toStdString() + ">";
    if (!HasAttributXML(node, QString::fromUtf8(pszName)))
        return "<absent>";
    return GetAttributStringXML(node, QString::fromUtf8(pszName)).toStdString();
}

// A pool with one calendar, one team, one person with two employee items and a machine,
// built through the pool's own edits.
void FillPool(CResourceReference& reference)
{
    const CXmlNode calendar = reference.NewCalendar();
    UpdateAttributStringXML(calendar, u"name", u"Standard");
    CXmlNode teamGroup;
    const CXmlNode team = reference.AddResourceNode(typeResourceTeam, teamGroup);
    CResourceReference::SetNodeName(team, QStringLiteral("Alpha"));
    CResourceReference::SetNodeCalendarId(team, CResourceReference::GetNodeId(calendar));
    CXmlNode person;
    const CXmlNode first = reference.AddResourceNode(typeResourceEmployee, person);
    const CXmlNode second = reference.AddResourceNode(typeResourceEmployee, person);
    CResourceReference::SetNodeFirstName(person, QStringLiteral("Anna"));
    CResourceReference::SetNodeLastName(person, QStringLiteral("Miller"));
    CResourceReference::SetNodeTeamId(first, CResourceReference::GetNodeId(team));
    CResourceReference::SetNodeTeamId(second, CResourceReference::GetNodeId(team));
    CResourceReference::SetNodeCalendarExeption(person, QStringLiteral("01.07.24-14.07.24/U;03.10.24"));
    CXmlNode machineGroup;
    reference.AddResourceNode(typeResourceMachine, machineGroup);
}
} // namespace

class CResourceReferenceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceReferenceTest);
    CPPUNIT_TEST(testTemplate);
    CPPUNIT_TEST(testRoundTrip);
    CPPUNIT_TEST(testMissingFileIsSilent);
    CPPUNIT_TEST(testFailedLoadLeavesPoolUntouched);
    CPPUNIT_TEST(testLoadErrorBoxesFollowBothSwitches);
    CPPUNIT_TEST(testHostileFilesRefused);
    CPPUNIT_TEST(testSaveFileKeepsIdentity);
    CPPUNIT_TEST(testSaveReplacesThroughTemporaryFile);
    CPPUNIT_TEST(testBackupFile);
    CPPUNIT_TEST(testSaveNeverWritesInPlace);
    CPPUNIT_TEST(testCalendarInputsLoad);
    CPPUNIT_TEST(testCheckWritable);
    CPPUNIT_TEST(testLockRefusesSecondProcess);
    CPPUNIT_TEST(testPoolLockTracesAtExit);
    CPPUNIT_TEST(testChangedOutside);
    CPPUNIT_TEST(testFilteredCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSilent = g_bSilent;
        g_bSilent = 0;
    }

    void tearDown() override
    {
        g_bSilent = m_nSilent;
        g_reference.m_lock.CLock::Unlock();
        g_reference.m_strFileName.clear();
        g_reference.m_nClientId = -1;
    }

    void testTemplate()
    {
        const CResourceReference reference;
        const CXmlNode root = reference.m_pXmlDocument.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(std::string("kalmoro_reference"), root.GetNodeName().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("3"), GetAttributStringXML(root, u"version").toStdString());
        struct SRoot {
            const char* pszName;
            const char* pszAttributes; // names and values in order
        };
        static const SRoot roots[] = {
            {"calendars", "max_id=0"},
            {"employee_roles", "max_id=10000 step=1000"},
            {"teams", "max_id=10000 step=1000"},
            {"employees", "max_id=1000 step=100"},
            {"materials", "max_id=10000 step=1000"},
            {"machine_roles", "max_id=10000 step=1000"},
            {"machines", "max_id=1000 step=100"},
            {"categorys", "max_id=1000 step=100"},
            {"statuses", "max_id=1000 step=100"},
            {"customers", "max_id=1000 step=100"},
        };
        const CXmlNodeList children = root.SelectNodes(u"*");
        CPPUNIT_ASSERT_EQUAL(static_cast<int>(std::size(roots)), children.GetLength());
        for (int i = 0; i < children.GetLength(); ++i) {
            const CXmlNode child = children.GetItem(i);
            QStringList attributes;
            for (const CXmlNode& attribute : child.GetAttributes())
                attributes.append(attribute.GetNodeName() + u'=' + attribute.GetNodeValue());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(roots[i].pszName, std::string(roots[i].pszName),
                                         child.GetNodeName().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(roots[i].pszName, std::string(roots[i].pszAttributes),
                                         attributes.join(u' ').toStdString());
            CPPUNIT_ASSERT_MESSAGE(roots[i].pszName, !child.HasChildNodes());
        }
        CPPUNIT_ASSERT(reference.m_pXmlDocument.GetXml().startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        CPPUNIT_ASSERT(!reference.IsDB());
        CPPUNIT_ASSERT_EQUAL(-1, reference.m_nVersionId);
    }

    void testRoundTrip()
    {
        const QString strPath = TestFolder("roundtrip") + QStringLiteral("/pool.xml");
        {
            CResourceReference reference;
            FillPool(reference);
            CPPUNIT_ASSERT(reference.SaveFile(strPath));
        }
        CResourceReference loaded;
        CPPUNIT_ASSERT(loaded.LoadFile(strPath));
        CPPUNIT_ASSERT_EQUAL(strPath.toStdString(), loaded.m_strFileName.toStdString());
        CPPUNIT_ASSERT_EQUAL(QFileInfo(strPath).lastModified().toSecsSinceEpoch(), loaded.m_timeFile);
        struct SCase {
            const char* pszName;
            const char* pszXPath;
            const char* pszAttribute;
            const char* pszExpected;
        };
        // Ids from the template: first calendar 1, first team group 11000 with item 11001,
        // first person 1100 with items 1101 and 1102, first machine group 1100.
        static const SCase cases[] = {
            {"saved from the template, upgraded on load", ".", "version", "5"},
            {"calendar id", "calendars/calendar", "id", "1"},
            {"calendars max_id", "calendars", "max_id", "1"},
            {"calendar name", "calendars/calendar", "name", "Standard"},
            {"team group id", "teams/team_group", "id", "11000"},
            {"team id", "teams/team_group/team", "id", "11001"},
            {"team calendar", "teams/team_group/team", "idref_calendar", "1"},
            {"teams max_id", "teams", "max_id", "11000"},
            {"person id", "employees/employee_group", "id", "1100"},
            {"person max_id", "employees/employee_group", "max_id", "1102"},
            {"first employee", "employees/employee_group/employee[1]", "id", "1101"},
            {"second employee", "employees/employee_group/employee[2]", "id", "1102"},
            {"employee team", "employees/employee_group/employee[2]", "idref_team", "11001"},
            {"person first name", "employees/employee_group", "first_name", "Anna"},
            {"person last name", "employees/employee_group", "last_name", "Miller"},
            {"machine group", "machines/machine_group", "id", "1100"},
            {"machine", "machines/machine_group/machine", "id", "1101"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Attribute(loaded, QString::fromUtf8(c.pszXPath), c.pszAttribute));
        const CXmlNode person =
            loaded.m_pXmlDocument.GetDocumentElement().SelectSingleNode(u"employees/employee_group");
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.24-14.07.24/U;03.10.24"),
                             CResourceReference::GetNodeCalendarExeption(person).toStdString());
        CPPUNIT_ASSERT(loaded.IsResourceExists(typeResourceEmployee, 1102));
        CPPUNIT_ASSERT(!loaded.IsResourceExists(typeResourceEmployee, 1103));

        // A second save and load changes nothing.
        CPPUNIT_ASSERT(loaded.Save());
        const QByteArray saved = FileBytes(strPath);
        CResourceReference again;
        CPPUNIT_ASSERT(again.LoadFile(strPath));
        CPPUNIT_ASSERT(again.SaveFile(strPath));
        CPPUNIT_ASSERT_EQUAL(saved.toStdString(), FileBytes(strPath).toStdString());
    }

    void testMissingFileIsSilent()
    {
        CRecordingMessageBoxPresenter presenter;
        CResourceReference reference;
        CPPUNIT_ASSERT(!reference.LoadFile(TestFolder("missing") + QStringLiteral("/none.xml")));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        CPPUNIT_ASSERT(reference.m_strFileName.isEmpty());
    }

    void testFailedLoadLeavesPoolUntouched()
    {
        struct SCase {
            const char* pszName;
            const char* pszFile;
            const char* pszExpectedText; // part of the load error
        };
        static const SCase cases[] = {
            {"syntax error", "malformed.xml", "At line = "},
            {"truncated", "truncated.xml", "At line = "},
            {"other document", "not-a-pool.xml", "kalmoro_reference"},
            {"group without max_id needing a new id", "no-max-id.xml", "Code = 80004003"},
        };
        const QString strGood = Fixture("version5.xml");
        for (const SCase& c : cases) {
            CResourceReference reference;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, reference.LoadFile(strGood));
            const QString strBefore = reference.m_pXmlDocument.GetXml();
            const qint64 tBefore = reference.m_timeFile;
            const CXmlNode item = reference.GetNodeResource(typeResourceEmployeeRole, 11001);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !item.IsNull());
            g_nReferenceVersion = 5;

            CRecordingMessageBoxPresenter presenter;
            const QString strBad = Fixture(c.pszFile);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !reference.LoadFile(strBad));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), presenter.m_requests.size());
            const QString strText = presenter.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strText.startsWith(QStringLiteral("Load Error:\nFile = ") + strBad));
            CPPUNIT_ASSERT_MESSAGE(c.pszName + std::string(": ") + strText.toStdString(),
                                   strText.contains(QString::fromUtf8(c.pszExpectedText)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(MB_ICONERROR),
                                         presenter.m_requests[0].nFlags & MB_ICONMASK);

            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore.toStdString(),
                                         reference.m_pXmlDocument.GetXml().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strGood.toStdString(), reference.m_strFileName.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, tBefore, reference.m_timeFile);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 5, g_nReferenceVersion);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, reference.GetNodeResource(typeResourceEmployeeRole, 11001) == item);
        }
    }

    // A failed load from a file and from the server show their error alike: not while the
    // program is silent, nor while boxes of file operations are suppressed.
    void testLoadErrorBoxesFollowBothSwitches()
    {
        struct SCase {
            const char* pszName;
            int bSilent;
            int bSuppress;
            bool bShown;
        };
        static const SCase cases[] = {
            {"neither switch", 0, 0, true},
            {"silent", 1, 0, false},
            {"boxes suppressed", 0, 1, false},
        };
        CWrongPoolServer server;
        CServerPoolClient* pPrevious = SetServerPoolClient(&server);
        const int bSuppressed = g_bSuppressMessageBoxes;
        for (const SCase& c : cases) {
            g_bSilent = c.bSilent;
            g_bSuppressMessageBoxes = c.bSuppress;
            CRecordingMessageBoxPresenter presenter;
            CResourceReference fromFile;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fromFile.LoadFile(Fixture("malformed.xml")));
            CResourceReference fromServer;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fromServer.LoadFromServer(7));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.bShown ? 2 : 0), presenter.m_requests.size());
            for (const SMessageBoxRequest& request : std::as_const(presenter.m_requests))
                CPPUNIT_ASSERT_MESSAGE(c.pszName, request.strText.startsWith(QStringLiteral("Load Error:\nFile = ")));
        }
        g_bSuppressMessageBoxes = bSuppressed;
        g_bSilent = 0;
        SetServerPoolClient(pPrevious);
    }

    void testHostileFilesRefused()
    {
        const QString strFolder = TestFolder("hostile");
        const QString strDeep = strFolder + QStringLiteral("/deep.xml");
        QByteArray deep = "<kalmoro_reference version=\"5\"><calendars max_id=\"0\">";
        for (int i = 0; i < 100000; ++i)
            deep += "<a>";
        WriteBytes(strDeep, deep);
        const QString strHuge = strFolder + QStringLiteral("/huge.xml");
        WriteBytes(strHuge, "<kalmoro_reference version=\"5\"><calendars max_id=\"0\"><calendar id=\"1\" name=\"" +
                                QByteArray(64 * 1024 * 1024, 'x') + "\"/></calendars></kalmoro_reference>");
        const QString strHugeId = strFolder + QStringLiteral("/huge-id.xml");
        WriteBytes(strHugeId, "<kalmoro_reference version=\"5\"><employee_roles max_id=\"2147483647\" step=\"1000\">"
                              "<employee_role_group id=\"2147483000\" max_id=\"2147483647\" name=\"\">"
                              "<employee_role id=\"5\"/></employee_role_group></employee_roles></kalmoro_reference>");
        const std::pair<QString, const char*> files[] = {
            {Fixture("external-entity.xml"), "declares the entity \"secret\""},
            {Fixture("entity-bomb.xml"), "At line = "},
            {strDeep, "At line = 1"},
            {strHuge, "At line = 1"},
            {strHugeId, "no free id"},
        };
        for (const auto& [strPath, pszReason] : files) {
            CResourceReference reference;
            const QString strBefore = reference.m_pXmlDocument.GetXml();
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), !reference.LoadFile(strPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPath.toStdString(), qsizetype(1), presenter.m_requests.size());
            const QString strText = presenter.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.startsWith(u"Load Error:") &&
                                                              strText.contains(QString::fromUtf8(pszReason)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPath.toStdString(), strBefore.toStdString(),
                                         reference.m_pXmlDocument.GetXml().toStdString());
        }
        // Silent: the same failure without a box.
        g_bSilent = 1;
        CRecordingMessageBoxPresenter presenter;
        CResourceReference reference;
        CPPUNIT_ASSERT(!reference.LoadFile(Fixture("malformed.xml")));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
    }

    void testSaveFileKeepsIdentity()
    {
        const QString strFolder = TestFolder("savefile");
        const QString strPath = strFolder + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version3.xml"), strPath);
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(strPath));
        const qint64 tFile = reference.m_timeFile;
        // Search attributes never reach a file.
        const CXmlNode team = reference.GetNodeResource(typeResourceTeam, 11001);
        SetAttributStringXML(team, u"search", u" alpha");
        const QString strOther = strFolder + QStringLiteral("/copy.xml");
        CPPUNIT_ASSERT(reference.SaveFile(strOther));
        CPPUNIT_ASSERT_EQUAL(strPath.toStdString(), reference.m_strFileName.toStdString());
        CPPUNIT_ASSERT_EQUAL(tFile, reference.m_timeFile);
        CPPUNIT_ASSERT(!FileBytes(strOther).contains("search="));
        CPPUNIT_ASSERT(FileBytes(strOther).contains("<kalmoro_reference version=\"5\""));
        CPPUNIT_ASSERT(FileBytes(strPath).contains("version=\"3\""));
        CPPUNIT_ASSERT(reference.Save());
        CPPUNIT_ASSERT(FileBytes(strPath).contains("<kalmoro_reference version=\"5\""));

        // A pool that was never loaded has nowhere to go.
        CResourceReference fresh;
        CPPUNIT_ASSERT(!fresh.Save());
    }

    void testSaveReplacesThroughTemporaryFile()
    {
        const QString strFolder = TestFolder("atomic");
        const QString strPath = strFolder + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version5.xml"), strPath);
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(strPath));
        // Another name for the old file still sees the old content: the new one is a new
        // file renamed over the name, never the old file rewritten in place.
        const QString strLink = strFolder + QStringLiteral("/old-content.xml");
        CPPUNIT_ASSERT(::link(QFile::encodeName(strPath).constData(), QFile::encodeName(strLink).constData()) == 0);
        const QByteArray before = FileBytes(strLink);
        CPPUNIT_ASSERT(!before.contains("rang=\"Senior\""));
        CResourceReference::SetNodeRang(reference.GetNodeResource(typeResourceEmployeeRole, 11001),
                                        QStringLiteral("Senior"));
        CPPUNIT_ASSERT(reference.Save());
        CPPUNIT_ASSERT(FileBytes(strPath).contains("rang=\"Senior\""));
        CPPUNIT_ASSERT_EQUAL(before.toStdString(), FileBytes(strLink).toStdString());
        CPPUNIT_ASSERT_EQUAL(
            std::string("old-content.xml pool.xml"),
            QDir(strFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString());

        // A folder that cannot be written: the save fails with a message and the file stays.
        QFile::remove(strLink);
        CPPUNIT_ASSERT(QFile::setPermissions(strPath, QFile::ReadOwner));
        CPPUNIT_ASSERT(QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray saved = FileBytes(strPath);
        CRecordingMessageBoxPresenter presenter;
        const bool bSaved = reference.Save();
        QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);
        if (::geteuid() != 0) {
            CPPUNIT_ASSERT(!bSaved);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT(
                presenter.m_requests[0].strText.startsWith(QStringLiteral("Load Error:\nFile = ") + strPath));
            CPPUNIT_ASSERT_EQUAL(saved.toStdString(), FileBytes(strPath).toStdString());
        }
    }

    void testBackupFile()
    {
        const QString strFolder = TestFolder("backup");
        const QString strPath = strFolder + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version3.xml"), strPath);
        CResourceReference reference;
        CPPUNIT_ASSERT(reference.LoadFile(strPath));
        const QDateTime before = QDateTime::currentDateTime();
        CPPUNIT_ASSERT(reference.BackupFile());
        CPPUNIT_ASSERT(reference.BackupFile());
        const QDateTime after = QDateTime::currentDateTime();
        const QStringList backups = QDir(strFolder).entryList({QStringLiteral("pool.xml.*.bak")}, QDir::Files);
        // Two backups in one second give one file; across a second boundary two.
        CPPUNIT_ASSERT(backups.size() == 1 ||
                       (backups.size() == 2 && before.toSecsSinceEpoch() != after.toSecsSinceEpoch()));
        const auto name = [](const QDateTime& time) {
            return QStringLiteral("pool.xml") + time.toString(QStringLiteral("'.'yyyy-MM-dd'T'HH_mm_ss'.bak'"));
        };
        CPPUNIT_ASSERT_MESSAGE(backups.first().toStdString(),
                               backups.first() == name(before) || backups.first() == name(after));
        CPPUNIT_ASSERT_EQUAL(FileBytes(strPath).toStdString(),
                             FileBytes(strFolder + u'/' + backups.first()).toStdString());

        CResourceReference fresh;
        CPPUNIT_ASSERT(!fresh.BackupFile());
    }

    // The dated backup is as private as the pool; a save keeps the pool's mode; where the
    // folder takes no new file the save is refused with a message and the pool file stays
    // byte for byte (it is never rewritten in place, which a crash would leave empty).
    void testSaveNeverWritesInPlace()
    {
        const mode_t nUmask = ::umask(022);
        for (const int nMode : {0600, 0640}) {
            const QString strFolder = TestFolder("inplace");
            const QString strPath = strFolder + QStringLiteral("/pool.xml");
            QFile::copy(Fixture("version5.xml"), strPath);
            CPPUNIT_ASSERT(::chmod(QFile::encodeName(strPath).constData(), mode_t(nMode)) == 0);
            CResourceReference reference;
            CPPUNIT_ASSERT(reference.LoadFile(strPath));
            CPPUNIT_ASSERT(reference.BackupFile());
            const QStringList backups = QDir(strFolder).entryList({QStringLiteral("pool.xml.*.bak")}, QDir::Files);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), backups.size());
            CPPUNIT_ASSERT_EQUAL(nMode, FileMode(strFolder + u'/' + backups.first()));
            QFile::remove(strFolder + u'/' + backups.first());
            CResourceReference::SetNodeRang(reference.GetNodeResource(typeResourceEmployeeRole, 11001),
                                            QStringLiteral("Senior"));
            CPPUNIT_ASSERT(reference.Save());
            CPPUNIT_ASSERT_EQUAL(nMode, FileMode(strPath));

            const QByteArray before = FileBytes(strPath);
            CResourceReference::SetNodeRang(reference.GetNodeResource(typeResourceEmployeeRole, 11001),
                                            QStringLiteral("Junior"));
            CRecordingMessageBoxPresenter presenter;
            bool bSaved = true, bBackup = true;
            if (!WithFolderRefusingNewFiles(strFolder, [&] {
                    bSaved = reference.Save();
                    bBackup = reference.BackupFile();
                })) {
                std::fprintf(stderr, "testSaveNeverWritesInPlace: no folder here refuses new files, part skipped\n");
                continue;
            }
            CPPUNIT_ASSERT(!bSaved);
            CPPUNIT_ASSERT(!bBackup);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_MESSAGE(presenter.m_requests[0].strText.toStdString(),
                                   presenter.m_requests[0].strText.contains(strPath) &&
                                       presenter.m_requests[0].strText.contains(u"Permission denied"));
            CPPUNIT_ASSERT_EQUAL(before.toStdString(), FileBytes(strPath).toStdString());
            CPPUNIT_ASSERT_EQUAL(nMode, FileMode(strPath));
            CPPUNIT_ASSERT_EQUAL(std::string("pool.xml"),
                                 QDir(strFolder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString());
        }
        ::umask(nUmask);
    }

    // Pool files whose calendars, absences and shift cycles once gave wrong figures or
    // failed later: each loads, and its lookups give the right answer without an error.
    void testCalendarInputsLoad()
    {
        const QString strStandardWeek = QStringLiteral(
            "<week><dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-16:00\"/>"
            "<dayweek id=\"3\" shift=\"08:00-16:00\"/><dayweek id=\"4\" shift=\"08:00-16:00\"/>"
            "<dayweek id=\"5\" shift=\"08:00-16:00\"/><dayweek id=\"6\" shift=\"08:00-16:00\"/>"
            "<dayweek id=\"7\" shift=\"\"/></week>");
        QString strFullWeek = QStringLiteral("<week>");
        for (int nDay = 1; nDay <= 7; ++nDay)
            strFullWeek += FormatText(u"<dayweek id=\"%d\" shift=\"00:00-00:00\"/>", nDay);
        strFullWeek += QStringLiteral("</week>");
        const auto absence = [](const char* pszStart, const char* pszFinish) {
            return FormatText(u"<calendar_exeptions><calendar_exeption start_date=\"%s\" finish_date=\"%s\" "
                              u"type=\"U\"/></calendar_exeptions>",
                              QString::fromUtf8(pszStart), QString::fromUtf8(pszFinish));
        };
        const auto day = [](int nYear, int nMonth, int nDay) { return MakeModelTime(nYear, nMonth, nDay); };
        struct SCase {
            const char* pszName;
            QString strWeek;
            QString strLists;
            qint64 tWeek;         // a Sunday: the team works this many seconds in its week
            qint64 nWeekSeconds;  // ... and the calendar's week figure
            qint64 tAbsent;       // a day that is (or, negative check below, is not) absent
            bool bAbsent;
            const char* pszText;  // the absence list's text form
        };
        const SCase cases[] = {
            {"24-hour shifts", strFullWeek, QString(), day(2024, 7, 7), 7 * 86400, day(2024, 7, 8), false, ""},
            {"no weekday elements", QString(), QString(), day(2024, 7, 7), 0, day(2024, 7, 8), false, ""},
            {"absence in 4048 is not one in 2048", strStandardWeek, absence("4048-06-01", "4048-06-30"),
             day(2048, 5, 31), 5 * 8 * 3600, day(2048, 6, 2), false, ""},
            {"absence until 2099", strStandardWeek, absence("2024-07-01", "2099-12-31"), day(2050, 6, 5), 0,
             day(2090, 1, 2), true, ""},
            {"a hundred years of absence", strStandardWeek, absence("1970-01-01", "2069-12-31"), day(2024, 7, 7), 0,
             day(2069, 12, 31), true, "01.01.70-31.12.69/U"},
            {"absence before 1970", strStandardWeek, absence("1969-07-01", "1969-07-31"), day(1969, 7, 6), 0,
             day(1969, 7, 1), true, ""},
        };
        const QString strFolder = TestFolder("calendarinputs");
        for (const SCase& c : cases) {
            const QString strPath = strFolder + QStringLiteral("/pool.xml");
            WriteBytes(strPath,
                       (QStringLiteral("<kalmoro_reference version=\"5\"><calendars max_id=\"1\">"
                                       "<calendar id=\"1\" name=\"Base\" notes=\"\" code=\"B\" rgb_color=\"0\">") +
                        c.strWeek +
                        QStringLiteral("<exeption/></calendar></calendars><teams max_id=\"11000\" step=\"1000\">"
                                       "<team_group id=\"11000\" max_id=\"11001\" name=\"G\"><team id=\"11001\" "
                                       "code=\"T\" name=\"Team\" email=\"\" idref_calendar=\"1\" "
                                       "calendar_exeption=\"\" calendar_cycle=\"\" type_productivity=\"0\" "
                                       "productivity=\"1\" cost=\"0\" notes=\"\">") +
                        c.strLists + QStringLiteral("</team></team_group></teams></kalmoro_reference>"))
                           .toUtf8());
            CRecordingMessageBoxPresenter presenter;
            CResourceReference reference;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, reference.LoadFile(strPath));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, presenter.m_requests.isEmpty());
            const CXmlNode calendar = reference.GetNodeCalendar(1);
            const CXmlNode team = reference.GetNodeResource(typeResourceTeam, 11001);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, reference.GetCalendarName(1).startsWith(u"1 Base "));
            CCalendar* pBase = reference.GetCalendar(1, 1, 6, 0);
            CCalendar* pTeam = reference.GetCalendar(1, 0, typeResourceTeam, 11001);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBase && pTeam);
            // The pool's week figure and the calendar reader count shifts alike.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, CResourceReference::GetNodeWeekWorkTime(calendar),
                                         pBase->GetDuration(nullptr, day(2024, 7, 7), day(2024, 7, 14)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nWeekSeconds,
                                         pTeam->GetDuration(nullptr, c.tWeek, c.tWeek + 7 * 86400));
            const CMapPeriods* pAbsences = reference.GetCalendarExeptionPeriods(typeResourceTeam, 11001);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bAbsent, pAbsences->GetDay(c.tAbsent) != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText),
                                         CResourceReference::GetNodeCalendarExeption(team).toStdString());
        }
    }

    void testCheckWritable()
    {
        const QString strFolder = TestFolder("writable");
        const QString strPath = strFolder + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version5.xml"), strPath);
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);
        CRecordingMessageBoxPresenter presenter;

        // Neither file nor server: nothing to lock.
        CPPUNIT_ASSERT(CResourceReference::CheckWritable());

        CPPUNIT_ASSERT(g_reference.LoadFile(strPath));
        CPPUNIT_ASSERT(CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(QFileInfo::exists(GetLockFilePath(strPath)));
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        g_reference.m_lock.CLock::Unlock();
        CPPUNIT_ASSERT(!QFileInfo::exists(GetLockFilePath(strPath)));

        // Read-only file: message 25750 with the path.
        QFile::setPermissions(strPath, QFile::ReadOwner);
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(quint32(MB_ICONWARNING), presenter.m_requests[0].nFlags & MB_ICONMASK);
        CPPUNIT_ASSERT(presenter.m_requests[0].strText.contains(u"read-only"));
        CPPUNIT_ASSERT(presenter.m_requests[0].strText.endsWith(strPath));
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);

        // Deleted after loading: message 25740.
        QFile::remove(strPath);
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        CPPUNIT_ASSERT(presenter.m_requests[1].strText.contains(u"cannot be read"));
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());

        // Silent: refused without a box, the reason is still known.
        g_bSilent = 1;
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        CPPUNIT_ASSERT(CResourceReference::GetLastWritableMessage().endsWith(strPath));
    }

    // The application pool is destroyed at exit, after main; its lock traces from its
    // destructor, so the trace log must still be alive then.
    void testPoolLockTracesAtExit()
    {
        const QString strLog = TestFolder("exit") + QStringLiteral("/trace.log");
        {
            CChildProcess child({QStringLiteral("trace-at-exit"), strLog});
            CPPUNIT_ASSERT_EQUAL(std::string("tracing"), child.ReadLine().toStdString());
        }
        QFile file(strLog);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(QString::fromUtf8(file.readAll()).contains(u"CLockExt::Unlock"));
    }

    void testLockRefusesSecondProcess()
    {
        const QString strFolder = TestFolder("lock");
        const QString strPath = strFolder + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version5.xml"), strPath);
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner);

        // Another process holds the pool: we are refused and told its line.
        {
            CChildProcess child({QStringLiteral("pool-writable"), strPath});
            CPPUNIT_ASSERT_EQUAL(std::string("writable"), child.ReadLine().toStdString());
            const QString strHolderLine = ReadFirstLineOfFile(GetLockFilePath(strPath));
            CPPUNIT_ASSERT(!strHolderLine.isEmpty());
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT(g_reference.LoadFile(strPath));
            CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT(presenter.m_requests[0].strText.endsWith(strHolderLine));
            CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        }

        // We hold it: a second process is refused and reads our line.
        CPPUNIT_ASSERT(CResourceReference::CheckWritable());
        CChildProcess child({QStringLiteral("pool-writable"), strPath});
        const QString strAnswer = child.ReadLine();
        CPPUNIT_ASSERT_MESSAGE(strAnswer.toStdString(), strAnswer.startsWith(u"refused "));
        CPPUNIT_ASSERT_MESSAGE(strAnswer.toStdString(),
                               strAnswer.endsWith(ReadFirstLineOfFile(GetLockFilePath(strPath))));
        CPPUNIT_ASSERT(strAnswer.contains(g_reference.m_lock.GetOwnerText()));
    }

    void testChangedOutside()
    {
        const QString strPath = TestFolder("changed") + QStringLiteral("/pool.xml");
        QFile::copy(Fixture("version5.xml"), strPath);
        // Neither a file nor a server pool.
        CPPUNIT_ASSERT(CResourceReference::IsChangedOutside());
        CPPUNIT_ASSERT(g_reference.LoadFile(strPath));
        CPPUNIT_ASSERT(!CResourceReference::IsChangedOutside());
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadWrite));
        CPPUNIT_ASSERT(file.setFileTime(QDateTime::fromSecsSinceEpoch(g_reference.m_timeFile + 10),
                                        QFileDevice::FileModificationTime));
        file.close();
        CPPUNIT_ASSERT(CResourceReference::IsChangedOutside());
        QFile::remove(strPath);
        CPPUNIT_ASSERT(!CResourceReference::IsChangedOutside());
    }

    void testFilteredCopy()
    {
        CResourceReference source;
        FillPool(source);
        CResourceReference copy;
        CResourceFilter filter;
        copy.LoadFilteredCopy(source.m_pXmlDocument.AsNode(), filter);
        const CXmlNode root = copy.m_pXmlDocument.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(10, root.SelectNodes(u"*").GetLength());
        CPPUNIT_ASSERT_EQUAL(0, root.SelectNodes(u"*/*").GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("11000"),
                             GetAttributStringXML(root.SelectSingleNode(u"teams"), u"max_id").toStdString());

        // One employee of the person and the team kept: the person stays with that item.
        filter.AddResource(typeResourceEmployee, 1102, 0);
        filter.AddResource(typeResourceTeam, 11001, 1);
        filter.AddCalendar(1);
        copy.LoadFilteredCopy(source.m_pXmlDocument.AsNode(), filter);
        const CXmlNode copied = copy.m_pXmlDocument.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(1, copied.SelectNodes(u"calendars/calendar").GetLength());
        CPPUNIT_ASSERT_EQUAL(1, copied.SelectNodes(u"employees/employee_group").GetLength());
        CPPUNIT_ASSERT_EQUAL(
            std::string("1102"),
            GetAttributStringXML(copied.SelectSingleNode(u"employees/employee_group/employee"), u"id").toStdString());
        CPPUNIT_ASSERT_EQUAL(0, copied.SelectNodes(u"machines/machine_group").GetLength());

        CResourceFilter all;
        copy.AddKindToFilter(typeResourceEmployee, all);
        CPPUNIT_ASSERT_EQUAL(1, static_cast<int>(all.GetMapResources(typeResourceEmployee).GetCount()));
        CPPUNIT_ASSERT_EQUAL(0, all.IsSelected(typeResourceEmployee, 1102));
    }

private:
    int m_nSilent = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceReferenceTest, "Pool");
