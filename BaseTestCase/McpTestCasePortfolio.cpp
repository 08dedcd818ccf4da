// The portfolio tests of the MCP suite (file portfolios through the file tools) and the
// element look-ups in tree answers that the project tests share.
#include "BaseMcp/McpError.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/McpCallState.h"
#include "platform/ui/WindowMessage.h"
#include "foundation/LockFiles.h"
#include "foundation/StdioFileEx.h"

#include <cppunit/TestAssert.h>

#include <QFile>
#include <QString>

namespace
{
using McpTestJson::J;
using McpTestJson::Obj;
using McpTestJson::Q;
using McpTestJson::U;

} // namespace

// --- the element look-ups ---

const CMcpJson* FindeElement(const CMcpJson& elements, const std::u16string& strUuid, std::u16string* pstrParent,
                             const std::u16string& strOwner)
{
    if (!elements.is_array())
        return nullptr;
    for (const CMcpJson& entry : elements.as_array()) {
        if (U(entry.at("uuid")) == strUuid) {
            if (pstrParent)
                *pstrParent = strOwner;
            return &entry;
        }
        if (entry.has_field("elements")) {
            if (const CMcpJson* pTreffer = FindeElement(entry.at("elements"), strUuid, pstrParent, U(entry.at("uuid"))))
                return pTreffer;
        }
    }
    return nullptr;
}

int ZaehleVorgaenge(const CMcpJson& elements)
{
    int nAnzahl = 0;
    if (!elements.is_array())
        return 0;
    for (const CMcpJson& entry : elements.as_array()) {
        if (entry.at("type").as_string() == "task")
            ++nAnzahl;
        if (entry.has_field("elements"))
            nAnzahl += ZaehleVorgaenge(entry.at("elements"));
    }
    return nAnzahl;
}

CMcpJson FindShapeElement(const CMcpJson& elements, const std::u16string& strUuid)
{
    if (!elements.is_array())
        return CMcpJson::null();
    for (const CMcpJson& entry : elements.as_array()) {
        if (U(entry.at("uuid")) == strUuid)
            return entry;
        if (entry.has_field("elements")) {
            CMcpJson treffer = FindShapeElement(entry.at("elements"), strUuid);
            if (!treffer.is_null())
                return treffer;
        }
    }
    return CMcpJson::null();
}

STeamCandidates CMcpTestCase::QueryTeamCandidates(const std::u16string& strTaskUuid, int nTeamFilter)
{
    std::vector<std::pair<std::string, CMcpJson>> members = {
        {"type", J("employee")},
        {"taskUuids", CMcpJson::array({McpJsonString(QString::fromStdU16String(strTaskUuid))})},
    };
    if (nTeamFilter >= 0)
        members.emplace_back("teamFilter", CMcpJson::boolean(nTeamFilter > 0));
    const CMcpJson answer = Call(u"velmorax_task_resource_candidate_list", Obj(std::move(members)));
    const CMcpJson& task = answer.at("tasks").at(0);
    STeamCandidates result;
    result.bTeamFilter = task.at("teamFilter").as_bool();
    result.nCount = int(task.at("candidates").size());
    result.nTeamId = GemeinsamesTeam(task.at("candidates"));
    return result;
}

int GemeinsamesTeam(const CMcpJson& candidates)
{
    int nTeamId = 0;
    for (const CMcpJson& candidate : candidates.as_array()) {
        const int nWert = candidate.has_field("teamId") ? candidate.at("teamId").as_integer() : 0;
        if (nTeamId == 0)
            nTeamId = nWert;
        else if (nWert != nTeamId)
            nTeamId = -1;
    }
    return nTeamId;
}

// --- the portfolio file ---

