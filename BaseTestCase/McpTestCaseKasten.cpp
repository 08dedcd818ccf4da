// The MCP suite's box tests: the message box answering itself by timer in both self-answer
// modes and reporting to the observer, and the unattended mode's own one-second OK; the
// recording of a tool call's boxes (scopes, auto-answers, the document's box during a call)
// and the tool that switches it for the caller's session.
#include "BaseTestCase/McpTestCase.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "Main/MainFrm.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxObserver.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"
#include "platform/TickCount.h"

#include <iterator>

namespace
{
using McpTestJson::Str;
using McpTestJson::Q;
using McpTestJson::U;

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// Records what the message-box layer reports.
struct SKastenBeobachter : public CMessageBoxObserver {
    int nShown = 0;
    int nClosed = 0;
    QString strTitle;
    QString strMessage;
    QList<quint32> arrIds;
    QStringList arrLabels;
    int nSeconds = 0;
    int nResult = 0;
    int bByTimer = 0;
    quint32 dwShownMs = 0;

    int OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
               const QStringList& buttonCaptions, int nAutoCloseSeconds) override
    {
        ++nShown;
        strTitle = strCaption;
        strMessage = strText;
        arrIds = buttonIds;
        arrLabels = buttonCaptions;
        nSeconds = nAutoCloseSeconds;
        return 0;
    }
    void OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds) override
    {
        ++nClosed;
        nResult = nAnswer;
        bByTimer = bClosedByTimer ? 1 : 0;
        dwShownMs = nShownMilliseconds;
    }
};

// Puts the box settings of before back and uninstalls the observer, also when a check ends
// the test early.
class CKastenEinstellungen
{
public:
    CKastenEinstellungen()
        : m_bDialogs(g_bTestModeDialogs), m_nMode(g_nMessageBoxAutoCloseMode),
          m_nSeconds(g_nMessageBoxAutoCloseSeconds), m_pObserver(g_pMessageBoxObserver)
    {
    }
    ~CKastenEinstellungen()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_nMessageBoxAutoCloseMode = m_nMode;
        g_nMessageBoxAutoCloseSeconds = m_nSeconds;
        g_pMessageBoxObserver = m_pObserver;
    }

private:
    bool m_bDialogs;
    int m_nMode;
    int m_nSeconds;
    CMessageBoxObserver* m_pObserver;
};

const struct {
    quint32 nTyp;
    int nAntwort1;
    int nAntwort2;
    int nButtons;
} s_faelle[] = {
    {MB_OK, IDOK, IDOK, 1},
    {MB_YESNO, IDNO, IDYES, 2},
    {MB_YESNOCANCEL, IDCANCEL, IDYES, 3},
    {MB_OKCANCEL, IDCANCEL, IDOK, 2},
};
} // namespace

void CMcpTestCase::testZeitgeberKasten()
{
    SKastenBeobachter beobachter;
    CKastenEinstellungen einstellungen;
    g_bTestModeDialogs = false;
    g_pMessageBoxObserver = &beobachter;

    for (int nSpielart = 1; nSpielart <= 2; ++nSpielart) {
        g_nMessageBoxAutoCloseMode = nSpielart;
        g_nMessageBoxAutoCloseSeconds = 1;
        for (int n = 0; n < (int)std::size(s_faelle); ++n) {
            const int nErwartet = nSpielart == 2 ? s_faelle[n].nAntwort2 : s_faelle[n].nAntwort1;
            const quint32 dwVorher = GetTickCount();
            const int nAntwort = (int)VelmMessageBox(QStringLiteral("Plan 130: Kasten %d, Spielart %d"),
                                                     s_faelle[n].nTyp | MB_ICONQUESTION, n, nSpielart);
            const quint32 dwDauer = GetTickCount() - dwVorher;
            const std::string strMessage =
                Narrow(QStringLiteral("Typ 0x%1, Spielart %2: Antwort %3 statt %4 nach %5 ms")
                           .arg(s_faelle[n].nTyp, 0, 16)
                           .arg(nSpielart)
                           .arg(nAntwort)
                           .arg(nErwartet)
                           .arg(dwDauer));
            CPPUNIT_ASSERT_MESSAGE(strMessage, nAntwort == nErwartet);
            CPPUNIT_ASSERT_MESSAGE(strMessage, dwDauer >= 900 && dwDauer < 5000);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nShown == nSpielart * (int)std::size(s_faelle) -
                                                                        (int)std::size(s_faelle) + n + 1);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nClosed == beobachter.nShown);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nResult == nErwartet);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.bByTimer);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nSeconds == 1);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.dwShownMs >= 900 && beobachter.dwShownMs < 5000);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.arrIds.size() == s_faelle[n].nButtons);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.arrLabels.size() == s_faelle[n].nButtons);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.strMessage.indexOf(QStringLiteral("Plan 130: Kasten")) == 0);
            CPPUNIT_ASSERT_MESSAGE(strMessage, !beobachter.strTitle.isEmpty());
            for (qsizetype k = 0; k < beobachter.arrLabels.size(); ++k)
                CPPUNIT_ASSERT_MESSAGE(strMessage, !beobachter.arrLabels.at(k).isEmpty());
        }
    }

    g_nMessageBoxAutoCloseMode = 0;
    g_bTestModeDialogs = true;
    CPPUNIT_ASSERT(VelmMessageBox(QStringLiteral("Plan 130: ohne Spielart"), MB_ICONINFORMATION | MB_OK) == IDOK);
    CPPUNIT_ASSERT(beobachter.nSeconds == 0);
    CPPUNIT_ASSERT(beobachter.bByTimer);
}

