// The REST-client suite: pool, folders, projects, portfolios and links of the server client
// "APITestCase", the texts of server failures, the upload limit, the client's language and
// lock conflicts with a second user.
#include "BaseTestCase/ApiTestCase.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Serial.h"
#include "BaseTestCase/SuiteAssertText.h"
#include "foundation/McpCallState.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/RestV2Client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CApiTestCase, "Api");

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase/ApiTestCase", __LINE__)

// A condition whose expression text is given as the suite writes it.
#define API_ASSERT_TEXT(condition, expression, message) SUITE_ASSERT_TEXT(condition, expression, message)

namespace
{
constexpr int g_nMissingPortfolioId = 999999999;
// 17 MiB in UTF-8: above the server's limit of 15 MiB.
constexpr qsizetype g_nOversizedChars = 17 * 1048576;
const char* const g_pszOversizedMessage = "Server nahm 17 MiB an - Grenze geaendert? (Plan 151, Etappe 0)";

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

CXmlDocument NewDocument(QStringView strRoot = QStringView())
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, strRoot);
    return document;
}

// The "id" of the first node that the expression selects below the document element.
int SelectId(const CXmlDocument& document, const QString& strXPath)
{
    return GetAttributIntXML(document.GetDocumentElement().SelectSingleNode(strXPath), u"id", 0);
}

QString NowName(const char* pszFormat)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char szName[128];
    if (std::strftime(szName, sizeof szName, pszFormat, &local) == 0)
        return QString();
    return QString::fromLatin1(szName);
}

// The client's portfolio list (all, or the one id); asserts that the server gave it.
CXmlDocument ReadPortfolios(int nPortfolioId, bool bOnlyCombine)
{
    CXmlDocument xmlPortfolios = NewDocument(u"clients");
    CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, nPortfolioId, bOnlyCombine,
                                             xmlPortfolios));
    return xmlPortfolios;
}

CXmlNode FindPortfolio(const CXmlDocument& xmlPortfolios, int nPortfolioId)
{
    return xmlPortfolios.GetDocumentElement().SelectSingleNode(
        QStringLiteral("portfolio[ @id = %1 ]").arg(nPortfolioId));
}

// The ids of a text in ascending order, one blank between them; blanks and commas separate.
QString NormalizeIdList(const QString& strIds)
{
    std::vector<int> ids;
    for (const QString& strToken : strIds.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
        ids.push_back(std::atoi(strToken.toLatin1().constData()));
    std::sort(ids.begin(), ids.end());
    QString strResult;
    for (const int nId : ids)
        strResult += (strResult.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(nId);
    return strResult;
}

void AssertPortfolioOnServer(int nPortfolioId, const QString& strName, bool bCombine, const QString& strFolderIds,
                             const QString& strProjectIds)
{
    const CXmlDocument xmlPortfolios = ReadPortfolios(nPortfolioId, false);
    const CXmlNode pNode = FindPortfolio(xmlPortfolios, nPortfolioId);
    API_ASSERT_TEXT(!pNode.IsNull(), "pNode != NULL", "Portfolio fehlt am Server");
    CPPUNIT_ASSERT_EQUAL_MESSAGE("name", Narrow(strName), Narrow(GetAttributStringXML(pNode, u"name")));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("is_combine", bCombine, GetAttributBoolXML(pNode, u"is_combine", false));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("idrefs_folder", Narrow(NormalizeIdList(strFolderIds)),
                                 Narrow(NormalizeIdList(GetAttributStringXML(pNode, u"idrefs_folder"))));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("idrefs_project", Narrow(NormalizeIdList(strProjectIds)),
                                 Narrow(NormalizeIdList(GetAttributStringXML(pNode, u"idrefs_project"))));
    API_ASSERT_TEXT(!FindPortfolio(ReadPortfolios(-1, false), nPortfolioId).IsNull(),
                    "FindPortfolio( ReadPortfolios( -1, FALSE ), nPortfolioId ) != NULL",
                    "fehlt in der ungefilterten Liste");
    CPPUNIT_ASSERT_EQUAL_MESSAGE("only_combine", bCombine,
                                 !FindPortfolio(ReadPortfolios(-1, true), nPortfolioId).IsNull());
}

// Nothing of the server's internals in a text meant for the user.
void AssertReadableErrorText(const QString& strText)
{
    const std::string strMessage = Narrow(strText);
    CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.contains(QLatin1String("__set_state")));
    CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.contains(QLatin1String("\\u00")));
    CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.contains(QLatin1String("Body:")));
    CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.contains(QLatin1Char('{')));
    CPPUNIT_ASSERT_MESSAGE(strMessage, !strText.contains(QLatin1Char('<')));
}