void CMcpTestCase::testPortfolio()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    // Every file lies in the temporary folder; on this system the folder is joined to the
    // name with a slash, and the portfolio's lines are absolute POSIX paths.
    const QString strTemp = GetSelfTestTempFolder() + QLatin1Char('/');
    const QString strA = strTemp + QStringLiteral("McpPortfolioA.kpj");
    const QString strB = strTemp + QStringLiteral("McpPortfolioB.kpj");
    const QString strFehlt = strTemp + QStringLiteral("McpPortfolioFehlt.kpj");
    const QString strKpp = strTemp + QStringLiteral("McpPortfolio.kpp");
    const QString strKopie = strTemp + QStringLiteral("McpPortfolioKopie.kpp");
    for (const QString& strPath : {strA, GetLockFilePath(strA), strB, GetLockFilePath(strB), strFehlt, strKpp, strKopie})
        QFile::remove(strPath);

    std::u16string wstrUuid[2];
    const char* const pszNamen[2] = {"Portfolio Projekt A", "Portfolio Projekt B"};
    const QString strDateien[2] = {strA, strB};
    for (int i = 0; i < 2; ++i) {
        wstrUuid[i] = U(Call(u"velmorax_project_create", Obj({{"name", J(pszNamen[i])}, {"discardChanges", bTrue}})).at("uuid"));
        Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
        Call(u"velmorax_task_create",
             Obj({{"name", J("Vorgang")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}}));
        Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDateien[i])}, {"overwrite", bTrue}}));
    }
    CPPUNIT_ASSERT(!wstrUuid[0].empty());
    CPPUNIT_ASSERT(wstrUuid[0] != wstrUuid[1]);

    {
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(strKpp, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        file.WriteText(strA + QLatin1Char('\n'), 65001);
        file.WriteText(strFehlt + QLatin1Char('\n'), 65001);
        file.WriteText(strB + QLatin1Char('\n'), 65001);
        file.Close();
    }
    CPPUNIT_ASSERT(QFile::copy(strKpp, strKopie));

    // Refused opens leave the unchanged project open.
    Call(u"velmorax_project_create", Obj({{"name", J("Zwischenprojekt")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp + QStringLiteral(".txt"))}}), 0);
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp + QStringLiteral(".fehlt.kpp"))}}), 0);
    Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strKpp)}}), 0);
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strA)}}), 0);

    CMcpJson answer = Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp)}}));
    CPPUNIT_ASSERT(answer.at("portfolio").as_bool());
    CPPUNIT_ASSERT(Q(answer.at("path")) == strKpp);
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("projects").size());
    CPPUNIT_ASSERT(Q(answer.at("projects").at(0).at("path")) == strA);
    CPPUNIT_ASSERT(Q(answer.at("projects").at(1).at("path")) == strB);
    CPPUNIT_ASSERT(!answer.at("projects").at(0).at("readOnly").as_bool());
    CPPUNIT_ASSERT(!answer.at("projects").at(1).at("readOnly").as_bool());
    CPPUNIT_ASSERT(U(answer.at("projects").at(0).at("uuid")) != U(answer.at("projects").at(1).at("uuid")));
    CPPUNIT_ASSERT(U(answer.at("projects").at(0).at("uuid")) == wstrUuid[0]);
    CPPUNIT_ASSERT(U(answer.at("projects").at(1).at("uuid")) == wstrUuid[1]);
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("skipped").size());
    CPPUNIT_ASSERT(Q(answer.at("skipped").at(0)) == strFehlt);

    answer = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(answer.at("portfolio").as_bool());
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("elements").size());

    Call(u"velmorax_task_create", Obj({{"name", J("Neuer Vorgang")}, {"durationHours", CMcpJson::number(8)}}), 0);
    Call(u"velmorax_project_sort", Obj({{"criterion", J("name")}}));
    Call(u"velmorax_project_dates_from_tasks", Obj(), 0);
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strA)}, {"overwrite", bTrue}}), 0);
    Call(u"velmorax_project_file_save", Obj(), 0);
    answer = Call(u"velmorax_portfolio_project_files_save", Obj());
    CPPUNIT_ASSERT(answer.at("portfolio").as_bool());
    CPPUNIT_ASSERT(Q(answer.at("path")) == strKpp);
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("saved").size());
    CPPUNIT_ASSERT(IsSameFileContent(strKpp, strKopie));

    answer = Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp)}, {"discardChanges", bTrue}}));
    CPPUNIT_ASSERT(answer.at("portfolio").as_bool());
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("projects").size());
    const CMcpJson einzeln = Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strA)}, {"discardChanges", bTrue}}));
    CPPUNIT_ASSERT(!einzeln.at("portfolio").as_bool());
    Call(u"velmorax_portfolio_project_files_save", Obj(), 0);
    CPPUNIT_ASSERT(einzeln.at("name").as_string() == "Portfolio Projekt A");
    CPPUNIT_ASSERT(U(einzeln.at("uuid")) == wstrUuid[0]);
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang nach Portfolio")}, {"durationHours", CMcpJson::number(8)}}));
    Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strKpp)}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_create", Obj({{"name", J("Nach dem Portfolio")}, {"discardChanges", bTrue}}));
    CPPUNIT_ASSERT(!Call(u"velmorax_project_tree_get", Obj()).at("portfolio").as_bool());
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang im neuen Projekt")}, {"durationHours", CMcpJson::number(8)}}));

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    for (const QString& strPath : {strA, GetLockFilePath(strA), strB, GetLockFilePath(strB), strKpp, strKopie})
        QFile::remove(strPath);
}

