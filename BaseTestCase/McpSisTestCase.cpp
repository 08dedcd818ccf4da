// The MCP server-tool suite against the integration server: listings, opening and saving
// server projects, the server pool, document management, portfolios and collective
// projects, folders, and an open portfolio handled like an open project.
#include "BaseTestCase/McpSisTestCase.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "BaseTestCase/SuiteAssertText.h"
#include "Main/MainFrm.h"
#include "foundation/DefaultFolders.h"
#include "foundation/FileUtil.h"
#include "foundation/McpText.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "server/ApiClient.h"
#include "server/DmsDocuments.h"
#include "server/RestV2Client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <ctime>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase/McpSisTestCase", __LINE__)

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisTestCase, "McpSis");
// The document tests upload the reference pool file of the test data.
static const CSelfTestDataUser g_mcpSisDataUser("McpSis");

namespace
{
using McpTestJson::B;
using McpTestJson::J;
using McpTestJson::N;
using McpTestJson::Obj;

constexpr int g_nMissingId = 999999999;
// Message texts of the MCP layer that the tests compare with.
constexpr unsigned IDS_MCP_DOCUMENT_TASK_ONLY = 34672;
constexpr unsigned IDS_MCP_PORTFOLIO_NAME_EXISTS = 34676;

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

CMcpJson Parse(const char* pszJson)
{
    CMcpJson value;
    CPPUNIT_ASSERT_MESSAGE(pszJson, McpJsonParse(pszJson, value));
    return value;
}

int Int(const CMcpJson& value, const char* pszKey)
{
    return value.at(pszKey).as_integer();
}

qint64 Int64(const CMcpJson& value, const char* pszKey)
{
    return value.at(pszKey).as_number().to_int64();
}

QString Str(const CMcpJson& value, const char* pszKey)
{
    return McpQString(value.at(pszKey).as_string());
}

bool Bool(const CMcpJson& value, const char* pszKey)
{
    return value.at(pszKey).as_bool();
}

size_t Count(const CMcpJson& value, const char* pszKey)
{
    return value.at(pszKey).as_array().size();
}

const CMcpJson& Element(const CMcpJson& value, const char* pszKey, size_t nIndex)
{
    return value.at(pszKey).as_array().at(nIndex);
}

// A unique name: "probe_135_" and the local date and time to the second.
QString ProbeName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char szName[128];
    if (std::strftime(szName, sizeof szName, "probe_135_%Y%m%d_%H%M%S", &local) == 0)
        return QString();
    return QString::fromLatin1(szName);
}

// The first element of the array member whose id member equals the id, else null.
CMcpJson FindListed(const CMcpJson& list, const char* pszArray, const char* pszId, int nId)
{
    for (const CMcpJson& element : list.at(pszArray).as_array()) {
        if (element.at(pszId).as_integer() == nId)
            return element;
    }
    return CMcpJson::null();
}

CMcpJson FindListedProject(const CMcpJson& list, int nProjectId)
{
    return FindListed(list, "projects", "projectId", nProjectId);
}

CMcpJson FindListedDocument(const CMcpJson& list, int nDocumentId)
{
    return FindListed(list, "documents", "documentId", nDocumentId);
}

CMcpJson FindListedPortfolio(const CMcpJson& list, int nPortfolioId)
{
    return FindListed(list, "portfolios", "portfolioId", nPortfolioId);
}

CMcpJson FindListedFolder(const CMcpJson& list, int nFolderId)
{
    return FindListed(list, "folders", "folderId", nFolderId);
}

CMcpJson IdArray(int nFirst, int nSecond)
{
    std::vector<CMcpJson> ids{N(nFirst)};
    if (nSecond != -1)
        ids.push_back(N(nSecond));
    return CMcpJson::array(ids);
}

// Whether both files can be read and hold the same bytes.
bool SameFileBytes(const QString& strFirst, const QString& strSecond)
{
    QFile first(strFirst);
    QFile second(strSecond);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    return first.readAll() == second.readAll();
}

// Whether the server lists the portfolio among the client's (combined) portfolios.
bool IsInSisPortfolioList(int nPortfolioId, bool bOnlyCombine)
{
    CXmlDocument xmlPortfolios = CXmlDocument::Create();
    InitDocumentXML(xmlPortfolios, u"clients");
    CPPUNIT_ASSERT(
        g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, bOnlyCombine, xmlPortfolios));
    return !xmlPortfolios.GetDocumentElement()
                .SelectSingleNode(QStringLiteral("portfolio[ @id = %1 ]").arg(nPortfolioId))
                .IsNull();
}

// The newest pool version of the current client as the server reports it.
int ReadPoolVersion()
{
    return g_restClient.GetReferenceVersion(g_nClientId).at("details").at("versionId").as_integer();
}

// Sets the document's modified flag past the self-test mode, which keeps documents unmodified.
void SetModified(CKalmoroDoc* pDoc)
{
    const bool bTestMode = g_bTestMode;
    g_bTestMode = false;
    pDoc->SetModifiedFlag(true);
    g_bTestMode = bTestMode;
}

int ServerProjectId(const CKalmoroDoc* pDoc)
{
    return pDoc->GetProjectId(pDoc->m_pBase->m_pMainPack->GetId());
}

std::string CodeMessage(const QString& strCode, const QString& strMessage)
{
    return Narrow(strCode + QStringLiteral(": ") + strMessage);
}
} // namespace

// --- the fixture ---

void CMcpSisTestCase::setUp()
{
    AttachToMainFrame();
    m_nSavedClientId = g_nClientId;
    m_nSavedPoolId = g_reference.m_nClientId;
    m_strSavedPoolFile = g_reference.m_strFileName;
    m_strSavedFileReference = g_strFileReference;
    m_bSavedReadOnly = g_settings.Mcp.bReadOnly;
    g_settings.Mcp.bReadOnly = 0;
    m_arrProjectIds.clear();
    m_arrPortfolioIds.clear();
    m_arrFolderIds.clear();
    SUITE_ASSERT_TEXT(!g_strWebUrl.isEmpty() && !g_strUserName.isEmpty() && !g_strPassword.isEmpty(),
                      "!g_strWebUrl.IsEmpty() && !g_strUserName.IsEmpty() && !g_strPassword.IsEmpty()",
                      "Kein Integration Server eingestellt - URLReference, UserName und Password in den "
                      "Einstellungen setzen (die Testläufe tun das mit scripts/standin-fixture.sh und "
                      "VELM_SELFTEST_SERVER_FILE)");
    CXmlDocument xmlClients = CXmlDocument::Create();
    InitDocumentXML(xmlClients, u"clients");
    CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), xmlClients));
    const CXmlNode pNode = xmlClients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'MCPTestCase' ]");
    SUITE_ASSERT_TEXT(!pNode.IsNull(), "pNode != NULL", "Mandant 'MCPTestCase' fehlt auf dem Server");
    g_nClientId = GetAttributIntXML(pNode, u"id", 0);
    CPPUNIT_ASSERT(g_nClientId != -1);
}