// The client's text for a bare HTTP status.
QString ServerStatusText(int nStatus)
{
    return FormatResourceString(26696, nStatus);
}

// The text the client makes of deleting a portfolio that does not exist, asked for in the
// language; a client of its own, so the program's token and language stay as they are.
QString PortfolioNotFoundText(const QString& strSprache)
{
    CRestV2Client client;
    client.Init(g_strWebUrl, QString());
    client.m_strAcceptLanguage = strSprache;
    client.Login(g_strUserName, g_strPassword);
    try {
        client.DeletePortfolio(g_nClientId, g_nMissingPortfolioId);
    } catch (const std::exception& error) {
        return DBHttpErrorText(error, QString(), 0);
    }
    return QString();
}

// Logs the client on as the second server user: SIS_USER2 and SIS_USER2_PW, or the file
// Velmorax/keys/sis_user2.env in the home folder with the lines SIS_USER2= and SIS_USER2_PW=.
void ReadSecondSisUser(CRestV2Client& client)
{
    QString strUser = qEnvironmentVariable("SIS_USER2");
    QString strPassword = qEnvironmentVariable("SIS_USER2_PW");
    if (strUser.isEmpty() || strPassword.isEmpty()) {
        const QString strFile = QDir::homePath() + QStringLiteral("/Velmorax/keys/sis_user2.env");
        QFile file(strFile);
        const std::string strMissing =
            "Zweiter Benutzer fehlt: weder SIS_USER2/SIS_USER2_PW gesetzt noch " + Narrow(strFile) + " vorhanden";
        API_ASSERT_TEXT(file.open(QIODevice::ReadOnly | QIODevice::Text),
                        "file.Open( strFile, CFile::modeRead | CFile::typeText )", strMissing);
        QTextStream stream(&file);
        while (!stream.atEnd()) {
            const QString strLine = stream.readLine().trimmed();
            if (strLine.left(10) == QLatin1String("SIS_USER2="))
                strUser = strLine.mid(10);
            else if (strLine.left(13) == QLatin1String("SIS_USER2_PW="))
                strPassword = strLine.mid(13);
        }
    }
    API_ASSERT_TEXT(!strUser.isEmpty() && !strPassword.isEmpty(), "!strUser.IsEmpty() && !strPassword.IsEmpty()", "");
    client.Init(g_strWebUrl, QString());
    client.Login(strUser, strPassword);
}

// A project node of the client's folder and project list, with the list it belongs to.
struct SProjectNode {
    CXmlDocument xmlFolders;
    CXmlNode pNode;
};

SProjectNode FindProjectNode(const QString& strName)
{
    SProjectNode found{NewDocument(u"clients"), CXmlNode()};
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, found.xmlFolders));
    found.pNode = found.xmlFolders.GetDocumentElement().SelectSingleNode(QStringLiteral("//project[ @name = '") +
                                                                         strName + QStringLiteral("' ]"));
    API_ASSERT_TEXT(!found.pNode.IsNull(), "pNode != NULL", "");
    return found;
}

// 17 MiB of "N" on the element. Our XML layer holds no value above the 10,000,000 bytes its
// reader accepts, so the 17 MiB are split over two attributes of 8.5 MiB each.
void AddOversizedAttribute(const CXmlNode& element, const QString& strName)
{
    const QString strHalf(g_nOversizedChars / 2, QLatin1Char('N'));
    element.SetAttribute(strName, strHalf);
    element.SetAttribute(strName + QStringLiteral("_2"), strHalf);
}
} // namespace

void CApiTestCase::setUp()
{
    g_nClientId = -1;
    CXmlDocument xmlClients = NewDocument(u"clients");
    CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), xmlClients));
    const CXmlNode pNode = xmlClients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
    if (pNode)
        g_nClientId = GetAttributIntXML(pNode, u"id", 0);
    CPPUNIT_ASSERT(g_nClientId != -1);
}

void CApiTestCase::tearDown() {}