// --- recording mode ---

namespace
{
// The project whose dependency moves the fixed milestone "Entwurf freigegeben" from the
// start to the end of the task "Entwurf"; the uuids of both.
struct SMeilensteinProjekt {
    QString strTaskUuid;
    QString strMeilensteinUuid;
    CMcpJson abhaengigkeit;
};

void NeuesProjekt(CMcpTestCase& test, const char* pszName, bool bZeitraum)
{
    test.Call(u"velmorax_project_create",
              CMcpJson::object({{"name", Str(pszName)}, {"discardChanges", CMcpJson::boolean(true)}}));
    if (bZeitraum)
        test.Call(u"velmorax_project_update",
                  CMcpJson::object({{"start", Str("05.10.2026 08:00")}, {"finish", Str("27.11.2026 17:00")}}));
}

SMeilensteinProjekt BaueMeilenstein(CMcpTestCase& test)
{
    SMeilensteinProjekt projekt;
    projekt.strTaskUuid =
        Q(test.Call(u"velmorax_task_create", CMcpJson::object({{"name", Str("Entwurf")},
                                                               {"start", Str("05.10.2026 08:00")},
                                                               {"durationHours", CMcpJson::number(16)}}))
              .at("uuid"));
    projekt.strMeilensteinUuid =
        Q(test.Call(u"velmorax_task_create", CMcpJson::object({{"name", Str("Entwurf freigegeben")},
                                                               {"start", Str("05.10.2026 08:00")},
                                                               {"milestone", CMcpJson::boolean(true)}}))
              .at("uuid"));
    projekt.abhaengigkeit =
        CMcpJson::object({{"predecessorUuid", CMcpJson::string(McpUtf8(projekt.strTaskUuid))},
                          {"successorUuid", CMcpJson::string(McpUtf8(projekt.strMeilensteinUuid))}});
    return projekt;
}

QString BaumText(CMcpTestCase& test)
{
    return McpJsonSerialize(test.Call(u"velmorax_project_tree_get", CMcpJson::object()));
}

QString MeilensteinStart(CMcpTestCase& test, const QString& strUuid)
{
    const CMcpJson baum = test.Call(u"velmorax_project_tree_get", CMcpJson::object());
    return Q(FindTaskElement(baum.at("elements"), U(strUuid)).at("start"));
}

// Switches recording off when the test ends, also after a failed check.
struct SAufnahmeAus {
    ~SAufnahmeAus() { CMcpTools::DialogModeSet(SMcpDialogMode()); }
};
} // namespace