void CMcpSisTestCase::tearDown()
{
    g_settings.Mcp.bReadOnly = m_bSavedReadOnly;
    McpPoolWorkUnitDiscard();
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    if (g_nClientId != -1) {
        for (const unsigned nId : std::as_const(m_arrPortfolioIds))
            g_apiClient.DeletePortfolioCall(g_nClientId, int(nId));
        m_arrPortfolioIds.clear();
        for (const unsigned nId : std::as_const(m_arrProjectIds)) {
            CArrayDBDocument arrDocuments;
            if (DBLoadDmsDocuments(g_nClientId, QString::number(nId), arrDocuments)) {
                for (int i = 0; i < arrDocuments.GetSize(); ++i)
                    g_apiClient.DeleteDmsDocument(g_nClientId, arrDocuments[i]->m_nProjectId, arrDocuments[i]->m_nId);
            }
            arrDocuments.RemoveAll();
            g_apiClient.DeleteProjectCall(g_nClientId, int(nId));
        }
        m_arrProjectIds.clear();
        for (qsizetype i = m_arrFolderIds.size() - 1; i >= 0; --i)
            g_apiClient.DeleteFolderCall(g_nClientId, int(m_arrFolderIds[i]));
        m_arrFolderIds.clear();
    }
    if (g_strFileReference != m_strSavedFileReference) {
        g_strFileReference = m_strSavedFileReference;
        SaveReferenceFileSetting();
    }
    g_nClientId = m_nSavedClientId;
    if (m_nSavedPoolId != -1) {
        g_reference.LoadFromServer(m_nSavedPoolId);
        SaveSisConnectionSettings();
    } else if (!m_strSavedPoolFile.isEmpty()) {
        g_reference.LoadFile(m_strSavedPoolFile);
        g_reference.m_nClientId = -1;
        g_reference.m_nVersionId = -1;
    }
}

CMcpJson CMcpSisTestCase::Call(const char16_t* pszTool, const CMcpJson& arguments, int bSuccess)
{
    SMcpRequest request;
    request.strName = QString::fromUtf16(pszTool);
    request.arguments = arguments;
    const bool bHandedOver = CMcpHandOff::Send(request);
    PumpMessages();
    m_strLetzterFehlerCode = request.strErrorCode;
    m_strLetzterFehler = request.strError;
    const std::string strDetail = Narrow(request.strName + QStringLiteral(": ") + request.strError);
    CPPUNIT_ASSERT_MESSAGE(Narrow(request.strName + QStringLiteral(": keine Uebergabe an das Hauptfenster")),
                           bHandedOver);
    if (bSuccess) {
        SUITE_ASSERT_TEXT(request.strError.isEmpty(), "request.strError.IsEmpty()", strDetail);
    } else {
        SUITE_ASSERT_TEXT(!request.strError.isEmpty(), "!request.strError.IsEmpty()", strDetail);
        SUITE_ASSERT_TEXT(CMcpError::IsKnown(request.strErrorCode), "CMcpError::IsKnown( request.strErrorCode )",
                          strDetail);
    }
    SUITE_ASSERT_TEXT(request.strInternalError.isEmpty(), "request.strInternalError.IsEmpty()",
                      Narrow(request.strInternalError));
    return request.result;
}

int CMcpSisTestCase::CreateSisProject(const QString& strName, QString& strTaskUuid)
{
    Call(u"velmorax_project_create", Obj({{"name", J(strName)}, {"discardChanges", B(true)}}), 1);
    const CMcpJson task = Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(8)}}), 1);
    strTaskUuid = Str(task, "uuid");
    const CMcpJson liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    const int nFolderId = Int(Element(liste, "folders", 0), "folderId");
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc != NULL);
    const CXmlDocument xmlProject = pDoc->BuildSisProjectXml(pDoc->m_pBase->m_pMainPack, 1814400, QString());
    int nProjectId = -1;
    CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, nFolderId, -1, QString(), false, nProjectId, xmlProject));
    CPPUNIT_ASSERT(nProjectId != -1);
    TrackProject(nProjectId);
    return nProjectId;
}

void CMcpSisTestCase::TrackProject(int nId)
{
    if (nId != -1)
        m_arrProjectIds.append(unsigned(nId));
}

void CMcpSisTestCase::TrackPortfolio(int nId)
{
    if (nId != -1)
        m_arrPortfolioIds.append(unsigned(nId));
}

void CMcpSisTestCase::TrackFolder(int nId)
{
    if (nId != -1)
        m_arrFolderIds.append(unsigned(nId));
}

void CMcpSisTestCase::UntrackProject(int nId)
{
    m_arrProjectIds.removeAll(unsigned(nId));
}

void CMcpSisTestCase::UntrackPortfolio(int nId)
{
    m_arrPortfolioIds.removeAll(unsigned(nId));
}

void CMcpSisTestCase::UntrackFolder(int nId)
{
    m_arrFolderIds.removeAll(unsigned(nId));
}

// --- the tests ---

void CMcpSisTestCase::testListen()
{
    const CMcpJson mandanten = Call(u"velmorax_resource_pool_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(Str(mandanten, "server") == g_strWebUrl);
    CPPUNIT_ASSERT(Str(mandanten, "userName") == g_strUserName);
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(mandanten, "clientId"));
    bool bGefunden = false;
    for (const CMcpJson& client : mandanten.at("clients").as_array()) {
        if (Int(client, "clientId") == g_nClientId && Str(client, "name") == QLatin1String("MCPTestCase")) {
            bGefunden = true;
            break;
        }
    }
    CPPUNIT_ASSERT_MESSAGE("Mandant MCPTestCase fehlt in clients[]", bGefunden);
    CPPUNIT_ASSERT(mandanten.has_field("selectedClientId") == bool(g_reference.IsDB()));

    const CMcpJson liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(liste, "clientId"));
    CPPUNIT_ASSERT(Str(liste, "clientName") == QLatin1String("MCPTestCase"));
    CPPUNIT_ASSERT(Str(liste, "permission") == QLatin1String("project_read"));
    const CMcpJson& folders = liste.at("folders");
    const CMcpJson& projects = liste.at("projects");
    CPPUNIT_ASSERT(folders.as_array().size() >= 1);
    for (const CMcpJson& folder : folders.as_array())
        CPPUNIT_ASSERT(Int(folder, "folderId") >= 1);
    for (const CMcpJson& project : projects.as_array()) {
        CPPUNIT_ASSERT(Int(project, "projectId") >= 1);
        CPPUNIT_ASSERT(Int(project, "versionId") >= 1);
        bool bOrdner = false;
        for (const CMcpJson& folder : folders.as_array()) {
            if (Int(folder, "folderId") == Int(project, "folderId")) {
                bOrdner = true;
                break;
            }
        }
        CPPUNIT_ASSERT_MESSAGE("Projekt ohne Ordner in folders[]", bOrdner);
    }
    CPPUNIT_ASSERT(!liste.has_field("openProjectId"));

    const CMcpJson listeModify = Call(u"velmorax_project_sis_list", Obj({{"permission", J("project_modify")}}), 1);
    CPPUNIT_ASSERT(Str(listeModify, "permission") == QLatin1String("project_modify"));
    const CMcpJson& modify = listeModify.at("projects");
    CPPUNIT_ASSERT(modify.as_array().size() <= projects.as_array().size());
    for (const CMcpJson& project : modify.as_array())
        CPPUNIT_ASSERT(!FindListedProject(liste, Int(project, "projectId")).is_null());

    Call(u"velmorax_project_sis_list", Obj({{"permission", J("gibtesnicht")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_ENUM_VIOLATION);
}

void CMcpSisTestCase::testOeffnen()
{
    const QString strName = ProbeName();
    QString strTaskUuid;
    const int nProjectId = CreateSisProject(strName, strTaskUuid);
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();

    CMcpJson geoeffnet = Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}}), 1);
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(geoeffnet, "projectId"));
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(geoeffnet, "clientId"));
    const int nVersionId = Int(geoeffnet, "versionId");
    CPPUNIT_ASSERT(nVersionId >= 1);
    CPPUNIT_ASSERT(Str(geoeffnet, "lock") == QLatin1String("optimistic"));
    CPPUNIT_ASSERT(!Bool(geoeffnet, "readOnly"));
    CPPUNIT_ASSERT(Str(geoeffnet, "name") == strName);

    CMcpJson liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    CMcpJson eintrag = FindListedProject(liste, nProjectId);
    CPPUNIT_ASSERT(!eintrag.is_null());
    CPPUNIT_ASSERT_EQUAL(nVersionId, Int(eintrag, "versionId"));
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(liste, "openProjectId"));
    CPPUNIT_ASSERT(Str(eintrag, "lockUserName").isEmpty());

    CMcpJson baum = Call(u"velmorax_project_tree_get", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(baum, "elements"));
    CPPUNIT_ASSERT(Str(Element(baum, "elements", 0), "uuid") == strTaskUuid);
    CPPUNIT_ASSERT(Str(Element(baum, "elements", 0), "name") == QLatin1String("Vorgang A"));

    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(int(CBase::nTypeSourceFileDB), pDoc->m_pBase->m_typeSource);
    CPPUNIT_ASSERT_EQUAL(nProjectId, ServerProjectId(pDoc));
    CPPUNIT_ASSERT(!pDoc->IsModified());

    Call(u"velmorax_history_undo", Obj(), 0);

    for (int nMal = 0; nMal < 2; ++nMal) {
        geoeffnet =
            Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}, {"lock", J("pessimistic")}}), 1);
        CPPUNIT_ASSERT(Str(geoeffnet, "lock") == QLatin1String("pessimistic"));
        CPPUNIT_ASSERT(!Bool(geoeffnet, "readOnly"));
        CPPUNIT_ASSERT(!geoeffnet.has_field("note"));
    }
    liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    eintrag = FindListedProject(liste, nProjectId);
    CPPUNIT_ASSERT(!Str(eintrag, "lockUserName").isEmpty());
    CPPUNIT_ASSERT(!Str(eintrag, "lockAt").isEmpty());

    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"durationHours", N(4)}}), 1);
    pDoc = m_pMainFrame->GetActiveDocument();
    SetModified(pDoc);
    CPPUNIT_ASSERT(pDoc->IsModified());
    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_REJECTED);
    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}, {"discardChanges", B(true)}}), 1);
    baum = Call(u"velmorax_project_tree_get", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(baum, "elements"));

    geoeffnet = Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}, {"readOnly", B(true)}}), 1);
    CPPUNIT_ASSERT(Bool(geoeffnet, "readOnly"));
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc->m_bReadOnly);
    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(g_nMissingId)}, {"readOnly", B(true)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND);
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(nProjectId, ServerProjectId(pDoc));

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(-1, ServerProjectId(pDoc));
    liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(!liste.has_field("openProjectId"));
}