void CApiTestCase::testReference()
{
    CXmlDocument xmlReference = NewDocument();
    int nReferenceNewVersionId = 0;
    API_ASSERT_TEXT(g_apiClient.GetReference(g_nClientId, xmlReference),
                    "g_apiClient.GetReference( g_nClientId, xmlReference )", "");
    const int nReferenceVersionId = GetAttributIntXML(xmlReference.GetDocumentElement(), u"version_id", 0);
    CPPUNIT_ASSERT(nReferenceVersionId != -1);
    API_ASSERT_TEXT(g_apiClient.LockReference(g_nClientId), "g_apiClient.LockReference( g_nClientId )", "");
    API_ASSERT_TEXT(g_apiClient.SetReference(g_nClientId, xmlReference, nReferenceNewVersionId),
                    "g_apiClient.SetReference( g_nClientId, xmlReference, nReferenceNewVersionId )", "");
    API_ASSERT_TEXT(g_apiClient.IsUpdatedReference(g_nClientId, nReferenceVersionId),
                    "g_apiClient.IsUpdatedReference( g_nClientId, nReferenceVersionId )", "");
    API_ASSERT_TEXT(g_apiClient.LockReference(g_nClientId), "g_apiClient.LockReference( g_nClientId )", "");
    API_ASSERT_TEXT(g_apiClient.UnlockReference(g_nClientId), "g_apiClient.UnlockReference( g_nClientId )", "");
}

void CApiTestCase::testFolder()
{
    CXmlDocument xmlFolders = NewDocument(u"clients");
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, xmlFolders));
    const int nParentFolderId =
        GetAttributIntXML(xmlFolders.GetDocumentElement().SelectNodes(u"//folder").GetItem(0), u"id", 0);
    const int nNewFolder1Id =
        g_apiClient.CreateFolderCall(QStringLiteral("DelMeFolder1"), g_nClientId, nParentFolderId, -1);
    const int nNewFolder2Id =
        g_apiClient.CreateFolderCall(QStringLiteral("NewFolder2"), g_nClientId, nParentFolderId, -1);
    CPPUNIT_ASSERT(nNewFolder1Id != -1);
    CPPUNIT_ASSERT(nNewFolder2Id != -1);
    API_ASSERT_TEXT(g_apiClient.MoveFolderToFirstChildOf(g_nClientId, nParentFolderId, nNewFolder2Id),
                    "g_apiClient.MoveFolderToFirstChildOf( g_nClientId, nParentFolderId, nNewFolder2Id )", "");
    API_ASSERT_TEXT(g_apiClient.MoveFolderToLastChildOf(g_nClientId, nParentFolderId, nNewFolder2Id),
                    "g_apiClient.MoveFolderToLastChildOf( g_nClientId, nParentFolderId, nNewFolder2Id )", "");
    API_ASSERT_TEXT(g_apiClient.MoveFolderToPrevSiblingOf(g_nClientId, nNewFolder1Id, nNewFolder2Id),
                    "g_apiClient.MoveFolderToPrevSiblingOf( g_nClientId, nNewFolder1Id, nNewFolder2Id )", "");
    API_ASSERT_TEXT(g_apiClient.MoveFolderToNextSiblingOf(g_nClientId, nNewFolder1Id, nNewFolder2Id),
                    "g_apiClient.MoveFolderToNextSiblingOf( g_nClientId, nNewFolder1Id, nNewFolder2Id )", "");
    API_ASSERT_TEXT(g_apiClient.MoveFolderToFirstChildOf(g_nClientId, nNewFolder1Id, nNewFolder2Id),
                    "g_apiClient.MoveFolderToFirstChildOf( g_nClientId, nNewFolder1Id, nNewFolder2Id )", "");
    CPPUNIT_ASSERT(g_apiClient.RenameFolder(g_nClientId, nNewFolder2Id, QStringLiteral("RenameFolder2")));
}