// --- link preconditions ---

namespace
{

std::string VorgangAnlegen(CMcpTestCase& test, const char* pszName)
{
    return test.Call(u"velmorax_task_create", Obj({{"name", J(pszName)}, {"durationHours", CMcpJson::number(8)}}))
        .at("uuid")
        .as_string();
}

CMcpJson Verknuepfen(CMcpTestCase& test, const std::string& strVor, const std::string& strNach, const char* pszTyp, int bSuccess)
{
    std::vector<std::pair<std::string, CMcpJson>> members = {{"predecessorUuid", J(strVor.c_str())},
                                                               {"successorUuid", J(strNach.c_str())}};
    if (pszTyp)
        members.emplace_back("type", J(pszTyp));
    CMcpJson answer = test.Call(u"velmorax_task_dependency_create", Obj(std::move(members)), bSuccess);
    if (!bSuccess)
        CPPUNIT_ASSERT_EQUAL(std::string("rejected"), test.m_strLetzterFehlerCode.toStdString());
    return answer;
}

int Anzahl(CMcpTestCase& test)
{
    return int(test.Call(u"velmorax_project_tree_get", Obj()).at("dependencies").size());
}

} // namespace

void CMcpTestCase::testVerknuepfungVorbedingungen()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Verknuepfungen")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const std::string strA = VorgangAnlegen(*this, "Vorgang A");
    const std::string strB = VorgangAnlegen(*this, "Vorgang B");
    const std::string strC = VorgangAnlegen(*this, "Vorgang C");

    Verknuepfen(*this, strA, strB, nullptr, 1);
    CPPUNIT_ASSERT_EQUAL(1, Anzahl(*this));
    Verknuepfen(*this, strB, strA, nullptr, 0);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("Der abgelehnte Ringschluss hat etwas hinterlassen", 1, Anzahl(*this));
    Verknuepfen(*this, strA, strB, "start_start", 0);
    CPPUNIT_ASSERT_EQUAL(1, Anzahl(*this));
    Verknuepfen(*this, strA, strB, nullptr, 0);
    CPPUNIT_ASSERT_EQUAL(1, Anzahl(*this));

    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strC.c_str())}, {"progressPercent", CMcpJson::number(50)}}));
    Verknuepfen(*this, strB, strC, nullptr, 0);
    CPPUNIT_ASSERT_EQUAL(1, Anzahl(*this));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strC.c_str())}, {"progressPercent", CMcpJson::number(0)}}));
    Verknuepfen(*this, strB, strC, nullptr, 1);
    CPPUNIT_ASSERT_EQUAL(2, Anzahl(*this));
    Verknuepfen(*this, strC, strA, nullptr, 0);
    CPPUNIT_ASSERT_EQUAL(2, Anzahl(*this));

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- the analysis option list narrowed to one view ---