void CMcpSisTestCase::testSpeichern()
{
    const QString strName = ProbeName() + QStringLiteral("_save");
    Call(u"velmorax_project_create", Obj({{"name", J(strName)}, {"discardChanges", B(true)}}), 1);
    const QString strTaskUuid =
        Str(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(8)}}), 1), "uuid");
    Call(u"velmorax_project_sis_save", Obj(), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_PROJECT_NOT_OPEN);
    CMcpJson liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    const int nFolderId = Int(Element(liste, "folders", 0), "folderId");

    const CMcpJson angelegt =
        Call(u"velmorax_project_sis_save_as", Obj({{"folderId", N(nFolderId)}, {"notes", J("Version 1 per MCP")}}), 1);
    const int nProjectId = Int(angelegt, "projectId");
    TrackProject(nProjectId);
    CPPUNIT_ASSERT(nProjectId >= 1);
    CPPUNIT_ASSERT_EQUAL(nFolderId, Int(angelegt, "folderId"));
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(angelegt, "clientId"));
    CPPUNIT_ASSERT(Str(angelegt, "lock") == QLatin1String("optimistic"));
    CPPUNIT_ASSERT(!Bool(angelegt, "readOnly"));
    CPPUNIT_ASSERT(Str(angelegt, "name") == strName);
    const int nVersion1 = Int(angelegt, "versionId");
    CPPUNIT_ASSERT(nVersion1 >= 1);

    liste = Call(u"velmorax_project_sis_list", Obj(), 1);
    const CMcpJson eintrag = FindListedProject(liste, nProjectId);
    CPPUNIT_ASSERT(!eintrag.is_null());
    CPPUNIT_ASSERT_EQUAL(nVersion1, Int(eintrag, "versionId"));
    CPPUNIT_ASSERT_EQUAL(nFolderId, Int(eintrag, "folderId"));
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(liste, "openProjectId"));

    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(int(CBase::nTypeSourceFileDB), pDoc->m_pBase->m_typeSource);
    CPPUNIT_ASSERT_EQUAL(nProjectId, ServerProjectId(pDoc));
    CPPUNIT_ASSERT(!pDoc->IsModified());
    CMcpJson baum = Call(u"velmorax_project_tree_get", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(baum, "elements"));
    CPPUNIT_ASSERT(Str(Element(baum, "elements", 0), "uuid") == strTaskUuid);

    const QString strTaskUuidB =
        Str(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"durationHours", N(16)}}), 1), "uuid");
    pDoc = m_pMainFrame->GetActiveDocument();
    SetModified(pDoc);
    CPPUNIT_ASSERT(pDoc->IsModified());
    CPPUNIT_ASSERT(pDoc->m_pBase->m_pCommandHistory->CanUndo());

    const CMcpJson gespeichert = Call(u"velmorax_project_sis_save", Obj({{"notes", J("Version 2 per MCP")}}), 1);
    const int nVersion2 = Int(gespeichert, "versionId");
    CPPUNIT_ASSERT(nVersion2 > nVersion1);
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(gespeichert, "projectId"));
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(!pDoc->IsModified());
    CPPUNIT_ASSERT(g_apiClient.IsUpdatedProject(g_nClientId, nProjectId, nVersion1));
    CPPUNIT_ASSERT(!g_apiClient.IsUpdatedProject(g_nClientId, nProjectId, nVersion2));

    baum = Call(u"velmorax_project_tree_get", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(baum, "elements"));
    CPPUNIT_ASSERT(Str(Element(baum, "elements", 0), "uuid") == strTaskUuid);
    CPPUNIT_ASSERT(Str(Element(baum, "elements", 1), "uuid") == strTaskUuidB);
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc->m_pBase->m_pCommandHistory->CanUndo());
    Call(u"velmorax_history_undo", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(Call(u"velmorax_project_tree_get", Obj(), 1), "elements"));
    Call(u"velmorax_history_redo", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(Call(u"velmorax_project_tree_get", Obj(), 1), "elements"));

    const CMcpJson geoeffnet = Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}}), 1);
    CPPUNIT_ASSERT_EQUAL(nVersion2, Int(geoeffnet, "versionId"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(Call(u"velmorax_project_tree_get", Obj(), 1), "elements"));

    pDoc = m_pMainFrame->GetActiveDocument();
    pDoc->m_nVersionId = nVersion1;
    Call(u"velmorax_project_sis_save", Obj(), 0);
    CPPUNIT_ASSERT_MESSAGE(CodeMessage(m_strLetzterFehlerCode, m_strLetzterFehler),
                           m_strLetzterFehlerCode == MCP_ERR_SIS_CONFLICT);
    pDoc = m_pMainFrame->GetActiveDocument();
    pDoc->m_nVersionId = nVersion2;

    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}, {"readOnly", B(true)}}), 1);
    Call(u"velmorax_project_sis_save", Obj(), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_READ_ONLY);

    const CMcpJson kopie = Call(u"velmorax_project_sis_save_as", Obj({{"folderId", N(nFolderId)}}), 1);
    const int nProjectId2 = Int(kopie, "projectId");
    TrackProject(nProjectId2);
    CPPUNIT_ASSERT(nProjectId2 != nProjectId);
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(nProjectId2, ServerProjectId(pDoc));
    CPPUNIT_ASSERT(!Bool(kopie, "readOnly"));
    CPPUNIT_ASSERT(!g_apiClient.IsUpdatedProject(g_nClientId, nProjectId, nVersion2));

    Call(u"velmorax_project_sis_save_as", Obj({{"folderId", N(g_nMissingId)}}), 0);
    CPPUNIT_ASSERT_MESSAGE(CodeMessage(m_strLetzterFehlerCode, m_strLetzterFehler),
                           m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND ||
                               m_strLetzterFehlerCode == MCP_ERR_SIS_PERMISSION ||
                               m_strLetzterFehlerCode == MCP_ERR_SIS_REQUEST_FAILED);
    pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(nProjectId2, ServerProjectId(pDoc));
}