void CApiTestCase::testProject()
{
    CXmlDocument xmlFolders = NewDocument(u"clients");
    CXmlDocument xmlProject = NewDocument();
    int nProject1Id = -1;
    int nProject2Id = -1;
    QString strLockError;
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, xmlFolders));
    const CXmlNode pRoot = xmlFolders.GetDocumentElement();
    const int nNewFolder1Id =
        GetAttributIntXML(pRoot.SelectSingleNode(u"//folder[ @name = 'DelMeFolder1' ]"), u"id", 0);
    GetAttributIntXML(pRoot.SelectSingleNode(u"//folder[ @name = 'RenameFolder2' ]"), u"id", 0);
    const int nProjectId = GetAttributIntXML(pRoot.SelectSingleNode(u"//project"), u"id", 0);
    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProjectId, -1, xmlProject));
    CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, nNewFolder1Id, -1, QString(), false, nProject1Id, xmlProject));
    API_ASSERT_TEXT(g_apiClient.LockProject(g_nClientId, nProject1Id, &strLockError),
                    "g_apiClient.LockProject( g_nClientId, nProject1Id, &strLockError )", "");
    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject1Id, -1, xmlProject));
    const int nProjectVersionId = GetAttributIntXML(xmlProject.GetDocumentElement(), u"version_id", -1);
    CPPUNIT_ASSERT(
        g_apiClient.SetProject(g_nClientId, -1, nProjectVersionId, QString(), false, nProject1Id, xmlProject));
    API_ASSERT_TEXT(g_apiClient.IsUpdatedProject(g_nClientId, nProject1Id, nProjectVersionId),
                    "g_apiClient.IsUpdatedProject( g_nClientId, nProject1Id, nProjectVersionId )", "");
    API_ASSERT_TEXT(g_apiClient.UnlockProject(g_nClientId, nProject1Id),
                    "g_apiClient.UnlockProject( g_nClientId, nProject1Id )", "");
    CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, nNewFolder1Id, -1, QString(), false, nProject2Id, xmlProject));
    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject2Id, -1, xmlProject));
}

void CApiTestCase::testPortfolio()
{
    CXmlDocument xmlFolders = NewDocument(u"clients");
    CXmlDocument xmlPortfolios = NewDocument(u"clients");
    CXmlDocument xmlLinks = NewDocument(u"links");
    CXmlDocument xmlProject1 = NewDocument();
    CXmlDocument xmlProject2 = NewDocument();
    CXmlDocument xmlProjects = NewDocument();
    QString strLockError;

    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, xmlFolders));
    const int nNewFolder1Id = SelectId(xmlFolders, QStringLiteral("//folder[ @name = 'DelMeFolder1' ]"));
    const int nNewFolder2Id = SelectId(xmlFolders, QStringLiteral("//folder[ @name = 'RenameFolder2' ]"));
    const int nProject1Id = SelectId(xmlFolders, QStringLiteral("//project[ @name = 'Project1' ]"));
    const int nProject2Id = SelectId(xmlFolders, QStringLiteral("//project[ @name = 'Project2' ]"));
    CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, false, xmlPortfolios));

    const int nPortfolioId =
        g_apiClient.CreatePortfolioCall(QStringLiteral("NewPortfolio1"), QString(), g_nClientId, -1);
    CPPUNIT_ASSERT(nPortfolioId != -1);
    CPPUNIT_ASSERT(g_apiClient.RenamePortfolio(g_nClientId, nPortfolioId, QStringLiteral("RenamePortfolio1")));
    const QString strPortfolioFolderIds = QString::asprintf("%d", nNewFolder2Id);
    const QString strPortfolioProjectIds = QString::asprintf("%d %d", nProject1Id, nProject2Id);
    CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("ChangePortfolio1"), false,
                                               strPortfolioFolderIds, strPortfolioProjectIds));

    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject1Id, -1, xmlProject1));
    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject2Id, -1, xmlProject2));
    const CXmlNode pNode1 = xmlProject1.SelectNodes(u"//task").GetItem(0);
    const CXmlNode pNode2 = xmlProject2.SelectNodes(u"//task").GetItem(0);
    const QString strUuid1 = GetAttributStringXML(pNode1, u"uuid");
    const QString strUuid2 = GetAttributStringXML(pNode2, u"uuid");
    const qint64 tFinish1 = GetAttributDateTimeXML(pNode1, u"finish_datetime", 0);
    const qint64 tStart2 = GetAttributDateTimeXML(pNode2, u"start_datetime", 0);
    CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, strUuid1, strUuid2, tFinish1, tStart2, typeConnectSerial0FS,
                                       typeDelayAbsolute, tStart2 - tFinish1 + SECOND_IN_DAY, 0, 0xFFFFFF, false));
    API_ASSERT_TEXT(g_apiClient.GetLinks(g_nClientId, xmlLinks), "g_apiClient.GetLinks( g_nClientId, xmlLinks )", "");

    QString strProjects = QString::asprintf("%d %d", nProject1Id, nProject2Id);
    CPPUNIT_ASSERT(g_apiClient.GetProjects(g_nClientId, false, strProjects, xmlProjects));
    API_ASSERT_TEXT(g_apiClient.LockProjects(g_nClientId, strProjects, &strLockError),
                    "g_apiClient.LockProjects( g_nClientId, &strProjects, &strLockError )", "");
    CPPUNIT_ASSERT(g_apiClient.SetProjects(g_nClientId, QString(), nullptr, xmlProjects));
    // The server keeps a lock through an upload: the locks go again here, so that the lock
    // conflict tests find Project2 free for the second user.
    CPPUNIT_ASSERT(g_apiClient.UnlockProjects(g_nClientId, strProjects));
    CPPUNIT_ASSERT(g_apiClient.DeleteLink(g_nClientId, strUuid1, strUuid2));
    API_ASSERT_TEXT(g_apiClient.DeletePortfolio(g_nClientId, nPortfolioId),
                    "g_apiClient.DeletePortfolio( g_nClientId, nPortfolioId )", "");
    API_ASSERT_TEXT(g_apiClient.DeleteFolder(g_nClientId, nNewFolder2Id),
                    "g_apiClient.DeleteFolder( g_nClientId, nNewFolder2Id )", "");
    API_ASSERT_TEXT(g_apiClient.DeleteFolder(g_nClientId, nNewFolder1Id),
                    "g_apiClient.DeleteFolder( g_nClientId, nNewFolder1Id )", "");
}