void CMcpTestCase::testOptionslisteAnsicht()
{
    static const char* const s_pszAnsichten[] = {"role", "employee", "material", "time_variance", "gantt"};
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Optionsliste Ansicht")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const CMcpJson alle = Call(u"velmorax_analysis_option_list", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(14), alle.at("views").size());

    for (const char* pszAnsicht : s_pszAnsichten) {
        const std::string strMeldung(pszAnsicht);
        const CMcpJson eine = Call(u"velmorax_analysis_option_list", Obj({{"view", J(pszAnsicht)}}));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, size_t(1), eine.at("views").size());
        CPPUNIT_ASSERT_MESSAGE(strMeldung, eine.at("views").at(0).at("name").as_string() == strMeldung);
        const std::string strEine = McpJsonWrite(eine.at("views").at(0));
        bool bGefunden = false;
        for (const CMcpJson& entry : alle.at("views").as_array()) {
            if (entry.at("name").as_string() == strMeldung && McpJsonWrite(entry) == strEine) {
                bGefunden = true;
                break;
            }
        }
        CPPUNIT_ASSERT_MESSAGE(strMeldung, bGefunden);
        for (const char* pszKey : {"secondaryCharts", "costCurves", "currentState"})
            CPPUNIT_ASSERT_MESSAGE(strMeldung, McpJsonWrite(eine.at(pszKey)) == McpJsonWrite(alle.at(pszKey)));
    }

    const CMcpJson rolle = Call(u"velmorax_analysis_option_list", Obj({{"view", J("role")}}));
    const qsizetype nRolle = McpJsonSerialize(rolle).size();
    const qsizetype nAlle = McpJsonSerialize(alle).size();
    CPPUNIT_ASSERT_MESSAGE(QStringLiteral("role %1 Zeichen, alle %2 Zeichen").arg(nRolle).arg(nAlle).toStdString(),
                           nRolle < 10000 && nAlle > 50000);

    Call(u"velmorax_analysis_option_list", Obj({{"view", J("gibt_es_nicht")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QString(MCP_ERR_ENUM_VIOLATION));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

// --- the project tree level by level ---

namespace
{

std::u16string ErzeugeTeilprojekt(CMcpTestCase& test, const char* pszName, const std::u16string& strParent)
{
    std::vector<std::pair<std::string, CMcpJson>> members = {{"name", J(pszName)}};
    if (!strParent.empty())
        members.emplace_back("parentUuid", McpJsonString(QString::fromStdU16String(strParent)));
    return U(test.Call(u"velmorax_subproject_create", Obj(std::move(members))).at("uuid"));
}

std::u16string ErzeugeVorgang(CMcpTestCase& test, const char* pszName, const std::u16string& strParent)
{
    return U(test.Call(u"velmorax_task_create", Obj({{"name", J(pszName)},
                                                      {"parentUuid", McpJsonString(QString::fromStdU16String(strParent))},
                                                      {"start", J("08.01.2035 08:00")},
                                                      {"durationHours", CMcpJson::number(16)}}))
                 .at("uuid"));
}

void Verknuepfe(CMcpTestCase& test, const std::u16string& strVor, const std::u16string& strNach)
{
    test.Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", McpJsonString(QString::fromStdU16String(strVor))},
                                                       {"successorUuid", McpJsonString(QString::fromStdU16String(strNach))}}));
}

CMcpJson BaueWurzelArgumente(const std::vector<std::u16string>& uuids)
{
    std::vector<CMcpJson> values;
    for (const std::u16string& strUuid : uuids)
        values.push_back(McpJsonString(QString::fromStdU16String(strUuid)));
    return Obj({{"rootUuids", CMcpJson::array(std::move(values))}});
}

} // namespace