void CMcpSisTestCase::testPool()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", N(g_nMissingId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND);

    const CMcpJson pool = Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", N(g_nClientId)}}), 1);
    CPPUNIT_ASSERT(Str(pool, "source") == QLatin1String("sis"));
    CPPUNIT_ASSERT(Str(pool, "client") == QLatin1String("MCPTestCase"));
    CPPUNIT_ASSERT(Str(pool, "workUnit") == QLatin1String("closed"));
    CPPUNIT_ASSERT(Int(pool, "versionId") >= 1);
    CPPUNIT_ASSERT(g_reference.IsDB());
    CPPUNIT_ASSERT_EQUAL(g_nClientId, g_reference.m_nClientId);
    CPPUNIT_ASSERT(Str(Call(u"velmorax_resource_pool_get", Obj(), 1), "source") == QLatin1String("sis"));
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(Call(u"velmorax_resource_pool_sis_list", Obj(), 1), "selectedClientId"));
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT_EQUAL(int(CBase::nTypeSourceFileDB), pDoc->m_pBase->m_typeSource);
    CPPUNIT_ASSERT_EQUAL(-1, ServerProjectId(pDoc));
    CPPUNIT_ASSERT_EQUAL(
        Int(pool, "versionId"),
        Int(Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", N(g_nClientId)}}), 1), "versionId"));

    QString strTaskUuid;
    const int nProjectId = CreateSisProject(ProbeName() + QStringLiteral("_pool"), strTaskUuid);
    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}, {"discardChanges", B(true)}}), 1);
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", N(g_nClientId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_REJECTED);
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);

    Call(u"velmorax_resource_pool_edit_open", Obj(), 1);
    const int nVersionGeladen = ReadPoolVersion();
    CPPUNIT_ASSERT_EQUAL(g_reference.m_nVersionId, nVersionGeladen);
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", N(g_nClientId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_REJECTED);
    const CMcpJson rolle = Call(
        u"velmorax_resource_pool_resource_create",
        Obj({{"type", J("role")},
             {"fields", Obj({{"group", J("probe_135")}, {"code", J("probe_135")}, {"rank", J("probe_135_Rolle")}})}}),
        1);
    Call(u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}, {"id", rolle.at("id")}}), 1);
    const int nVersionVorSave = ReadPoolVersion();
    Call(u"velmorax_resource_pool_edit_save", Obj(), 1);
    const int nVersionNachSave = ReadPoolVersion();
    QThread::msleep(3000);
    const int nVersionSpaeter = ReadPoolVersion();
    CPPUNIT_ASSERT_MESSAGE(
        Narrow(QString::asprintf("Poolversion: geladen %d, vor edit_save %d, danach %d, 3 s spaeter %d",
                                 nVersionGeladen, nVersionVorSave, nVersionNachSave, nVersionSpaeter)),
        nVersionNachSave > nVersionVorSave && nVersionSpaeter == nVersionNachSave);
    Call(u"velmorax_resource_pool_edit_close", Obj(), 1);
}