void CApiTestCase::testPortfolioLebenszyklus()
{
    PortfolioLifecycle(false);
}

void CApiTestCase::testSammelprojektLebenszyklus()
{
    PortfolioLifecycle(true);
}

void CApiTestCase::PortfolioLifecycle(bool bCombine)
{
    CXmlDocument xmlFolders = NewDocument(u"clients");
    CXmlDocument xmlProject = NewDocument();
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, xmlFolders));
    const CXmlNode pRoot = xmlFolders.GetDocumentElement();
    const CXmlNode pParent = pRoot.SelectSingleNode(u"//folder");
    const CXmlNode pProject1 = pRoot.SelectSingleNode(u"//project[ @name = 'Project1' ]");
    const CXmlNode pProject2 = pRoot.SelectSingleNode(u"//project[ @name = 'Project2' ]");
    API_ASSERT_TEXT(!pParent.IsNull() && !pProject1.IsNull() && !pProject2.IsNull(),
                    "pParent != NULL && pProject1 != NULL && pProject2 != NULL", "");
    const int nProject1Id = GetAttributIntXML(pProject1, u"id", 0);
    const int nProject2Id = GetAttributIntXML(pProject2, u"id", 0);
    const QString strName = NowName(bCombine ? "probe_150_combine_%Y%m%d_%H%M%S" : "probe_150_portfolio_%Y%m%d_%H%M%S");

    const int nFolderId = g_apiClient.CreateFolderCall(strName, g_nClientId, GetAttributIntXML(pParent, u"id", 0), -1);
    CPPUNIT_ASSERT(nFolderId != -1);
    const QString strFolderIds = QString::asprintf("%d", nFolderId);
    const QString strProjectIds = QString::asprintf("%d %d", nProject1Id, nProject2Id);
    const QString strProject1Id = QString::asprintf("%d", nProject1Id);

    int nPortfolioId = -1;
    try {
        nPortfolioId = g_apiClient.CreatePortfolioCall(strName, QString(), g_nClientId, -1);
        CPPUNIT_ASSERT(nPortfolioId != -1);
        API_ASSERT_TEXT(
            g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, strName, bCombine, strFolderIds, strProjectIds),
            "g_apiClient.ChangePortfolio( g_nClientId, nPortfolioId, strName, bCombine, strFolderIds, strProjectIds )",
            "");
        AssertPortfolioOnServer(nPortfolioId, strName, bCombine, strFolderIds, strProjectIds);
        const QString strNewName = strName + QStringLiteral("_neu");
        CPPUNIT_ASSERT(
            g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, strNewName, bCombine, strFolderIds, strProject1Id));
        AssertPortfolioOnServer(nPortfolioId, strNewName, bCombine, strFolderIds, strProject1Id);
        API_ASSERT_TEXT(g_apiClient.DeletePortfolio(g_nClientId, nPortfolioId),
                        "g_apiClient.DeletePortfolio( g_nClientId, nPortfolioId )", "");
        const int nDeletedId = nPortfolioId;
        nPortfolioId = -1;
        API_ASSERT_TEXT(FindPortfolio(ReadPortfolios(-1, false), nDeletedId).IsNull(),
                        "FindPortfolio( ReadPortfolios( -1, FALSE ), nDeletedId ) == NULL", "");
        API_ASSERT_TEXT(FindPortfolio(ReadPortfolios(-1, true), nDeletedId).IsNull(),
                        "FindPortfolio( ReadPortfolios( -1, TRUE ), nDeletedId ) == NULL", "");
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject1Id, -1, xmlProject));
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject2Id, -1, xmlProject));
    } catch (...) {
        if (nPortfolioId != -1)
            g_apiClient.DeletePortfolio(g_nClientId, nPortfolioId);
        g_apiClient.DeleteFolder(g_nClientId, nFolderId);
        throw;
    }
    API_ASSERT_TEXT(g_apiClient.DeleteFolder(g_nClientId, nFolderId),
                    "g_apiClient.DeleteFolder( g_nClientId, nFolderId )", "");
}

