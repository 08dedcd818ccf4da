// The server tests of the MCP suite without a reachable server: each server tool refuses at
// once with the code naming what is missing (address, login, client) or what stands in the
// way (changes, a portfolio, a unit of work, the arguments), records no dialog and never
// shows the stored password.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/MainFrm.h"
#include "foundation/LockFiles.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/StdioFileEx.h"
#include "server/SisSession.h"

#include <cppunit/TestAssert.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace
{
using McpTestJson::J;
using McpTestJson::Obj;

constexpr qint64 nSchrankeMs = 900;

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

std::string Code(const CMcpErrorCode& code)
{
    return Narrow(QString::fromUtf16(code.Text()));
}

CMcpJson Parse(const char* pszJson)
{
    CMcpJson value;
    CPPUNIT_ASSERT_MESSAGE(pszJson, McpJsonParse(pszJson, value));
    return value;
}

// The stored connection settings, kept and put back whatever way the test ends.
struct SVerbindung
{
    QString strUrl = g_strWebUrl;
    QString strUser = g_strUserName;
    QString strPassword = g_strPassword;
    QString strToken = g_strJwtToken;
    int nClient = g_nClientId;
    ~SVerbindung()
    {
        g_strWebUrl = strUrl;
        g_strUserName = strUser;
        g_strPassword = strPassword;
        g_strJwtToken = strToken;
        g_nClientId = nClient;
    }
};

// The open document's server identity, borrowed for one call.
struct SServerIdentitaet
{
    CKalmoroDoc* pDoc;
    int typeSource;
    int nClient;
    int nProject;
    int nChosenClient = g_nClientId;
    explicit SServerIdentitaet(CKalmoroDoc* p)
        : pDoc(p), typeSource(p->m_pBase->m_typeSource), nClient(p->m_nClientId), nProject(p->m_nProjectId)
    {
    }
    ~SServerIdentitaet()
    {
        pDoc->m_pBase->m_typeSource = typeSource;
        pDoc->m_nClientId = nClient;
        pDoc->m_nProjectId = nProject;
        g_nClientId = nChosenClient;
    }
};

void SetzeGeaendert(CKalmoroDoc* pDoc)
{
    // The test mode keeps documents unmodified; the flag is set past it.
    const bool bTestMode = g_bTestMode;
    g_bTestMode = false;
    pDoc->SetModifiedFlag(true);
    g_bTestMode = bTestMode;
}
} // namespace