void CMcpTestCase::testBaumStufenweise()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Stufenweise")}, {"discardChanges", CMcpJson::boolean(true)}}));
    const std::u16string strPhase1 = ErzeugeTeilprojekt(*this, "Phase 1", {});
    const std::u16string strLos1 = ErzeugeTeilprojekt(*this, "Los 1", strPhase1);
    const std::u16string strPhase2 = ErzeugeTeilprojekt(*this, "Phase 2", {});
    const std::u16string strFundament = ErzeugeVorgang(*this, "Fundament", strLos1);
    const std::u16string strAbnahme = ErzeugeVorgang(*this, "Abnahme Phase 1", strPhase1);
    const std::u16string strMontage = ErzeugeVorgang(*this, "Montage", strPhase2);
    Verknuepfe(*this, strFundament, strAbnahme);
    Verknuepfe(*this, strFundament, strMontage);

    const CMcpJson ganz = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(2), ganz.at("dependencies").size());

    const CMcpJson eins = Call(u"velmorax_project_tree_get", Obj({{"depth", CMcpJson::number(1)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(2), eins.at("elements").size());
    const CMcpJson* pPhase1 = FindeElement(eins.at("elements"), strPhase1);
    const CMcpJson* pPhase2 = FindeElement(eins.at("elements"), strPhase2);
    CPPUNIT_ASSERT(pPhase1 && pPhase2);
    CPPUNIT_ASSERT(!pPhase1->has_field("elements"));
    CPPUNIT_ASSERT_EQUAL(3, pPhase1->at("descendantCount").as_integer());
    CPPUNIT_ASSERT_EQUAL(1, pPhase2->at("descendantCount").as_integer());
    CPPUNIT_ASSERT(!FindeElement(eins.at("elements"), strFundament));
    CPPUNIT_ASSERT_EQUAL(size_t(0), eins.at("dependencies").size());
    CPPUNIT_ASSERT(eins.at("uuid").as_string() == ganz.at("uuid").as_string());
    CPPUNIT_ASSERT(!eins.has_field("descendantCount"));

    const CMcpJson zwei = Call(u"velmorax_project_tree_get", Obj({{"depth", CMcpJson::number(2)}}));
    const CMcpJson* pLos1 = FindeElement(zwei.at("elements"), strLos1);
    const CMcpJson* pAbnahme = FindeElement(zwei.at("elements"), strAbnahme);
    CPPUNIT_ASSERT(pLos1 && pAbnahme);
    CPPUNIT_ASSERT(!pLos1->has_field("elements"));
    CPPUNIT_ASSERT_EQUAL(1, pLos1->at("descendantCount").as_integer());
    CPPUNIT_ASSERT(!pAbnahme->has_field("descendantCount"));
    CPPUNIT_ASSERT(FindeElement(zwei.at("elements"), strMontage));
    CPPUNIT_ASSERT(!FindeElement(zwei.at("elements"), strFundament));
    CPPUNIT_ASSERT_EQUAL(size_t(2), zwei.at("dependencies").size());

    const std::string strGanz = McpJsonWrite(ganz);
    CPPUNIT_ASSERT(McpJsonWrite(Call(u"velmorax_project_tree_get", Obj({{"depth", CMcpJson::number(10)}}))) == strGanz);
    CPPUNIT_ASSERT(McpJsonWrite(Call(u"velmorax_project_tree_get", Obj())) == strGanz);

    const CMcpJson teil = Call(u"velmorax_project_tree_get", BaueWurzelArgumente({strPhase1}));
    CPPUNIT_ASSERT(teil.at("uuid").as_string() == ganz.at("uuid").as_string());
    CPPUNIT_ASSERT_EQUAL(size_t(1), teil.at("elements").size());
    CPPUNIT_ASSERT(U(teil.at("elements").at(0).at("uuid")) == strPhase1);
    const CMcpJson* pPhase1Ganz = FindeElement(ganz.at("elements"), strPhase1);
    CPPUNIT_ASSERT(pPhase1Ganz);
    CPPUNIT_ASSERT(McpJsonWrite(teil.at("elements").at(0)) == McpJsonWrite(*pPhase1Ganz));
    CPPUNIT_ASSERT(!FindeElement(teil.at("elements"), strMontage));
    CPPUNIT_ASSERT_EQUAL(size_t(2), teil.at("dependencies").size());

    const CMcpJson zweiWurzeln = Call(u"velmorax_project_tree_get", BaueWurzelArgumente({strPhase2, strLos1}));
    CPPUNIT_ASSERT_EQUAL(size_t(2), zweiWurzeln.at("elements").size());
    CPPUNIT_ASSERT(U(zweiWurzeln.at("elements").at(0).at("uuid")) == strPhase2);
    CPPUNIT_ASSERT(U(zweiWurzeln.at("elements").at(1).at("uuid")) == strLos1);
    CPPUNIT_ASSERT(!FindeElement(zweiWurzeln.at("elements"), strAbnahme));

    const CMcpJson vorgang = Call(u"velmorax_project_tree_get", BaueWurzelArgumente({strMontage}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), vorgang.at("elements").size());
    CPPUNIT_ASSERT(vorgang.at("elements").at(0).at("type").as_string() == "task");
    CPPUNIT_ASSERT_EQUAL(size_t(1), vorgang.at("dependencies").size());

    CMcpJson args = BaueWurzelArgumente({strPhase1});
    args["depth"] = CMcpJson::number(1);
    const CMcpJson flach = Call(u"velmorax_project_tree_get", args);
    const CMcpJson* pLosFlach = FindeElement(flach.at("elements"), strLos1);
    CPPUNIT_ASSERT(pLosFlach && !pLosFlach->has_field("elements"));
    CPPUNIT_ASSERT_EQUAL(1, pLosFlach->at("descendantCount").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), flach.at("dependencies").size());

    Call(u"velmorax_project_tree_get", BaueWurzelArgumente({u"00000000-0000-0000-0000-000000000000"}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QStringLiteral("unknown_uuid"));
    Call(u"velmorax_project_tree_get", BaueWurzelArgumente({strPhase1, strLos1}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QStringLiteral("rejected"));
    Call(u"velmorax_project_tree_get", BaueWurzelArgumente({strFundament, strPhase1}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QStringLiteral("rejected"));
}

// --- progress passed on, and view warnings during a tool call ---

namespace
{

std::string DauerVorgangAnlegen(CMcpTestCase& test, const char* pszName, double dStunden)
{
    return test
        .Call(u"velmorax_task_create", Obj({{"name", J(pszName)},
                                             {"start", J("05.10.2026 08:00")},
                                             {"durationHours", CMcpJson::number(dStunden)},
                                             {"fixedType", J("duration")}}))
        .at("uuid")
        .as_string();
}

double Prozent(CMcpTestCase& test, const std::string& strUuid)
{
    const CMcpJson tree = test.Call(u"velmorax_project_tree_get", Obj());
    return FindTaskElement(tree.at("elements"), McpQString(strUuid).toStdU16String()).at("progressPercent").as_double();
}

void Fortschritt(CMcpTestCase& test, const std::string& strUuid, double dProzent)
{
    test.Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strUuid.c_str())}, {"progressPercent", CMcpJson::number(dProzent)}}));
}

} // namespace