void CApiTestCase::testFehlermeldungTexte()
{
    const QString strServer =
        QStringLiteral("Die Datei ist zu groß: 20,0 MiB gesendet, der Integration Server nimmt höchstens 15,0 MiB an.");
    const QString strName = QStringLiteral("Kundenprojekt");
    const std::string strEnvelope =
        "{\"status\":\"error\",\"code\":413,\"message\":\"Upload too large\",\"details\":\"" +
        strServer.toUtf8().toStdString() + "\"}";
    const std::string strEnvelopeB =
        "{\"status\":\"error\",\"code\":404,\"message\":\"An error occurred\",\"details\":\"ung\\u00fcltige Id\"}";
    const std::string strEnvelopeC =
        "{\"code\":409,\"message\":\"An error occurred\",\"details\":[{\"projectId\":1,\"message\":\"gesperrt\"}]}";
    const std::string strSymfony =
        "{\"status\":\"error\",\"code\":400,\"message\":\"An error occurred\",\"details\":\"Parameter "
        "\\u0022file\\u0022 "
        "of value \\u0022Symfony\\\\Component\\\\HttpFoundation\\\\File\\\\UploadedFile::__set_state(array(\\n   "
        "\\u0027error\\u0027 =\\u003E 1,\\n))\\u0022 violated a constraint \\u0022Die Datei ist zu "
        "gro\\u00df.\\u0022\"}";

    QString strText = DBHttpErrorText(CRestHttpError("Upload", 413, strEnvelope), strName, 0);
    AssertReadableErrorText(strText);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText.contains(strName));
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText.indexOf(strServer) != -1);

    strText = DBHttpErrorText(CRestHttpError("Del", 404, strEnvelopeB), QString(), 0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText == QStringLiteral("ungültige Id"));

    strText = DBHttpErrorText(CRestHttpError("Post", 409, strEnvelopeC), QString(), 0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText == QStringLiteral("gesperrt"));

    strText = DBHttpErrorText(CRestHttpError("Upload", 400, strSymfony), strName, 0);
    AssertReadableErrorText(strText);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText.contains(strName));
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText.indexOf(ServerStatusText(400)) != -1);

    strText = DBHttpErrorText(
        CRestHttpError("Upload", 413, "<html><head><title>413 Request Entity Too Large</title></head></html>"),
        QString(), 0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText == ServerStatusText(413));

    strText = DBHttpErrorText(CRestHttpError("Get", 502, std::string()), QString(), 0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(strText), strText == ServerStatusText(502));

    strText = DBHttpErrorText(std::runtime_error("JWT-Token fehlt im Response"), QString(), 0);
    CPPUNIT_ASSERT(strText == QStringLiteral("JWT-Token fehlt im Response"));
}