void CMcpTestCase::testSisOhneNetz()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    struct SFall
    {
        const char16_t* pszUrl;
        const char16_t* pszUser;
        const char16_t* pszPassword;
        int nClient;
        const char16_t* pszCode;
    };
    // An https address under the reserved top-level domain that never resolves.
    static const char16_t szUnerreichbar[] = u"https://sis.velmorax.invalid";
    static const SFall s_faelle[] = {
        {u"", u"", u"", -1, u"sis_not_configured"},
        {u"", u"admin", u"kuchen-804", 3, u"sis_not_configured"},
        {szUnerreichbar, u"", u"", 3, u"sis_login_required"},
        {szUnerreichbar, u"admin", u"", 3, u"sis_login_required"},
        {szUnerreichbar, u"admin", u"kuchen-804", -1, u"sis_not_configured"},
    };
    struct SWerkzeug
    {
        const char16_t* pszTool;
        const char* pszArgs;
        bool bMandant;
    };
    static const SWerkzeug s_werkzeuge[] = {
        {u"velmorax_project_sis_list", "{}", true},
        {u"velmorax_resource_pool_sis_list", "{}", false},
        {u"velmorax_project_sis_open", "{\"projectId\":1}", true},
        {u"velmorax_project_sis_save_as", "{\"folderId\":1}", true},
        {u"velmorax_resource_pool_sis_select", "{\"clientId\":1}", false},
        {u"velmorax_portfolio_sis_list", "{}", true},
        {u"velmorax_portfolio_sis_create", "{\"name\":\"x\"}", true},
        {u"velmorax_portfolio_sis_update", "{\"portfolioId\":1,\"name\":\"x\"}", true},
        {u"velmorax_portfolio_sis_delete", "{\"portfolioId\":1}", true},
        {u"velmorax_portfolio_sis_open", "{\"portfolioId\":1,\"discardChanges\":true}", true},
        {u"velmorax_folder_sis_list", "{}", true},
        {u"velmorax_folder_sis_create", "{\"name\":\"x\",\"parentFolderId\":1}", true},
        {u"velmorax_folder_sis_update", "{\"folderId\":1,\"name\":\"x\"}", true},
        {u"velmorax_folder_sis_move", "{\"folderId\":1,\"targetFolderId\":2}", true},
        {u"velmorax_folder_sis_delete", "{\"folderId\":1}", true},
        {u"velmorax_project_sis_delete", "{\"projectId\":1}", true},
    };

    // The case loop needs a new project without changes for the open and pool rows.
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    {
        SVerbindung verbindung;
        int nAufrufe = 0;
        for (int nFall = 0; nFall < int(std::size(s_faelle)); ++nFall) {
            const SFall& fall = s_faelle[nFall];
            g_strWebUrl = QString::fromUtf16(fall.pszUrl);
            g_strUserName = QString::fromUtf16(fall.pszUser);
            g_strPassword = QString::fromUtf16(fall.pszPassword);
            g_nClientId = fall.nClient;
            for (const SWerkzeug& werkzeug : s_werkzeuge) {
                // Without a chosen client but with an address, the pool tools would go on to a
                // login; they need no client.
                if (!werkzeug.bMandant && fall.nClient == -1 && !g_strWebUrl.isEmpty())
                    continue;
                g_strJwtToken.clear();
                QElapsedTimer uhr;
                uhr.start();
                Call(werkzeug.pszTool, Parse(werkzeug.pszArgs), 0);
                const qint64 nMs = uhr.elapsed();
                const QString strErwartet = QString::fromUtf16(fall.pszCode);
                const std::string strMeldung = Narrow(QString::asprintf("%s Fall %d: Code '%s', %lld ms",
                    qPrintable(QString::fromUtf16(werkzeug.pszTool)), nFall, qPrintable(m_strLetzterFehlerCode), nMs));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, Narrow(strErwartet), Narrow(m_strLetzterFehlerCode));
                CPPUNIT_ASSERT_MESSAGE(strMeldung, nMs < nSchrankeMs);
                CPPUNIT_ASSERT_MESSAGE(strMeldung, m_dialogsLetzte.is_null() || m_dialogsLetzte.size() == 0);
                CPPUNIT_ASSERT_MESSAGE(strMeldung + ": Passwort im Fehlertext", !m_strLetzterFehler.contains(QStringLiteral("kuchen-804")));
                ++nAufrufe;
            }
        }
        CPPUNIT_ASSERT_EQUAL(78, nAufrufe);
    }

    SVerbindung verbindung;

    // Changes of the document are refused before the connection is looked at.
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc);
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang")}, {"durationHours", CMcpJson::number(8)}}));
    SetzeGeaendert(pDoc);
    CPPUNIT_ASSERT(pDoc->IsModified());
    g_strWebUrl.clear();
    Call(u"velmorax_project_sis_open", Obj({{"projectId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_REJECTED), Narrow(m_strLetzterFehlerCode));
    g_strWebUrl = verbindung.strUrl;
    Call(u"velmorax_project_sis_open", Obj({{"projectId", CMcpJson::number(0)}, {"discardChanges", bTrue}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MINIMUM), Narrow(m_strLetzterFehlerCode));

    // A project not from the server.
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    g_strWebUrl.clear();
    Call(u"velmorax_project_sis_save", Obj(), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_SIS_PROJECT_NOT_OPEN), Narrow(m_strLetzterFehlerCode));
    g_strWebUrl = verbindung.strUrl;
    Call(u"velmorax_project_sis_save_as", Obj(), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MISSING_REQUIRED), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_project_sis_save_as", Obj({{"folderId", CMcpJson::number(0)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MINIMUM), Narrow(m_strLetzterFehlerCode));

    // An open portfolio.
    const QString strTemp = GetSelfTestTempFolder() + QLatin1Char('/');
    const QString strKpj = strTemp + QStringLiteral("McpSis135.kpj");
    const QString strKpp = strTemp + QStringLiteral("McpSis135.kpp");
    for (const QString& strPath : {strKpj, GetLockFilePath(strKpj), strKpp})
        QFile::remove(strPath);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strKpj)}, {"overwrite", bTrue}}));
    {
        CStdioFileEx file(strKpp, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteText(strKpj + QLatin1Char('\n'), 65001);
        file.Close();
    }
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp)}, {"discardChanges", bTrue}}));
    g_strWebUrl.clear();
    Call(u"velmorax_project_sis_save", Obj(), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_PORTFOLIO_IS_OPEN), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_project_sis_save_as", Obj({{"folderId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_PORTFOLIO_IS_OPEN), Narrow(m_strLetzterFehlerCode));
    g_strWebUrl = verbindung.strUrl;
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    for (const QString& strPath : {strKpj, GetLockFilePath(strKpj), strKpp})
        QFile::remove(strPath);

    // The pool choice: changes and an open unit of work come first.
    pDoc = m_pMainFrame->GetActiveDocument();
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang")}, {"durationHours", CMcpJson::number(8)}}));
    SetzeGeaendert(pDoc);
    g_strWebUrl.clear();
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_REJECTED), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_REJECTED), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_resource_pool_edit_close", Obj());
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_SIS_NOT_CONFIGURED), Narrow(m_strLetzterFehlerCode));
    g_strWebUrl = verbindung.strUrl;
    Call(u"velmorax_resource_pool_sis_select", Obj({{"clientId", CMcpJson::number(0)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MINIMUM), Narrow(m_strLetzterFehlerCode));

    // No server tool is held back from the tool list.
    int nReserviert = -1;
    McpReservedToolNames(nReserviert);
    CPPUNIT_ASSERT_EQUAL(0, nReserviert);
    for (const char* pszTool :
        {"velmorax_portfolio_sis_list", "velmorax_portfolio_sis_open", "velmorax_portfolio_sis_save",
            "velmorax_project_sis_list", "velmorax_resource_pool_sis_list", "velmorax_project_sis_open",
            "velmorax_project_sis_save", "velmorax_project_sis_save_as", "velmorax_resource_pool_sis_select"})
        CPPUNIT_ASSERT_MESSAGE(pszTool, CMcpTools::FindTool(QString::fromLatin1(pszTool)) != nullptr);
}

void CMcpTestCase::testDokumenteOhneNetz()
{
    static const struct
    {
        const char16_t* pszTool;
        const char* pszArgs;
    } s_dokumente[] = {
        {u"velmorax_document_sis_list", "{}"},
        {u"velmorax_document_sis_get", "{\"documentId\":1,\"path\":\"C:\\\\tmp\\\\x.pdf\"}"},
        {u"velmorax_document_sis_create", "{\"path\":\"C:\\\\tmp\\\\x.pdf\",\"folderId\":1}"},
        {u"velmorax_document_sis_update", "{\"documentId\":1,\"description\":\"x\"}"},
        {u"velmorax_document_sis_delete", "{\"documentId\":1}"},
    };
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    for (const auto& row : s_dokumente) {
        QElapsedTimer uhr;
        uhr.start();
        Call(row.pszTool, Parse(row.pszArgs), 0);
        const qint64 nMs = uhr.elapsed();
        const std::string strMeldung = Narrow(QString::asprintf("%s: Code '%s', %lld ms",
            qPrintable(QString::fromUtf16(row.pszTool)), qPrintable(m_strLetzterFehlerCode), nMs));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, Code(MCP_ERR_SIS_PROJECT_NOT_OPEN), Narrow(m_strLetzterFehlerCode));
        CPPUNIT_ASSERT_MESSAGE(strMeldung, nMs < nSchrankeMs);
        CPPUNIT_ASSERT_MESSAGE(strMeldung, m_dialogsLetzte.is_null() || m_dialogsLetzte.size() == 0);
    }
    Call(u"velmorax_document_sis_update", Obj({{"documentId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MISSING_REQUIRED), Narrow(m_strLetzterFehlerCode));
}

void CMcpTestCase::testPortfolioOhneNetz()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    QElapsedTimer uhr;
    uhr.start();
    Call(u"velmorax_portfolio_sis_save", Obj(), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_SIS_PORTFOLIO_NOT_OPEN), Narrow(m_strLetzterFehlerCode));
    CPPUNIT_ASSERT(uhr.elapsed() < nSchrankeMs);
    CPPUNIT_ASSERT(m_dialogsLetzte.is_null() || m_dialogsLetzte.size() == 0);
    Call(u"velmorax_portfolio_sis_update", Obj({{"portfolioId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MISSING_REQUIRED), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_portfolio_sis_create", Obj({{"name", J("  ")}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MIN_LENGTH), Narrow(m_strLetzterFehlerCode));

    const QString strPortfolio = GetSelfTestDataPath(QStringLiteral("TC/Work/McpPortfolio.kpp"));
    if (!QFileInfo::exists(strPortfolio))
        return;
    QByteArray bytesVorher;
    CPPUNIT_ASSERT(ReadFileBytes(strPortfolio, &bytesVorher));
    // The sample portfolio's lines are relative to the reference pool's folder, where the
    // portfolio file lies too.
    LoadTestReferencePool();
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strPortfolio)}, {"discardChanges", bTrue}}));
    Call(u"velmorax_portfolio_sis_save", Obj(), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_SIS_PORTFOLIO_NOT_OPEN), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    QByteArray bytesNachher;
    CPPUNIT_ASSERT(ReadFileBytes(strPortfolio, &bytesNachher));
    CPPUNIT_ASSERT_MESSAGE("die Portfoliodatei des Testbestands bleibt unveraendert", bytesVorher == bytesNachher);
}

void CMcpTestCase::testOrdnerOhneNetz()
{
    Call(u"velmorax_folder_sis_create", Obj({{"name", J("  ")}, {"parentFolderId", CMcpJson::number(1)}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MIN_LENGTH), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_folder_sis_update", Obj({{"folderId", CMcpJson::number(1)}, {"name", J("")}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_MIN_LENGTH), Narrow(m_strLetzterFehlerCode));
    Call(u"velmorax_folder_sis_move",
        Obj({{"folderId", CMcpJson::number(1)}, {"targetFolderId", CMcpJson::number(1)}, {"position", J("sideways")}}), 0);
    CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_ENUM_VIOLATION), Narrow(m_strLetzterFehlerCode));

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc);
    {
        SServerIdentitaet identitaet(pDoc);
        pDoc->m_pBase->m_typeSource = CBase::nTypeSourceFileDB;
        pDoc->m_nClientId = 4711;
        pDoc->m_nProjectId = 815;
        g_nClientId = 4711;
        QElapsedTimer uhr;
        uhr.start();
        Call(u"velmorax_project_sis_delete", Obj({{"projectId", CMcpJson::number(815)}}), 0);
        CPPUNIT_ASSERT_EQUAL(Code(MCP_ERR_SIS_PROJECT_IS_OPEN), Narrow(m_strLetzterFehlerCode));
        CPPUNIT_ASSERT(uhr.elapsed() < nSchrankeMs);
        CPPUNIT_ASSERT(m_dialogsLetzte.is_null() || m_dialogsLetzte.size() == 0);
    }
}
