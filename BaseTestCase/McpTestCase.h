#pragma once

// The in-process suite of the MCP server (registry "Mcp"). Every test runs on the
// user-interface thread in a fixture object of its own: set-up gives it the small MCP test
// pool (written as McpTestPool.xml into the temporary folder and loaded as the application's
// pool), a fixed today (1 January 2035), writing tools allowed and the float pass on;
// tear-down puts back the pool, the settings, today and the configured pool file of before
// the test. Call hands one tool-call record to the main frame by the hand-off the server's
// connection threads use, so the tool runs in the document's command bracket with its result
// checked against its output schema, and then holds the answer to the error contract.
//
// The test methods lie in several source files (McpTestCase*.cpp); the builder below adds
// them in the suite's fixed order (g_pszMcpTestOrder), each as it is written.
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/SimulationTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// What the candidate list answers for one task, boiled down: its team filter, the number of
// candidates, and their common team (0: none has a team or there is none; -1: they differ).
struct STeamCandidates
{
    bool bTeamFilter = false;
    int nCount = 0;
    int nTeamId = 0;
};

struct SWieProjektBestand;

class CMcpTestCase : public CSimulationTestCase
{
    CPPUNIT_TEST_SUITE(CMcpTestCase);
    CPPUNIT_TEST(testDokuBestand);
    CPPUNIT_TEST(testRegistry);
    CPPUNIT_TEST(testAnnotationen);
    CPPUNIT_TEST(testVertragWirkung);
    CPPUNIT_TEST(testHandlerTabelle);
    CPPUNIT_TEST(testSchema);
    CPPUNIT_TEST(testSchemaFehler);
    CPPUNIT_TEST(testVertrag);
    CPPUNIT_TEST(testVertragArgumente);
    CPPUNIT_TEST(testVertragErgebnis);
    CPPUNIT_TEST(testVertragSprache);
    CPPUNIT_TEST(testLaufzeitTexte);
    CPPUNIT_TEST(testQuelltextWache);
    CPPUNIT_TEST(testSprachFixture);
    CPPUNIT_TEST(testTools);
    CPPUNIT_TEST(testAnalysis);
    CPPUNIT_TEST(testStammdaten);
    CPPUNIT_TEST(testBasisplan);
    CPPUNIT_TEST(testReadOnly);
    CPPUNIT_TEST(testIstDaten);
    CPPUNIT_TEST(testSitzung);
    CPPUNIT_TEST(testZeitskala);
    CPPUNIT_TEST(testViewLayout);
    CPPUNIT_TEST(testLeistenNetz);
    CPPUNIT_TEST(testZusatzansicht);
    CPPUNIT_TEST(testViewState);
    CPPUNIT_TEST(testFavorit);
    CPPUNIT_TEST(testFavoritNachOeffnen);
    CPPUNIT_TEST(testFavoritNachVerwalten);
    CPPUNIT_TEST(testFavoritUnbekannteRessourcen);
    CPPUNIT_TEST(testDialog);
    CPPUNIT_TEST(testZeitraumPruefung);
    CPPUNIT_TEST(testPoolArbeitseinheit);
    CPPUNIT_TEST(testStammdatenWerkzeuge);
    CPPUNIT_TEST(testAbwesenheiten);
    CPPUNIT_TEST(testKalenderPflege);
    CPPUNIT_TEST(testFeiertagsimport);
    CPPUNIT_TEST(testLagebereich);
    CPPUNIT_TEST(testSplit);
    CPPUNIT_TEST(testVerschieben);
    CPPUNIT_TEST(testTeam);
    CPPUNIT_TEST(testAssistent);
    CPPUNIT_TEST(testGemeinsameNutzung);
    CPPUNIT_TEST(testExklusivMenue);
    CPPUNIT_TEST(testMaschinenTeilen);
    CPPUNIT_TEST(testMaterial);
    CPPUNIT_TEST(testVorgangsart);
    CPPUNIT_TEST(testTerminierung);
    CPPUNIT_TEST(testTermineAusVorgaengen);
    CPPUNIT_TEST(testSortieren);
    CPPUNIT_TEST(testNummerieren);
    CPPUNIT_TEST(testFixierung);
    CPPUNIT_TEST(testPackEigenschaften);
    CPPUNIT_TEST(testPortfolio);
    CPPUNIT_TEST(testPortfolioKonflikt);
    CPPUNIT_TEST(testPortfolioWieProjekt);
    CPPUNIT_TEST(testBaumStufenweise);
    CPPUNIT_TEST(testKonflikte);
    CPPUNIT_TEST(testGliederung);
    CPPUNIT_TEST(testGliederungZeile);
    CPPUNIT_TEST(testAnsichtSpalten);
    CPPUNIT_TEST(testAnsichtSpalteInhalt);
    CPPUNIT_TEST(testAnsichtSpaltenReihenfolge);
    CPPUNIT_TEST(testVerknuepfungVorbedingungen);
    CPPUNIT_TEST(testZuweisungProduktivpfad);
    CPPUNIT_TEST(testAufwandsverteilungVorgang);
    CPPUNIT_TEST(testAufwandsverteilungWirkung);
    CPPUNIT_TEST(testSchichtkalender);
    CPPUNIT_TEST(testFortschrittNachfuehrung);
    CPPUNIT_TEST(testZusatzansichtRibbon);
    CPPUNIT_TEST(testZusatzansichtWechsel);
    CPPUNIT_TEST(testRessourcenNutzung);
    CPPUNIT_TEST(testSisXmlExport);
    CPPUNIT_TEST(testWarnungOhneKasten);
    CPPUNIT_TEST(testVorgangsfelder);
    CPPUNIT_TEST(testVorgangsfilter);
    CPPUNIT_TEST(testVorgangsfilterOhneSchritt);
    CPPUNIT_TEST(testFilterlisteNachUndo);
    CPPUNIT_TEST(testAnlegenBleibtTrotzFilter);
    CPPUNIT_TEST(testFremdeUuidsNachDateiwechsel);
    CPPUNIT_TEST(testDiagrammGruppenzeile);
    CPPUNIT_TEST(testZeitgeberKasten);
    CPPUNIT_TEST(testAufnahmemodus);
    CPPUNIT_TEST(testAufnahmemodusWerkzeug);
    CPPUNIT_TEST(testRollbackNachlauf);
    CPPUNIT_TEST(testAnsichtBeschaeftigt);
    CPPUNIT_TEST(testGruppierungKombination);
    CPPUNIT_TEST(testGruppierungOptionsliste);
    CPPUNIT_TEST(testOptionslisteAnsicht);
    CPPUNIT_TEST(testGruppierungMerkmalOhneProjekt);
    CPPUNIT_TEST(testSisOhneNetz);
    CPPUNIT_TEST(testDokumenteOhneNetz);
    CPPUNIT_TEST(testPortfolioOhneNetz);
    CPPUNIT_TEST(testOrdnerOhneNetz);
    CPPUNIT_TEST_SUITE_END();

public:
    CMcpTestCase();
    ~CMcpTestCase() override;