void CApiTestCase::testUploadZuGross()
{
    CXmlDocument xmlFolders = NewDocument(u"clients");
    CXmlDocument xmlProject = NewDocument();
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, xmlFolders));
    const CXmlNode pFolder = xmlFolders.GetDocumentElement().SelectSingleNode(u"//folder");
    const CXmlNode pProject = xmlFolders.GetDocumentElement().SelectSingleNode(u"//project[ @name = 'Project1' ]");
    API_ASSERT_TEXT(!pFolder.IsNull() && !pProject.IsNull(), "pFolder != NULL && pProject != NULL", "");
    CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, GetAttributIntXML(pProject, u"id", 0), -1, xmlProject));
    const CXmlNode pSubproject = xmlProject.GetDocumentElement().SelectSingleNode(u"subproject[ @id = '0' ]");
    const QString strName = pSubproject ? GetAttributStringXML(pSubproject, u"name") : QString();
    AddOversizedAttribute(xmlProject.GetDocumentElement(), QStringLiteral("probe_151"));
    const int nFolderId = GetAttributIntXML(pFolder, u"id", 0);

    int nProjectId = -1;
    g_bSuppressRestErrorBox = true;
    g_strLastRestError.clear();
    bool bSaved = g_apiClient.SetProject(g_nClientId, nFolderId, -1, QString(), false, nProjectId, xmlProject);
    g_bSuppressRestErrorBox = false;
    if (bSaved && nProjectId != -1)
        g_apiClient.DeleteProject(g_nClientId, nProjectId);
    CPPUNIT_ASSERT_MESSAGE(g_pszOversizedMessage, !bSaved);
    AssertReadableErrorText(g_strLastRestError);
    const std::string strLast = Narrow(g_strLastRestError);
    CPPUNIT_ASSERT_MESSAGE(strLast, g_strLastRestError.indexOf(strName) != -1);
    CPPUNIT_ASSERT_MESSAGE(strLast, g_strLastRestError.contains(QLatin1String("MiB")));
    CPPUNIT_ASSERT_MESSAGE(strLast, g_strLastRestError.indexOf(ServerStatusText(413)) == -1);
    CPPUNIT_ASSERT_MESSAGE(strLast, !g_strLastRestError.contains(QLatin1String("_max_")));

    const int bSavedMcpToolCall = g_bMcpCallRunning;
    g_bMcpCallRunning = 1;
    g_strMcpRestError.clear();
    nProjectId = -1;
    bSaved = g_apiClient.SetProject(g_nClientId, nFolderId, -1, QString(), false, nProjectId, xmlProject);
    g_bMcpCallRunning = bSavedMcpToolCall;
    if (bSaved && nProjectId != -1)
        g_apiClient.DeleteProject(g_nClientId, nProjectId);
    CPPUNIT_ASSERT(!bSaved);
    CPPUNIT_ASSERT_MESSAGE(Narrow(g_strMcpRestError.left(400)),
                           g_strMcpRestError.startsWith(QLatin1String("HTTP-Fehler beim Upload: 413 Body: ")));
}

void CApiTestCase::testBulkZuGross()
{
    CXmlDocument xmlBlock = NewDocument(u"block");
    const CXmlNode pProject = xmlBlock.GetDocumentElement().AppendChild(xmlBlock.CreateElement(u"kalmoro"));
    AddOversizedAttribute(pProject, QStringLiteral("probe_157"));
    const QString strBlockName = QStringLiteral("Portfolio 157");

    g_bSuppressRestErrorBox = true;
    g_strLastRestError.clear();
    const bool bSaved = g_apiClient.SetProjects(g_nClientId, QString(), &strBlockName, xmlBlock);
    g_bSuppressRestErrorBox = false;
    CPPUNIT_ASSERT_MESSAGE(g_pszOversizedMessage, !bSaved);
    AssertReadableErrorText(g_strLastRestError);
    CPPUNIT_ASSERT_MESSAGE(Narrow(g_strLastRestError), g_strLastRestError.contains(strBlockName));
}

void CApiTestCase::testFehlermeldungEnvelope()
{
    g_bSuppressRestErrorBox = true;
    g_strLastRestError.clear();
    const bool bDeleted = g_apiClient.DeletePortfolio(g_nClientId, g_nMissingPortfolioId);
    g_bSuppressRestErrorBox = false;
    CPPUNIT_ASSERT(!bDeleted);
    AssertReadableErrorText(g_strLastRestError);
    CPPUNIT_ASSERT_MESSAGE("leere Meldung", !g_strLastRestError.isEmpty());
}