void CMcpTestCase::testAufnahmemodus()
{
    SAufnahmeAus aufnahmeAus;
    NeuesProjekt(*this, "MCP Aufnahmemodus", true);
    const SMeilensteinProjekt projekt = BaueMeilenstein(*this);
    const QString& strMeilensteinUuid = projekt.strMeilensteinUuid;
    const CMcpJson fixiert = Call(u"velmorax_fixed_element_list", CMcpJson::object());
    CPPUNIT_ASSERT(IstFixiert(fixiert, U(strMeilensteinUuid)));
    const QString strBaumVorher = BaumText(*this);

    // Without recording the question is answered "no" unseen and the move rolled back.
    CMcpTools::DialogModeSet(SMcpDialogMode());
    Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit, 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_CONFLICT_ROLLED_BACK);
    const QString strFehlerOhne = m_strLetzterFehler;
    CPPUNIT_ASSERT(strFehlerOhne.contains(QStringLiteral("Entwurf freigegeben")));
    CPPUNIT_ASSERT(m_dialogsLetzte.size() == 0);
    CPPUNIT_ASSERT(strBaumVorher == BaumText(*this));

    // Recording on, scope "next": the same question really stands for a second.
    SMcpDialogMode modus;
    modus.bVisible = true;
    modus.nAutoCloseSeconds = 1;
    modus.bScopeSession = false;
    modus.bAutoAnswerEnter = false;
    CMcpTools::DialogModeSet(modus);
    const quint32 dwVorher = GetTickCount();
    Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit, 0);
    const quint32 dwDauer = GetTickCount() - dwVorher;
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_CONFLICT_ROLLED_BACK);
    CPPUNIT_ASSERT(m_strLetzterFehler == strFehlerOhne);
    CPPUNIT_ASSERT_MESSAGE("der Kasten stand keine Sekunde", dwDauer >= 900);
    CPPUNIT_ASSERT_EQUAL((size_t)1, m_dialogsLetzte.size());
    const CMcpJson kasten = m_dialogsLetzte.at(0);
    CPPUNIT_ASSERT(Q(kasten.at("answer")) == u"no");
    CPPUNIT_ASSERT(Q(kasten.at("answeredBy")) == u"timer");
    CPPUNIT_ASSERT(kasten.at("autoCloseSeconds").as_integer() == 1);
    CPPUNIT_ASSERT(kasten.at("shownMs").as_integer() >= 900);
    CPPUNIT_ASSERT(!Q(kasten.at("title")).isEmpty());
    CPPUNIT_ASSERT(Q(kasten.at("text")).contains(QStringLiteral("Entwurf freigegeben")));
    CPPUNIT_ASSERT_EQUAL((size_t)2, kasten.at("buttons").size());
    CPPUNIT_ASSERT(Q(kasten.at("buttons").at(0).at("id")) == u"yes");
    CPPUNIT_ASSERT(Q(kasten.at("buttons").at(1).at("id")) == u"no");
    CPPUNIT_ASSERT(!Q(kasten.at("buttons").at(0).at("label")).isEmpty());
    QString strAnfang = LoadResourceString(26596);
    strAnfang = strAnfang.left(strAnfang.indexOf(QStringLiteral("%s")));
    CPPUNIT_ASSERT(!strAnfang.isEmpty());
    CPPUNIT_ASSERT(Q(kasten.at("text")).indexOf(strAnfang) == 0);
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    // The tree is read after the box checks: every call replaces the recorded boxes.
    CPPUNIT_ASSERT(strBaumVorher == BaumText(*this));

    // A read-only call keeps "next"; a writing call without a box ends it.
    CMcpTools::DialogModeSet(modus);
    Call(u"velmorax_project_tree_get", CMcpJson::object());
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    Call(u"velmorax_task_update",
         CMcpJson::object({{"uuid", CMcpJson::string(McpUtf8(projekt.strTaskUuid))}, {"notes", Str("ohne Kasten")}}));
    CPPUNIT_ASSERT(m_dialogsLetzte.size() == 0);
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);

    // Scope "session" lasts until it is reset.
    modus.bScopeSession = true;
    CMcpTools::DialogModeSet(modus);
    for (int n = 0; n < 2; ++n) {
        Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit, 0);
        CPPUNIT_ASSERT(m_dialogsLetzte.size() == 1);
        CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    }
    CMcpTools::DialogModeReset(QString());
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);

    // Auto-answer "enter" accepts the move; an undo takes it back without a box.
    modus.bScopeSession = false;
    modus.bAutoAnswerEnter = true;
    CMcpTools::DialogModeSet(modus);
    Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit);
    CPPUNIT_ASSERT_EQUAL((size_t)1, m_dialogsLetzte.size());
    CPPUNIT_ASSERT(Q(m_dialogsLetzte.at(0).at("answer")) == u"yes");
    CPPUNIT_ASSERT(Q(m_dialogsLetzte.at(0).at("answeredBy")) == u"timer");
    CPPUNIT_ASSERT(MeilensteinStart(*this, strMeilensteinUuid) == u"06.10.2026 17:00");
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    Call(u"velmorax_history_undo", CMcpJson::object());
    CPPUNIT_ASSERT(m_dialogsLetzte.size() == 0);
    CPPUNIT_ASSERT(MeilensteinStart(*this, strMeilensteinUuid) == u"05.10.2026 08:00");

    // The document's box during a call: its text always joins the hints; it shows only
    // while the call's boxes are visible.
    CKalmoroDoc* pDoc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr;
    CPPUNIT_ASSERT(pDoc != NULL);
    pDoc->m_strlstMcpHinweise.RemoveAll();
    const bool bDialogs = g_bTestModeDialogs;
    const int bRunning = g_bMcpCallRunning;
    const int bVisible = g_bMcpDialogRecording;
    const int nMode = g_nMessageBoxAutoCloseMode;
    const int nSeconds = g_nMessageBoxAutoCloseSeconds;
    g_bTestModeDialogs = false;
    g_bMcpCallRunning = 1;
    g_bMcpDialogRecording = 1;
    g_nMessageBoxAutoCloseMode = 1;
    g_nMessageBoxAutoCloseSeconds = 1;
    const quint32 dwBoxVorher = GetTickCount();
    const qint64 nAntwort = pDoc->McpMessageBox(26537, MB_ICONINFORMATION);
    const quint32 dwBoxDauer = GetTickCount() - dwBoxVorher;
    g_bMcpDialogRecording = 0;
    const qint64 nAntwortStumm = pDoc->McpMessageBox(26537, MB_ICONINFORMATION);
    g_bTestModeDialogs = bDialogs;
    g_bMcpCallRunning = bRunning;
    g_bMcpDialogRecording = bVisible;
    g_nMessageBoxAutoCloseMode = nMode;
    g_nMessageBoxAutoCloseSeconds = nSeconds;
    CPPUNIT_ASSERT(nAntwort == IDOK && nAntwortStumm == IDOK);
    CPPUNIT_ASSERT(dwBoxDauer >= 900);
    CPPUNIT_ASSERT_EQUAL((qsizetype)2, pDoc->m_strlstMcpHinweise.GetCount());
    CPPUNIT_ASSERT(pDoc->m_strlstMcpHinweise.GetAt(0) == pDoc->m_strlstMcpHinweise.GetAt(1));
    pDoc->m_strlstMcpHinweise.RemoveAll();

    Call(u"velmorax_project_create", CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- the recording-mode tool ---

void CMcpTestCase::testAufnahmemodusWerkzeug()
{
    SAufnahmeAus aufnahmeAus;
    NeuesProjekt(*this, "MCP Aufnahmemodus Werkzeug", false);
    const QString strBaumVorher = BaumText(*this);
    const auto setze = [this](CMcpJson arguments, int bSuccess = 1) {
        return Call(u"velmorax_session_dialogs_set", std::move(arguments), bSuccess);
    };

    // Defaults for what the call leaves out, bound to the caller's (empty) session.
    CMcpJson zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT(zustand.at("visible").as_bool());
    CPPUNIT_ASSERT_EQUAL(10, zustand.at("autoCloseSeconds").as_integer());
    CPPUNIT_ASSERT(Q(zustand.at("scope")) == u"next");
    CPPUNIT_ASSERT(Q(zustand.at("autoAnswer")) == u"escape");
    SMcpDialogMode modus = CMcpTools::DialogModeGet();
    CPPUNIT_ASSERT(modus.bVisible && modus.nAutoCloseSeconds == 10 && !modus.bScopeSession && !modus.bAutoAnswerEnter);
    CPPUNIT_ASSERT(modus.strSessionId.isEmpty());
    CPPUNIT_ASSERT(strBaumVorher == BaumText(*this));

    zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(true)},
                                      {"autoCloseSeconds", CMcpJson::number(3)},
                                      {"scope", Str("session")},
                                      {"autoAnswer", Str("enter")}}));
    CPPUNIT_ASSERT(zustand.at("visible").as_bool());
    CPPUNIT_ASSERT_EQUAL(3, zustand.at("autoCloseSeconds").as_integer());
    CPPUNIT_ASSERT(Q(zustand.at("scope")) == u"session");
    CPPUNIT_ASSERT(Q(zustand.at("autoAnswer")) == u"enter");
    modus = CMcpTools::DialogModeGet();
    CPPUNIT_ASSERT(modus.bVisible && modus.nAutoCloseSeconds == 3 && modus.bScopeSession && modus.bAutoAnswerEnter);

    // The tool call itself records nothing.
    setze(CMcpJson::object({{"visible", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    CPPUNIT_ASSERT(m_dialogsLetzte.size() == 0);

    zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(false)}}));
    CPPUNIT_ASSERT(!zustand.at("visible").as_bool());
    CPPUNIT_ASSERT(!zustand.has_field("autoCloseSeconds"));
    CPPUNIT_ASSERT(!zustand.has_field("scope"));
    CPPUNIT_ASSERT(!zustand.has_field("autoAnswer"));
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(false)}}));
    CPPUNIT_ASSERT(!zustand.at("visible").as_bool());

    // Refused by the input schema, recording left off.
    const struct {
        const char* pszArgs;
        const char16_t* pszCode;
    } s_abgelehnt[] = {
        {"{}", nullptr},
        {R"({"visible":true,"autoCloseSeconds":0})", u"minimum"},
        {R"({"visible":true,"autoCloseSeconds":61})", u"maximum"},
        {R"({"visible":true,"scope":"immer"})", u"enum_violation"},
        {R"({"visible":true,"autoAnswer":"yes"})", u"enum_violation"},
        {R"({"visible":"ja"})", u"invalid_type"},
    };
    for (const auto& fall : s_abgelehnt) {
        CMcpJson arguments;
        CPPUNIT_ASSERT(McpJsonParse(fall.pszArgs, arguments));
        setze(arguments, 0);
        if (fall.pszCode)
            CPPUNIT_ASSERT_MESSAGE(fall.pszArgs, m_strLetzterFehlerCode == QStringView(fall.pszCode));
    }
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);

    // Usable while the server is read-only.
    const int bNurLesen = g_settings.Mcp.bReadOnly;
    g_settings.Mcp.bReadOnly = 1;
    Call(u"velmorax_session_dialogs_set", CMcpJson::object({{"visible", CMcpJson::boolean(true)}}));
    Call(u"velmorax_session_dialogs_set", CMcpJson::object({{"visible", CMcpJson::boolean(false)}}));
    g_settings.Mcp.bReadOnly = bNurLesen;

    const SMeilensteinProjekt projekt = BaueMeilenstein(*this);

    // Another session's recording neither records this caller's boxes nor ends by its calls.
    SMcpDialogMode andere;
    andere.bVisible = true;
    andere.nAutoCloseSeconds = 1;
    andere.strSessionId = QStringLiteral("0123456789abcdef0123456789abcdef");
    CMcpTools::DialogModeSet(andere);
    Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit, 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_CONFLICT_ROLLED_BACK);
    CPPUNIT_ASSERT(m_dialogsLetzte.size() == 0);
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(false)}}));
    CPPUNIT_ASSERT(!zustand.at("visible").as_bool());
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    CMcpTools::DialogModeReset(andere.strSessionId);
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);

    // Recording switched on by the tool records the next box.
    setze(CMcpJson::object({{"visible", CMcpJson::boolean(true)}, {"autoCloseSeconds", CMcpJson::number(1)}}));
    Call(u"velmorax_task_dependency_create", projekt.abhaengigkeit, 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == MCP_ERR_CONFLICT_ROLLED_BACK);
    CPPUNIT_ASSERT_EQUAL((size_t)1, m_dialogsLetzte.size());
    CPPUNIT_ASSERT(Q(m_dialogsLetzte.at(0).at("answer")) == u"no");
    CPPUNIT_ASSERT(m_dialogsLetzte.at(0).at("autoCloseSeconds").as_integer() == 1);
    zustand = setze(CMcpJson::object({{"visible", CMcpJson::boolean(false)}}));
    CPPUNIT_ASSERT(!zustand.at("visible").as_bool());

    Call(u"velmorax_project_create", CMcpJson::object({{"discardChanges", CMcpJson::boolean(true)}}));
}