    void setUp() override;
    void tearDown() override;

    // One tool call in process. A null name sends an empty one. bSuccess TRUE: the call must
    // succeed; FALSE: it must be refused with a message and a code of the catalogue. The
    // result is the structured content; the last error and dialogs are kept in the members.
    CMcpJson Call(const char16_t* pszTool, CMcpJson arguments, int bSuccess = 1);

    // Walks one schema: closed object schemas with a complete "required" list and described
    // properties, at any depth; "$ref" ends the walk of its schema, alternatives of "oneOf"
    // and "anyOf" (bAlternative not 0) need not be closed themselves. A fault fails with the
    // path of its place as the message.
    static void PruefeSchemaForm(const CMcpJson& schema, const QString& strPfad, int bAlternative);

    // The call wrappers.
    CMcpJson ApplyView(const CMcpJson& view, int bSuccess = 1);
    CMcpJson ApplyTimeFilter(const CMcpJson& filter, int bSuccess = 1);
    CMcpJson ListPoolRoles();
    CMcpJson CallZeitskala();
    // bSuccess TRUE: element 0 of the answer's "entries"; FALSE: the whole refusal.
    CMcpJson SyncAbsences(const CMcpJson& entry, int bSuccess = 1);
    // The candidate list of one task for employees; nTeamFilter below 0 leaves the switch
    // out (the tool's preset), 0 turns the team filter off, above 0 on.
    STeamCandidates QueryTeamCandidates(const std::u16string& strTaskUuid, int nTeamFilter);

    // The analysis and the variance report in YAML form; empty with bSuccess FALSE, where the
    // call must be refused.
    QString CallReport(int bSuccess = 1);
    QString CallComparison(int bSuccess = 1);

    // The contract tests.
    void testRegistry();
    void testAnnotationen();
    void testVertragWirkung();
    void testSchema();
    void testSchemaFehler();
    void testVertrag();
    void testVertragArgumente();
    void testVertragErgebnis();