void CMcpTestCase::testFortschrittNachfuehrung()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Fortschritt")}, {"discardChanges", CMcpJson::boolean(true)}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("27.11.2026 17:00")}}));

    const std::string strA = DauerVorgangAnlegen(*this, "Kette A", 8);
    const std::string strB = DauerVorgangAnlegen(*this, "Kette B", 8);
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strA.c_str())}, {"successorUuid", J(strB.c_str())}}));
    CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, Prozent(*this, strA), 0.01);

    Fortschritt(*this, strB, 50);
    const std::string strKette = QString::asprintf("Kette: A %g %%, B %g %%", Prozent(*this, strA), Prozent(*this, strB)).toStdString();
    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strKette, 50.0, Prozent(*this, strB), 0.01);
    CPPUNIT_ASSERT_MESSAGE("Der Fortschritt wurde nicht an den Vorgaenger weitergegeben", Prozent(*this, strA) > 99.9);

    const std::string strD = DauerVorgangAnlegen(*this, "Nachfuehrung Dauer", 8);
    Fortschritt(*this, strD, 50);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(50.0, Prozent(*this, strD), 0.01);
    Call(u"velmorax_task_update", Obj({{"uuid", J(strD.c_str())}, {"durationHours", CMcpJson::number(16)}}));
    const std::string strDauer = QString::asprintf("nach der Dauerverdopplung: %g %%", Prozent(*this, strD)).toStdString();
    CPPUNIT_ASSERT_MESSAGE(strDauer, Prozent(*this, strD) < 50.0);
    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strDauer, 25.0, Prozent(*this, strD), 0.5);
    Call(u"velmorax_task_update", Obj({{"uuid", J(strD.c_str())}, {"name", J("Nachfuehrung Dauer, umbenannt")}}));
    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strDauer, 25.0, Prozent(*this, strD), 0.5);

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}