void CApiTestCase::testSperrkonfliktListe()
{
    const int nProject1Id = GetAttributIntXML(FindProjectNode(QStringLiteral("Project1")).pNode, u"id", 0);
    const int nProject2Id = GetAttributIntXML(FindProjectNode(QStringLiteral("Project2")).pNode, u"id", 0);
    CRestV2Client client2;
    ReadSecondSisUser(client2);
    client2.LockProjects(g_nClientId, std::to_string(nProject2Id));

    bool bLocked = false;
    try {
        QString strIds = QString::asprintf("%d %d", nProject1Id, nProject2Id);
        QString strLockError;
        std::vector<int> arrConflicts;
        bLocked = g_apiClient.LockProjects(g_nClientId, strIds, &strLockError, &arrConflicts);
        CPPUNIT_ASSERT(bLocked);
        CPPUNIT_ASSERT_EQUAL(nProject1Id, std::atoi(strIds.toLatin1().constData()));
        CPPUNIT_ASSERT_EQUAL(1, static_cast<int>(arrConflicts.size()));
        CPPUNIT_ASSERT_EQUAL(nProject2Id, arrConflicts[0]);
        const std::string strConflict = Narrow(strLockError);
        CPPUNIT_ASSERT_MESSAGE(strConflict, strLockError.contains(QLatin1String("Project2")));
        CPPUNIT_ASSERT_MESSAGE(strConflict, !strLockError.contains(QLatin1Char('{')));
        CPPUNIT_ASSERT_MESSAGE(strConflict, !strLockError.contains(QLatin1String("api.")));
        const SProjectNode project1 = FindProjectNode(QStringLiteral("Project1"));
        const SProjectNode project2 = FindProjectNode(QStringLiteral("Project2"));
        const CXmlNode pNode1 = project1.pNode;
        const CXmlNode pNode2 = project2.pNode;
        CPPUNIT_ASSERT(GetAttributIntXML(pNode1, u"lock_user_id", -1) != -1);
        CPPUNIT_ASSERT(GetAttributIntXML(pNode2, u"lock_user_id", -1) != -1);
        CPPUNIT_ASSERT(GetAttributIntXML(pNode1, u"lock_user_id", -1) !=
                       GetAttributIntXML(pNode2, u"lock_user_id", -1));
    } catch (...) {
        if (bLocked)
            g_apiClient.UnlockProject(g_nClientId, nProject1Id);
        client2.UnlockProjects(g_nClientId, std::to_string(nProject2Id));
        throw;
    }
    API_ASSERT_TEXT(g_apiClient.UnlockProject(g_nClientId, nProject1Id),
                    "g_apiClient.UnlockProject( g_nClientId, nProject1Id )", "");
    client2.UnlockProjects(g_nClientId, std::to_string(nProject2Id));
}

void CApiTestCase::testSperrkonfliktEinzeln()
{
    const int nProject2Id = GetAttributIntXML(FindProjectNode(QStringLiteral("Project2")).pNode, u"id", 0);
    CRestV2Client client2;
    ReadSecondSisUser(client2);
    client2.LockProjects(g_nClientId, std::to_string(nProject2Id));
    try {
        QString strLockError;
        API_ASSERT_TEXT(!g_apiClient.LockProject(g_nClientId, nProject2Id, &strLockError),
                        "!g_apiClient.LockProject( g_nClientId, nProject2Id, &strLockError )", "");
        const std::string strConflict = Narrow(strLockError);
        CPPUNIT_ASSERT_MESSAGE(strConflict, strLockError.contains(QLatin1String("Project2")));
        CPPUNIT_ASSERT_MESSAGE(strConflict, !strLockError.contains(QLatin1Char('{')));
    } catch (...) {
        client2.UnlockProjects(g_nClientId, std::to_string(nProject2Id));
        throw;
    }
    client2.UnlockProjects(g_nClientId, std::to_string(nProject2Id));
}

void CApiTestCase::testSpracheDesClients()
{
    const QString strExpected = GetLanguageCode(g_wLanguage).toLower();
    const QString strLanguage = g_restClient.m_strAcceptLanguage;
    CPPUNIT_ASSERT_MESSAGE("Build-Sprache unbekannt (g_wLanguage)", !strExpected.isEmpty());
    CPPUNIT_ASSERT_MESSAGE(Narrow(strLanguage), strLanguage == strExpected);
}

void CApiTestCase::testSpracheDerAntwort()
{
    g_bSuppressRestErrorBox = true;
    g_strLastRestError.clear();
    const bool bDeleted = g_apiClient.DeletePortfolio(g_nClientId, g_nMissingPortfolioId);
    g_bSuppressRestErrorBox = false;
    CPPUNIT_ASSERT(!bDeleted);
    const QString strSprache = g_restClient.m_strAcceptLanguage;
    AssertReadableErrorText(g_strLastRestError);
    const std::string strLast = Narrow(g_strLastRestError);
    CPPUNIT_ASSERT_MESSAGE(strLast, g_strLastRestError == PortfolioNotFoundText(strSprache));
    const QString strOther = strSprache == QLatin1String("en") ? QStringLiteral("de") : QStringLiteral("en");
    CPPUNIT_ASSERT_MESSAGE(strLast, g_strLastRestError != PortfolioNotFoundText(strOther));
}