    // The text tests: developer document, catalogue language, runtime texts, source guard,
    // language fixture.
    void testDokuBestand();
    void testHandlerTabelle();
    void testVertragSprache();
    void testLaufzeitTexte();
    void testQuelltextWache();
    void testSprachFixture();

    // The message box answering itself, the recording mode and its tool, the rolled-back
    // call's views and the busy view.
    void testZeitgeberKasten();
    void testAufnahmemodus();
    void testAufnahmemodusWerkzeug();
    void testRollbackNachlauf();
    void testAnsichtBeschaeftigt();

    // The project tests (McpTestCaseProjekt.cpp).
    void testTools();
    void testAnalysis();
    void testBasisplan();
    void testReadOnly();
    void testIstDaten();
    void testSitzung();
    void testZeitraumPruefung();
    void testLagebereich();
    void testSisXmlExport();
    void testSplit();
    void testVerschieben();
    void testVorgangsart();
    void testTerminierung();
    void testTermineAusVorgaengen();
    void testSortieren();
    void testNummerieren();
    void testFixierung();
    void testPackEigenschaften();

    // The view tests (McpTestCaseAnsicht.cpp).
    void testZeitskala();
    void testZusatzansicht();
    void testDialog();
    void testLeistenNetz();
    void testViewLayout();
    void testZusatzansichtWechsel();
    // The favourite tests (McpTestCaseFavorit.cpp).
    void testFavorit();
    void testFavoritNachOeffnen();
    void testFavoritNachVerwalten();
    void testFavoritUnbekannteRessourcen();
    // The column and task-filter tests (McpTestCaseSpaltenFilter.cpp).
    void testAnsichtSpalteInhalt();
    void testAnsichtSpaltenReihenfolge();
    void testVorgangsfilter();
    void testVorgangsfilterOhneSchritt();
    // The grouping tests (McpTestCaseGruppierung.cpp).
    void testGruppierungKombination();
    void testGruppierungOptionsliste();
    void testGruppierungMerkmalOhneProjekt();
    // The view tests on the user's commands (McpTestCaseAnsichtZustand.cpp).
    void testViewState();
    void testZusatzansichtRibbon();
    void testDiagrammGruppenzeile();
    // The outline, row and column tests (McpTestCaseGliederung.cpp).
    void testGliederung();
    void testGliederungZeile();
    void testAnsichtSpalten();
    // The portfolio tests (McpTestCasePortfolio.cpp).
    void testPortfolio();
    void testBaumStufenweise();
    void testVerknuepfungVorbedingungen();
    void testOptionslisteAnsicht();
    void testFortschrittNachfuehrung();
    void testWarnungOhneKasten();
    void testVorgangsfelder();
    // The two-project portfolio and its tests (McpTestCaseWieProjekt.cpp). The builder makes
    // "Wie Projekt A" and "Wie Projekt B" through tools, saves them and their portfolio file in
    // the temporary folder and opens the portfolio; with bMitarbeiterInB the picked employee
    // also works on B's "Vorgang 1". Result: the picked employee, the first candidate of A's
    // "Vorgang 1". The clean-up closes the portfolio and deletes the files; a test that fails
    // before it leaves that to tear-down.
    int BaueWieProjektPortfolio(SWieProjektBestand& bestand, int bMitarbeiterInB);
    void LoescheWieProjektPortfolio(const SWieProjektBestand& bestand);
    void testPortfolioKonflikt();
    void testPortfolioWieProjekt();
    // The conflict report (McpTestCaseKonflikte.cpp).
    void testKonflikte();
    // The view filters' lists of elements kept visible and the open packs across a file
    // switch (McpTestCaseFilterliste.cpp).
    void testFilterlisteNachUndo();
    void testAnlegenBleibtTrotzFilter();
    void testFremdeUuidsNachDateiwechsel();
    // The assignment tests (McpTestCaseBesetzen.cpp) and their crane project: a new project on
    // a private copy of the reference pool (its path in *pstrPool) with one tower crane and
    // three tasks using it at once, built through tools only. Result: the machine id.
    int CreateCraneProject(const QString& strPoolName, QString strTaskUuid[3], QString* pstrPool, int* pnMachineRoleId);
    void testGemeinsameNutzung();
    void testExklusivMenue();
    void testMaschinenTeilen();
    // The concrete project: three tasks and two materials on a private copy of the pool.
    void CreateConcreteProject(QString strTaskUuid[3], QString* pstrPool, int nMaterialId[2]);
    void testMaterial();
    // The effort-redistribution tests: a private pool copy selected (its path), and a role
    // with two employees without absences or shift cycles (all -1 when the pool has none).
    QString SelectPoolCopy(const QString& strName);
    void FindRoleAndTwoEmployees(int* pnRoleId, int* pnPersonEinsId, int* pnPersonZweiId);
    void BesetzeUmverteilung(const QString& strUuid, int nRoleId, int nEins, int nZwei);
    void testAufwandsverteilungVorgang();
    void testAufwandsverteilungWirkung();
    // Preferred teams, the assignment assistants, the productive path of the assignment tools
    // and the resource usage tools (McpTestCaseBesetzen2.cpp).
    void testTeam();
    void testAssistent();
    void testZuweisungProduktivpfad();
    void testRessourcenNutzung();