void CMcpSisTestCase::testDokumente()
{
    const QString strName = ProbeName() + QStringLiteral("_dms");
    QString strTaskUuid;
    const int nProjectId = CreateSisProject(strName, strTaskUuid);

    Call(u"velmorax_document_sis_list", Obj(), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_PROJECT_NOT_OPEN);
    const CMcpJson geoeffnet = Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectId)}}), 1);
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(geoeffnet, "projectId"));
    const QString strProjectUuid = Str(geoeffnet, "uuid");

    CMcpJson liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(liste, "projectId"));
    CPPUNIT_ASSERT_EQUAL(size_t(0), Count(liste, "documents"));
    CPPUNIT_ASSERT_MESSAGE("Der Mandant hat keinen DMS-Ordner", Count(liste, "folders") >= 1);
    const int nFolderId = Int(Element(liste, "folders", 0), "folderId");
    int nOtherFolderId = -1;
    for (const CMcpJson& folder : liste.at("folders").as_array()) {
        if (Int(folder, "folderId") != nFolderId)
            nOtherFolderId = Int(folder, "folderId");
    }

    const QString strSource = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    const QFileInfo fsSource(strSource);
    CPPUNIT_ASSERT_MESSAGE("TC\\Work\\Kalmoro300.xml fehlt", fsSource.exists());
    const qint64 nSourceSize = fsSource.size();

    const CMcpJson dok1 = Call(u"velmorax_document_sis_create",
                               Obj({{"path", J(strSource)},
                                    {"folderId", N(nFolderId)},
                                    {"uuid", J(strTaskUuid)},
                                    {"description", J("Pool 300")}}),
                               1);
    const int nDok1 = Int(dok1, "documentId");
    CPPUNIT_ASSERT(nDok1 >= 1);
    CPPUNIT_ASSERT(Str(dok1, "uuid") == strTaskUuid);
    CPPUNIT_ASSERT(Str(dok1, "name") == QLatin1String("Kalmoro300.xml"));
    CPPUNIT_ASSERT(Str(dok1, "description") == QLatin1String("Pool 300"));
    CPPUNIT_ASSERT_EQUAL(nFolderId, Int(dok1, "folderId"));
    CPPUNIT_ASSERT_EQUAL(nSourceSize, Int64(dok1, "fileSize"));
    CPPUNIT_ASSERT_EQUAL(nProjectId, Int(dok1, "projectId"));

    liste = Call(u"velmorax_document_sis_list", Obj({{"uuid", J(strTaskUuid)}}), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(liste, "documents"));
    CPPUNIT_ASSERT(!FindListedDocument(liste, nDok1).is_null());
    liste = Call(u"velmorax_document_sis_list", Obj({{"uuid", J(strProjectUuid)}}), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(0), Count(liste, "documents"));
    Call(u"velmorax_document_sis_list", Obj({{"uuid", J("00000000-0000-0000-0000-000000000000")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_UUID);

    const QString strTemp = GetProgramTempFolder();
    if (!IsExist(strTemp))
        CreateFolderPath(strTemp);
    const QString strDownload = QDir(strTemp).filePath(QStringLiteral("probe_138_download.xml"));
    const QString strSmall = QDir(strTemp).filePath(QStringLiteral("probe_138_klein.txt"));
    QFile::remove(strDownload);

    CMcpJson geladen = Call(u"velmorax_document_sis_get", Obj({{"documentId", N(nDok1)}, {"path", J(strDownload)}}), 1);
    CPPUNIT_ASSERT_EQUAL(nSourceSize, Int64(geladen, "bytesWritten"));
    SUITE_ASSERT_TEXT(SameFileBytes(strSource, strDownload), "SameFileBytes( strSource, strDownload )",
                      "Download ist nicht byte-identisch");
    CPPUNIT_ASSERT(!IsExist(strDownload + QStringLiteral(".part")));
    Call(u"velmorax_document_sis_get", Obj({{"documentId", N(nDok1)}, {"path", J(strDownload)}}), 0);
    Call(u"velmorax_document_sis_get",
         Obj({{"documentId", N(nDok1)}, {"path", J(strDownload)}, {"overwrite", B(true)}}), 1);
    Call(u"velmorax_document_sis_get",
         Obj({{"documentId", N(g_nMissingId)}, {"path", J(strDownload)}, {"overwrite", B(true)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);

    {
        QFile file(strSmall);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Plan 138 - kleine Datei\r\n");
    }
    Call(u"velmorax_document_sis_create", Obj({{"path", J(strSmall)}, {"folderId", N(g_nMissingId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    Call(u"velmorax_document_sis_create", Obj({{"path", J(strSmall)}, {"folderId", N(nFolderId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND);
    SUITE_ASSERT_TEXT(m_strLetzterFehler == CMcpText::Load(IDS_MCP_DOCUMENT_TASK_ONLY),
                      "m_strLetzterFehler == CMcpText::Load( IDS_MCP_DOCUMENT_TASK_ONLY )", "");
    const CMcpJson dok2 = Call(u"velmorax_document_sis_create",
                               Obj({{"path", J(strSmall)}, {"folderId", N(nFolderId)}, {"uuid", J(strTaskUuid)}}), 1);
    const int nDok2 = Int(dok2, "documentId");
    CPPUNIT_ASSERT(nDok2 >= 1 && nDok2 != nDok1);
    CPPUNIT_ASSERT(Str(dok2, "uuid") == strTaskUuid);
    CPPUNIT_ASSERT(Str(dok2, "name") == QLatin1String("probe_138_klein.txt"));
    CPPUNIT_ASSERT_EQUAL(qint64(25), Int64(dok2, "fileSize"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(Call(u"velmorax_document_sis_list", Obj(), 1), "documents"));

    CMcpJson geaendert =
        Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok1)}, {"description", J("Revision B")}}), 1);
    CPPUNIT_ASSERT(Str(geaendert, "description") == QLatin1String("Revision B"));
    CPPUNIT_ASSERT(Str(geaendert, "uuid") == strTaskUuid);
    liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(Str(FindListedDocument(liste, nDok1), "description") == QLatin1String("Revision B"));
    if (nOtherFolderId != -1) {
        geaendert =
            Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok1)}, {"folderId", N(nOtherFolderId)}}), 1);
        CPPUNIT_ASSERT_EQUAL(nOtherFolderId, Int(geaendert, "folderId"));
        geaendert =
            Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok1)}, {"folderId", N(nFolderId)}}), 1);
        CPPUNIT_ASSERT_EQUAL(nFolderId, Int(geaendert, "folderId"));
    }
    geaendert = Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok1)}, {"path", J(strSmall)}}), 1);
    CPPUNIT_ASSERT_EQUAL(nDok1, Int(geaendert, "documentId"));
    CPPUNIT_ASSERT(Str(geaendert, "name") == QLatin1String("probe_138_klein.txt"));
    CPPUNIT_ASSERT_EQUAL(qint64(25), Int64(geaendert, "fileSize"));
    const QString strCreatedAt = Str(geaendert, "createdAt");
    geladen = Call(u"velmorax_document_sis_get",
                   Obj({{"documentId", N(nDok1)}, {"path", J(strDownload)}, {"overwrite", B(true)}}), 1);
    CPPUNIT_ASSERT_EQUAL(qint64(25), Int64(geladen, "bytesWritten"));
    SUITE_ASSERT_TEXT(SameFileBytes(strSmall, strDownload), "SameFileBytes( strSmall, strDownload )", "");
    geaendert =
        Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok1)}, {"description", J("Revision B")}}), 1);
    CPPUNIT_ASSERT(Str(geaendert, "createdAt") == strCreatedAt);
    Call(u"velmorax_document_sis_update", Parse("{\"documentId\":1}"), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_MISSING_REQUIRED);

    const CMcpJson geloescht = Call(u"velmorax_document_sis_delete", Obj({{"documentId", N(nDok1)}}), 1);
    CPPUNIT_ASSERT(Bool(geloescht, "deleted"));
    CPPUNIT_ASSERT_EQUAL(1, Int(geloescht, "remaining"));
    liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(liste, "documents"));
    CPPUNIT_ASSERT(FindListedDocument(liste, nDok1).is_null());
    CPPUNIT_ASSERT(!FindListedDocument(liste, nDok2).is_null());
    Call(u"velmorax_document_sis_delete", Obj({{"documentId", N(nDok1)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    CPPUNIT_ASSERT_EQUAL(0,
                         Int(Call(u"velmorax_document_sis_delete", Obj({{"documentId", N(nDok2)}}), 1), "remaining"));
    CPPUNIT_ASSERT_EQUAL(size_t(0), Count(Call(u"velmorax_document_sis_list", Obj(), 1), "documents"));
    Call(u"velmorax_history_undo", Obj(), 0);
    QFile::remove(strDownload);
    QFile::remove(strSmall);
}

void CMcpSisTestCase::testPortfolio()
{
    const QString strBase = ProbeName();
    QString strTaskA;
    QString strTaskB;
    const int nProjectA = CreateSisProject(strBase + QStringLiteral("_pfA"), strTaskA);
    const int nProjectB = CreateSisProject(strBase + QStringLiteral("_pfB"), strTaskB);
    QString strPortfolio = strBase;
    strPortfolio.replace(QLatin1String("probe_135"), QLatin1String("probe_139"));

    CMcpJson portfolio = Call(u"velmorax_portfolio_sis_create",
                              Obj({{"name", J(strPortfolio)}, {"projectIds", IdArray(nProjectA, nProjectB)}}), 1);
    const int nPortfolioId = Int(portfolio, "portfolioId");
    TrackPortfolio(nPortfolioId);
    CPPUNIT_ASSERT(nPortfolioId >= 1);
    CPPUNIT_ASSERT(Str(portfolio, "name") == strPortfolio);
    CPPUNIT_ASSERT(!Bool(portfolio, "isCombine"));
    CPPUNIT_ASSERT_EQUAL(2, Int(portfolio, "projectCount"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(portfolio, "projects"));

    Call(u"velmorax_portfolio_sis_create",
         Obj({{"name", J(strPortfolio)}, {"projectIds", IdArray(nProjectA, nProjectB)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehler == CMcpText::Format(IDS_MCP_PORTFOLIO_NAME_EXISTS, strPortfolio));
    Call(u"velmorax_portfolio_sis_create",
         Obj({{"name", J(strPortfolio + QStringLiteral("_x"))}, {"projectIds", IdArray(g_nMissingId, -1)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    Call(u"velmorax_portfolio_sis_create", Obj({{"name", J("   ")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_MIN_LENGTH);

    CMcpJson liste = Call(u"velmorax_portfolio_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(liste, "clientId"));
    CPPUNIT_ASSERT(!FindListedPortfolio(liste, nPortfolioId).is_null());
    CPPUNIT_ASSERT(!liste.has_field("openPortfolioId"));
    liste = Call(u"velmorax_portfolio_sis_list", Obj({{"combine", J("combine")}}), 1);
    CPPUNIT_ASSERT(FindListedPortfolio(liste, nPortfolioId).is_null());

    portfolio = Call(u"velmorax_portfolio_sis_update",
                     Obj({{"portfolioId", N(nPortfolioId)},
                          {"name", J(strPortfolio + QStringLiteral("_neu"))},
                          {"projectIds", IdArray(nProjectA, -1)}}),
                     1);
    CPPUNIT_ASSERT(Str(portfolio, "name") == strPortfolio + QStringLiteral("_neu"));
    CPPUNIT_ASSERT_EQUAL(1, Int(portfolio, "projectCount"));
    CPPUNIT_ASSERT_EQUAL(nProjectA, Int(Element(portfolio, "projects", 0), "projectId"));
    Call(u"velmorax_portfolio_sis_update", Parse("{\"portfolioId\":1}"), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_MISSING_REQUIRED);
    Call(u"velmorax_portfolio_sis_update", Obj({{"portfolioId", N(g_nMissingId)}, {"name", J("x")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND);
    portfolio =
        Call(u"velmorax_portfolio_sis_update", Obj({{"portfolioId", N(nPortfolioId)}, {"name", J(strPortfolio)}}), 1);
    CPPUNIT_ASSERT(Str(portfolio, "name") == strPortfolio);
    CPPUNIT_ASSERT_EQUAL(1, Int(portfolio, "projectCount"));
    CPPUNIT_ASSERT(!Bool(portfolio, "isCombine"));
    portfolio = Call(u"velmorax_portfolio_sis_update",
                     Obj({{"portfolioId", N(nPortfolioId)},
                          {"name", J(strPortfolio)},
                          {"projectIds", IdArray(nProjectA, nProjectB)}}),
                     1);
    CPPUNIT_ASSERT_EQUAL(2, Int(portfolio, "projectCount"));

    CMcpJson geoeffnet =
        Call(u"velmorax_portfolio_sis_open", Obj({{"portfolioId", N(nPortfolioId)}, {"discardChanges", B(true)}}), 1);
    CPPUNIT_ASSERT(Bool(geoeffnet, "portfolio"));
    CPPUNIT_ASSERT_EQUAL(nPortfolioId, Int(geoeffnet, "portfolioId"));
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(geoeffnet, "clientId"));
    CPPUNIT_ASSERT(Str(geoeffnet, "lock") == QLatin1String("optimistic"));
    CPPUNIT_ASSERT(!Bool(geoeffnet, "isCombine"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(geoeffnet, "projects"));
    CPPUNIT_ASSERT(!geoeffnet.has_field("skipped"));
    for (const CMcpJson& project : geoeffnet.at("projects").as_array()) {
        CPPUNIT_ASSERT(Int(project, "projectId") == nProjectA || Int(project, "projectId") == nProjectB);
        CPPUNIT_ASSERT(!Bool(project, "readOnly"));
        CPPUNIT_ASSERT(Int(project, "versionId") >= 1);
    }
    CPPUNIT_ASSERT(Count(Call(u"velmorax_project_tree_get", Obj(), 1), "elements") >= 2);
    Call(u"velmorax_task_create", Obj({{"name", J("Verboten")}}), 0);
    CPPUNIT_ASSERT_EQUAL(nPortfolioId, Int(Call(u"velmorax_portfolio_sis_list", Obj(), 1), "openPortfolioId"));
    Call(u"velmorax_portfolio_sis_delete", Obj({{"portfolioId", N(nPortfolioId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_PORTFOLIO_IS_OPEN);
    portfolio =
        Call(u"velmorax_portfolio_sis_update", Obj({{"portfolioId", N(nPortfolioId)}, {"name", J(strPortfolio)}}), 1);
    CPPUNIT_ASSERT(portfolio.has_field("note"));

    geoeffnet = Call(u"velmorax_portfolio_sis_open",
                     Obj({{"portfolioId", N(nPortfolioId)},
                          {"projectIds", IdArray(nProjectA, nProjectB)},
                          {"readOnlyProjectIds", IdArray(nProjectA, -1)},
                          {"lock", J("pessimistic")},
                          {"discardChanges", B(true)}}),
                     1);
    CPPUNIT_ASSERT(Str(geoeffnet, "lock") == QLatin1String("pessimistic"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), Count(geoeffnet, "projects"));
    for (const CMcpJson& project : geoeffnet.at("projects").as_array())
        CPPUNIT_ASSERT(Bool(project, "readOnly") == (Int(project, "projectId") == nProjectA));
    CMcpJson projekte = Call(u"velmorax_project_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(!Str(FindListedProject(projekte, nProjectB), "lockUserName").isEmpty());
    CPPUNIT_ASSERT(Str(FindListedProject(projekte, nProjectA), "lockUserName").isEmpty());

    geoeffnet = Call(
        u"velmorax_portfolio_sis_open",
        Obj({{"portfolioId", N(nPortfolioId)}, {"projectIds", IdArray(nProjectB, -1)}, {"discardChanges", B(true)}}),
        1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(geoeffnet, "projects"));
    Call(
        u"velmorax_portfolio_sis_open",
        Obj({{"portfolioId", N(nPortfolioId)}, {"projectIds", IdArray(g_nMissingId, -1)}, {"discardChanges", B(true)}}),
        0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    Call(u"velmorax_portfolio_sis_open", Obj({{"portfolioId", N(g_nMissingId)}, {"discardChanges", B(true)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_NOT_FOUND);
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    Call(u"velmorax_portfolio_sis_save", Obj(), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_PORTFOLIO_NOT_OPEN);

    geoeffnet =
        Call(u"velmorax_portfolio_sis_open", Obj({{"portfolioId", N(nPortfolioId)}, {"discardChanges", B(true)}}), 1);
    int nVersionAVorher = -1;
    int nVersionBVorher = -1;
    for (const CMcpJson& project : geoeffnet.at("projects").as_array()) {
        if (Int(project, "projectId") == nProjectA)
            nVersionAVorher = Int(project, "versionId");
        else
            nVersionBVorher = Int(project, "versionId");
    }
    CMcpJson gespeichert = Call(u"velmorax_portfolio_sis_save", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(nPortfolioId, Int(gespeichert, "portfolioId"));
    CPPUNIT_ASSERT_EQUAL(size_t(0), Count(gespeichert, "saved"));
    CPPUNIT_ASSERT(gespeichert.has_field("note"));

    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc != NULL);
    CTask* pTask = pDoc->m_pBase->m_pMainPack->GetTaskByUUID(strTaskA);
    CPPUNIT_ASSERT_MESSAGE("Vorgang A fehlt im Portfolio", pTask != NULL);
    pTask->m_strName = QStringLiteral("Vorgang A (Portfolio)");
    gespeichert = Call(u"velmorax_portfolio_sis_save", Obj({{"notes", J("Plan 139")}}), 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Count(gespeichert, "saved"));
    CPPUNIT_ASSERT_EQUAL(nProjectA, Int(Element(gespeichert, "saved", 0), "projectId"));
    CPPUNIT_ASSERT(Int(Element(gespeichert, "saved", 0), "versionId") != nVersionAVorher);
    projekte = Call(u"velmorax_project_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(Int(FindListedProject(projekte, nProjectA), "versionId") != nVersionAVorher);
    CPPUNIT_ASSERT_EQUAL(nVersionBVorher, Int(FindListedProject(projekte, nProjectB), "versionId"));
    pDoc = m_pMainFrame->GetActiveDocument();
    pTask = pDoc->m_pBase->m_pMainPack->GetTaskByUUID(strTaskA);
    CPPUNIT_ASSERT(pTask != NULL);
    CPPUNIT_ASSERT(pTask->GetName() == QLatin1String("Vorgang A (Portfolio)"));

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    CPPUNIT_ASSERT(Bool(Call(u"velmorax_portfolio_sis_delete", Obj({{"portfolioId", N(nPortfolioId)}}), 1), "deleted"));
    UntrackPortfolio(nPortfolioId);
    CPPUNIT_ASSERT(FindListedPortfolio(Call(u"velmorax_portfolio_sis_list", Obj(), 1), nPortfolioId).is_null());
    projekte = Call(u"velmorax_project_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(!FindListedProject(projekte, nProjectA).is_null());
    CPPUNIT_ASSERT(!FindListedProject(projekte, nProjectB).is_null());
}

void CMcpSisTestCase::testSammelprojekt()
{
    const QString strBase = ProbeName();
    QString strTask;
    const int nProjectA = CreateSisProject(strBase + QStringLiteral("_spA"), strTask);
    const int nProjectB = CreateSisProject(strBase + QStringLiteral("_spB"), strTask);
    QString strSammel = strBase;
    strSammel.replace(QLatin1String("probe_135"), QLatin1String("probe_150"));

    CMcpJson portfolio =
        Call(u"velmorax_portfolio_sis_create",
             Obj({{"name", J(strSammel)}, {"combine", B(true)}, {"projectIds", IdArray(nProjectA, nProjectB)}}), 1);
    const int nPortfolioId = Int(portfolio, "portfolioId");
    TrackPortfolio(nPortfolioId);
    CPPUNIT_ASSERT(nPortfolioId >= 1);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("isCombine nach create", true, Bool(portfolio, "isCombine"));
    CPPUNIT_ASSERT_EQUAL(2, Int(portfolio, "projectCount"));
    CPPUNIT_ASSERT(
        !FindListedPortfolio(Call(u"velmorax_portfolio_sis_list", Obj({{"combine", J("combine")}}), 1), nPortfolioId)
             .is_null());
    CPPUNIT_ASSERT(
        FindListedPortfolio(Call(u"velmorax_portfolio_sis_list", Obj({{"combine", J("portfolio")}}), 1), nPortfolioId)
            .is_null());
    CPPUNIT_ASSERT(IsInSisPortfolioList(nPortfolioId, true));

    portfolio = Call(u"velmorax_portfolio_sis_update",
                     Obj({{"portfolioId", N(nPortfolioId)}, {"name", J(strSammel + QStringLiteral("_neu"))}}), 1);
    CPPUNIT_ASSERT(Str(portfolio, "name") == strSammel + QStringLiteral("_neu"));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("isCombine nach update", true, Bool(portfolio, "isCombine"));
    CPPUNIT_ASSERT_EQUAL(2, Int(portfolio, "projectCount"));
    CPPUNIT_ASSERT(IsInSisPortfolioList(nPortfolioId, true));

    CPPUNIT_ASSERT(Bool(Call(u"velmorax_portfolio_sis_delete", Obj({{"portfolioId", N(nPortfolioId)}}), 1), "deleted"));
    UntrackPortfolio(nPortfolioId);
    CPPUNIT_ASSERT(FindListedPortfolio(Call(u"velmorax_portfolio_sis_list", Obj(), 1), nPortfolioId).is_null());
    CPPUNIT_ASSERT(!IsInSisPortfolioList(nPortfolioId, true));
    CPPUNIT_ASSERT(!IsInSisPortfolioList(nPortfolioId, false));
}

void CMcpSisTestCase::testOrdner()
{
    QString strName = ProbeName();
    strName.replace(QLatin1String("probe_135"), QLatin1String("probe_140"));

    CMcpJson liste = Call(u"velmorax_folder_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(g_nClientId, Int(liste, "clientId"));
    CPPUNIT_ASSERT(Str(liste, "permission") == QLatin1String("project_read"));
    CPPUNIT_ASSERT_MESSAGE("Der Mandant hat keinen Projektordner", Count(liste, "folders") >= 1);
    const CMcpJson wurzel = Element(liste, "folders", 0);
    const int nWurzel = Int(wurzel, "folderId");
    CPPUNIT_ASSERT(!wurzel.has_field("parentFolderId"));
    CPPUNIT_ASSERT_EQUAL(0, Int(wurzel, "depth"));

    CMcpJson ordner =
        Call(u"velmorax_folder_sis_create", Obj({{"name", J(strName)}, {"parentFolderId", N(nWurzel)}}), 1);
    const int nOrdner = Int(ordner, "folderId");
    TrackFolder(nOrdner);
    CPPUNIT_ASSERT(nOrdner >= 1);
    CPPUNIT_ASSERT(Str(ordner, "name") == strName);
    CPPUNIT_ASSERT_EQUAL(nWurzel, Int(ordner, "parentFolderId"));
    CPPUNIT_ASSERT_EQUAL(1, Int(ordner, "depth"));
    CPPUNIT_ASSERT(Str(ordner, "path") == Str(wurzel, "name") + QStringLiteral(" / ") + strName);
    CPPUNIT_ASSERT_EQUAL(0, Int(ordner, "projectCount"));
    CPPUNIT_ASSERT_EQUAL(0, Int(ordner, "folderCount"));
    CPPUNIT_ASSERT(!FindListedFolder(Call(u"velmorax_folder_sis_list", Obj(), 1), nOrdner).is_null());

    ordner = Call(u"velmorax_folder_sis_create",
                  Obj({{"name", J(strName + QStringLiteral("_sub"))}, {"parentFolderId", N(nOrdner)}}), 1);
    const int nUnter = Int(ordner, "folderId");
    TrackFolder(nUnter);
    CPPUNIT_ASSERT_EQUAL(nOrdner, Int(ordner, "parentFolderId"));
    CPPUNIT_ASSERT_EQUAL(2, Int(ordner, "depth"));
    Call(u"velmorax_folder_sis_create",
         Obj({{"name", J(strName + QStringLiteral("_sub"))}, {"parentFolderId", N(g_nMissingId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    Call(u"velmorax_folder_sis_create", Parse("{\"name\":\" \",\"parentFolderId\":1}"), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_MIN_LENGTH);
    Call(u"velmorax_folder_sis_delete", Obj({{"folderId", N(nOrdner)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_FOLDER_NOT_EMPTY);

    for (int nMal = 0; nMal < 2; ++nMal) {
        ordner = Call(u"velmorax_folder_sis_update",
                      Obj({{"folderId", N(nUnter)}, {"name", J(strName + QStringLiteral("_neu"))}}), 1);
        CPPUNIT_ASSERT(Str(ordner, "name") == strName + QStringLiteral("_neu"));
    }
    ordner = Call(u"velmorax_folder_sis_move",
                  Obj({{"folderId", N(nUnter)}, {"targetFolderId", N(nOrdner)}, {"position", J("next_sibling")}}), 1);
    CPPUNIT_ASSERT_EQUAL(nWurzel, Int(ordner, "parentFolderId"));
    CPPUNIT_ASSERT_EQUAL(1, Int(ordner, "depth"));
    ordner = Call(u"velmorax_folder_sis_move",
                  Obj({{"folderId", N(nUnter)}, {"targetFolderId", N(nOrdner)}, {"position", J("last_child")}}), 1);
    CPPUNIT_ASSERT_EQUAL(nOrdner, Int(ordner, "parentFolderId"));
    Call(u"velmorax_folder_sis_move",
         Obj({{"folderId", N(nOrdner)}, {"targetFolderId", N(nUnter)}, {"position", J("last_child")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_FOLDER_CYCLE);
    Call(u"velmorax_folder_sis_move",
         Obj({{"folderId", N(nOrdner)}, {"targetFolderId", N(nOrdner)}, {"position", J("last_child")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_FOLDER_CYCLE);

    Call(u"velmorax_project_create", Obj({{"name", J(strName + QStringLiteral("_prj"))}, {"discardChanges", B(true)}}),
         1);
    const int nProjectId = Int(Call(u"velmorax_project_sis_save_as", Obj({{"folderId", N(nUnter)}}), 1), "projectId");
    TrackProject(nProjectId);
    CPPUNIT_ASSERT_EQUAL(1, Int(FindListedFolder(Call(u"velmorax_folder_sis_list", Obj(), 1), nUnter), "projectCount"));
    Call(u"velmorax_folder_sis_delete", Obj({{"folderId", N(nUnter)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_FOLDER_NOT_EMPTY);
    Call(u"velmorax_project_sis_delete", Obj({{"projectId", N(nProjectId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_SIS_PROJECT_IS_OPEN);
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}), 1);
    CPPUNIT_ASSERT(Bool(Call(u"velmorax_project_sis_delete", Obj({{"projectId", N(nProjectId)}}), 1), "deleted"));
    UntrackProject(nProjectId);
    Call(u"velmorax_project_sis_delete", Obj({{"projectId", N(nProjectId)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
    CPPUNIT_ASSERT(FindListedProject(Call(u"velmorax_project_sis_list", Obj(), 1), nProjectId).is_null());

    CPPUNIT_ASSERT(Bool(Call(u"velmorax_folder_sis_delete", Obj({{"folderId", N(nUnter)}}), 1), "deleted"));
    UntrackFolder(nUnter);
    CPPUNIT_ASSERT(Bool(Call(u"velmorax_folder_sis_delete", Obj({{"folderId", N(nOrdner)}}), 1), "deleted"));
    UntrackFolder(nOrdner);
    liste = Call(u"velmorax_folder_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(FindListedFolder(liste, nOrdner).is_null());
    CPPUNIT_ASSERT(FindListedFolder(liste, nUnter).is_null());
    Call(u"velmorax_folder_sis_delete", Obj({{"folderId", N(nOrdner)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_UNKNOWN_ID);
}

void CMcpSisTestCase::testPortfolioWieProjekt()
{
    const QString strBase = ProbeName();
    QString strTaskA;
    QString strTaskB;
    const int nProjectA = CreateSisProject(strBase + QStringLiteral("_wpA"), strTaskA);
    const int nProjectB = CreateSisProject(strBase + QStringLiteral("_wpB"), strTaskB);

    Call(u"velmorax_project_sis_open", Obj({{"projectId", N(nProjectA)}}), 1);
    CMcpJson liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_MESSAGE("Der Mandant hat keinen DMS-Ordner", Count(liste, "folders") >= 1);
    const int nDmsFolderId = Int(Element(liste, "folders", 0), "folderId");
    const QString strSource = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    const int nDok = Int(Call(u"velmorax_document_sis_create",
                              Obj({{"path", J(strSource)},
                                   {"folderId", N(nDmsFolderId)},
                                   {"uuid", J(strTaskA)},
                                   {"description", J("Portfolio A")}}),
                              1),
                         "documentId");
    CPPUNIT_ASSERT(nDok >= 1);

    QString strPortfolio = strBase;
    strPortfolio.replace(QLatin1String("probe_135"), QLatin1String("probe_142"));
    const int nPortfolioId =
        Int(Call(u"velmorax_portfolio_sis_create",
                 Obj({{"name", J(strPortfolio)}, {"projectIds", IdArray(nProjectA, nProjectB)}}), 1),
            "portfolioId");
    TrackPortfolio(nPortfolioId);
    Call(u"velmorax_portfolio_sis_open", Obj({{"portfolioId", N(nPortfolioId)}, {"discardChanges", B(true)}}), 1);

    liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT_EQUAL(nPortfolioId, Int(liste, "portfolioId"));
    CMcpJson eintrag = FindListedDocument(liste, nDok);
    CPPUNIT_ASSERT(!eintrag.is_null());
    CPPUNIT_ASSERT_EQUAL(nProjectA, Int(eintrag, "projectId"));
    CPPUNIT_ASSERT(Str(eintrag, "uuid") == strTaskA);

    const QString strTemp = GetProgramTempFolder();
    if (!IsExist(strTemp))
        CreateFolderPath(strTemp);
    const QString strDownload = QDir(strTemp).filePath(QStringLiteral("probe_142_download.xml"));
    QFile::remove(strDownload);
    Call(u"velmorax_document_sis_get", Obj({{"documentId", N(nDok)}, {"path", J(strDownload)}}), 1);
    CPPUNIT_ASSERT(IsExist(strDownload));
    QFile::remove(strDownload);
    Call(u"velmorax_document_sis_update", Obj({{"documentId", N(nDok)}, {"description", J("Portfolio A geaendert")}}),
         1);
    liste = Call(u"velmorax_document_sis_list", Obj(), 1);
    CPPUNIT_ASSERT(Str(FindListedDocument(liste, nDok), "description") == QLatin1String("Portfolio A geaendert"));
    Call(u"velmorax_document_sis_create",
         Obj({{"path", J(strSource)}, {"folderId", N(nDmsFolderId)}, {"uuid", J(strTaskB)}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_PORTFOLIO_IS_OPEN);

    Call(u"velmorax_task_dependency_create",
         Obj({{"predecessorUuid", J(strTaskA)}, {"successorUuid", J(strTaskB)}, {"type", J("finish_start_no_delay")}}),
         0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(m_strLetzterFehler),
                           m_strLetzterFehler.contains(QLatin1String("finish_start_no_delay")));
    Call(u"velmorax_task_dependency_create",
         Obj({{"predecessorUuid", J(strTaskA)},
              {"successorUuid", J(strTaskB)},
              {"type", J("finish_start")},
              {"dependencyDistanceType", J("calendar")}}),
         0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(m_strLetzterFehler), m_strLetzterFehler.contains(QLatin1String("calendar")));
    const CMcpJson abhaengigkeit = Call(u"velmorax_task_dependency_create",
                                        Obj({{"predecessorUuid", J(strTaskA)}, {"successorUuid", J(strTaskB)}}), 1);
    CPPUNIT_ASSERT(Str(abhaengigkeit, "type") == QLatin1String("finish_start"));

    Call(u"velmorax_portfolio_sis_open", Obj({{"portfolioId", N(nPortfolioId)}, {"discardChanges", B(true)}}), 1);
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc != NULL);
    bool bGefunden = false;
    for (const CSerial* pSerial : pDoc->m_pBase->m_pMainPack->m_sortSerials) {
        const QString strStart = pSerial->m_pStart ? pSerial->m_pStart->GetUUID() : pSerial->m_strStartUuid;
        const QString strFinish = pSerial->m_pFinish ? pSerial->m_pFinish->GetUUID() : pSerial->m_strFinishUuid;
        if (strStart == strTaskA && strFinish == strTaskB)
            bGefunden = true;
    }
    CPPUNIT_ASSERT_MESSAGE("SIS-Verknuepfung nach dem Neuladen nicht gefunden", bGefunden);
    g_apiClient.DeleteLink(g_nClientId, strTaskA, strTaskB);
    Call(u"velmorax_document_sis_delete", Obj({{"documentId", N(nDok)}}), 1);
    CPPUNIT_ASSERT(FindListedDocument(Call(u"velmorax_document_sis_list", Obj(), 1), nDok).is_null());
}