void CMcpTestCase::testWarnungOhneKasten()
{
    CKalmoroDoc* pDoc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr;
    CPPUNIT_ASSERT_MESSAGE("kein Dokument", pDoc);
    CKalmoroView* pView = m_pMainFrame->GetActiveView();
    CPPUNIT_ASSERT_MESSAGE("keine Ansicht", pView);
    pDoc->m_strlstMcpHinweise.RemoveAll();

    // As inside a tool call whose boxes are not shown to the client.
    const int bAltLaeuft = g_bMcpCallRunning;
    const int bAltSichtbar = g_bMcpDialogRecording;
    g_bMcpCallRunning = 1;
    g_bMcpDialogRecording = 0;
    for (int nArt = 0; nArt < 4; ++nArt)
        SendWindowMessage(pView, CKalmoroView::nMsgWarning, quintptr(nArt), 0);
    g_bMcpCallRunning = bAltLaeuft;
    g_bMcpDialogRecording = bAltSichtbar;

    CPPUNIT_ASSERT_EQUAL(qsizetype(4), pDoc->m_strlstMcpHinweise.GetCount());
    for (const QString& strHinweis : pDoc->m_strlstMcpHinweise)
        CPPUNIT_ASSERT_MESSAGE("leerer Hinweis", !strHinweis.isEmpty());
    pDoc->m_strlstMcpHinweise.RemoveAll();
}

// --- task calendar and codes ---

void CMcpTestCase::testVorgangsfelder()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const std::string strTaskUuid =
        Call(u"velmorax_task_create", Obj({{"name", J("Vorgang mit Kalender")}, {"durationHours", CMcpJson::number(8)}}))
            .at("uuid")
            .as_string();
    auto Vorgang = [this]() { return Call(u"velmorax_project_tree_get", Obj()).at("elements").at(0); };

    CMcpJson vorgang = Vorgang();
    CPPUNIT_ASSERT(vorgang.at("uuid").as_string() == strTaskUuid);
    CPPUNIT_ASSERT_EQUAL(0, vorgang.at("calendarId").as_integer());
    CPPUNIT_ASSERT(!vorgang.has_field("code"));

    Call(u"velmorax_task_update", Obj({{"uuid", J(strTaskUuid.c_str())}, {"calendarId", CMcpJson::number(999999)}}), 0);
    CPPUNIT_ASSERT_MESSAGE(("Fehlercode: " + m_strLetzterFehlerCode).toStdString(), m_strLetzterFehlerCode == QString(MCP_ERR_UNKNOWN_ID));
    CPPUNIT_ASSERT_EQUAL(0, Vorgang().at("calendarId").as_integer());

    const CMcpJson kalender = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("calendar")})}})).at("calendars");
    CPPUNIT_ASSERT(kalender.size() > 0);
    const int nK = kalender.at(0).at("id").as_integer();
    const CMcpJson beide = Obj({{"uuid", J(strTaskUuid.c_str())}, {"calendarId", CMcpJson::number(nK)}, {"code", J("AP-4711")}});
    Call(u"velmorax_task_update", beide);
    vorgang = Vorgang();
    CPPUNIT_ASSERT_EQUAL(nK, vorgang.at("calendarId").as_integer());
    CPPUNIT_ASSERT(vorgang.at("code").as_string() == "AP-4711");

    // One undo in the user interface takes back both fields.
    SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(CKalmoroView::nIdEditUndo, 0), 0);
    PumpMessages();
    vorgang = Vorgang();
    CPPUNIT_ASSERT_EQUAL(0, vorgang.at("calendarId").as_integer());
    CPPUNIT_ASSERT(!vorgang.has_field("code"));

    Call(u"velmorax_task_update", beide);
    Call(u"velmorax_task_update", Obj({{"uuid", J(strTaskUuid.c_str())}, {"calendarId", CMcpJson::number(0)}, {"code", J("")}}));
    vorgang = Vorgang();
    CPPUNIT_ASSERT_EQUAL(0, vorgang.at("calendarId").as_integer());
    CPPUNIT_ASSERT(!vorgang.has_field("code"));

    const std::string strPhase = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase mit Code")}})).at("uuid").as_string();
    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPhase.c_str())}, {"code", J("TP-1")}}));
    bool bGefunden = false;
    const CMcpJson baum = Call(u"velmorax_project_tree_get", Obj());
    for (const CMcpJson& element : baum.at("elements").as_array()) {
        if (element.at("uuid").as_string() == strPhase) {
            CPPUNIT_ASSERT(element.at("code").as_string() == "TP-1");
            bGefunden = true;
        }
    }
    CPPUNIT_ASSERT_MESSAGE("Teilprojekt nicht im Baum", bGefunden);
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
}