    // The master-data tests (McpTestCaseStammdaten.cpp).
    void testStammdaten();
    void testAbwesenheiten();
    void testPoolArbeitseinheit();
    void testFeiertagsimport();
    void testKalenderPflege();
    // The writing master-data tests (McpTestCaseStammdaten2.cpp).
    void testStammdatenWerkzeuge();
    void testSchichtkalender();

    // The server tools without a reachable server (McpTestCaseOhneNetz.cpp).
    void testSisOhneNetz();
    void testDokumenteOhneNetz();
    void testPortfolioOhneNetz();
    void testOrdnerOhneNetz();

    QString m_strAltePoolDatei;
    QString m_strLetzterFehlerCode;
    QString m_strLetzterFehler;
    CMcpJson m_dialogsLetzte;
    int m_nAltePoolId = 0;
    int m_bAltNurLesen = 0;
    bool m_bAltReserve = false;
    QString m_strAlteReferenzDatei;
    // The files of a two-project portfolio built and not yet cleaned up; tear-down closes the
    // document and deletes them.
    QStringList m_strlstWieProjektDateien;
};

// The suite's fixed order of all its tests, and its length.
extern const char* const g_pszMcpTestOrder[];
extern const int g_nMcpTestOrderCount;
// Whether the names (as the suite reports them, "CMcpTestCase::NAME") stand in the fixed
// order, each at most once; the first that does not is named in the text.
bool IsMcpTestSubsequence(const std::vector<std::string>& names, std::string* pstrFault);

// The contract tool list: the 120 published tool names in table order.
extern const char16_t* const g_pszVertragTools[];
extern const int g_nVertragToolsCount;
// The known argument names of the published input schemas.
extern const char16_t* const g_pszVertragArgumente[];
extern const int g_nVertragArgumenteCount;

// The entry of a view-columns answer's "columns" whose "name" is the text (exact,
// case-sensitive); null when there is none.
const CMcpJson* McpFindSpalte(const CMcpJson& answer, QStringView strName);
// Asserts that two view-columns answers agree in view, number of columns, and each column's
// name and visibility.
void McpVergleicheSpalten(const CMcpJson& links, const CMcpJson& rechts);

// Loads the reference pool of the test data (TC/Work/Kalmoro300.xml) into the application's
// pool, or fails the test.
void LoadTestReferencePool();
// Adds the tasks and subprojects below a node of a project-tree answer to the counters.
void CountTreeElements(const CMcpJson& node, int* pnTasks, int* pnSubprojects);
// Occurrences of the text in the other, overlapping ones included; 0 for a null text.
int CountSubstringOccurrences(const QByteArray& strText, const char* pszFind);
bool ReadFileBytes(const QString& strPath, QByteArray* pBytes);
// Both files could be read and hold the same bytes.
bool IsSameFileContent(const QString& strFirst, const QString& strSecond);
// The number in the value cell of the first Markdown row "| LABEL | VALUE |"; false (and the
// int unchanged) when there is no such row or the cell is empty.
bool ReadDocNumber(const QString& strDoc, const QString& strLabel, int* pnValue);

// Whether the "%" at k of the text starts a placeholder of the runtime texts' set ("%I64d",
// "%I64u", "%hs", "%s", "%d", "%g", "%u", "%%", or a plain "%" before a blank or at the end);
// its length, "%" included, in *pnLaenge.
bool IstPlatzhalterGueltig(const QString& strText, qsizetype k, qsizetype* pnLaenge);
// Whether a word of the text (a run of ASCII letters), lowered, equals an entry of the table;
// the first such word, lowered, in *pstrTreffer.
bool FindeSperrwort(const QString& strText, const char* const* ppszWoerter, size_t nWoerter, QString* pstrTreffer);
