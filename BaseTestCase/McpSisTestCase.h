#pragma once

// The suite of the MCP server tools that work on the integration server (registry "McpSis"),
// run in process against a live server. setUp makes the server client "MCPTestCase" the
// program's client after keeping every global value the suite changes; Call hands one tool
// call to the main frame the way a connection thread does and holds the answer to the error
// contract; every server object a test creates is tracked, and tearDown deletes them
// (portfolios, then projects with their documents, then folders last first) and puts the
// kept values back.
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/SimulationTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QList>
#include <QString>

class CMcpSisTestCase : public CSimulationTestCase
{
    CPPUNIT_TEST_SUITE(CMcpSisTestCase);
    CPPUNIT_TEST(testListen);
    CPPUNIT_TEST(testOeffnen);
    CPPUNIT_TEST(testSpeichern);
    CPPUNIT_TEST(testPool);
    CPPUNIT_TEST(testDokumente);
    CPPUNIT_TEST(testPortfolio);
    CPPUNIT_TEST(testSammelprojekt);
    CPPUNIT_TEST(testOrdner);
    CPPUNIT_TEST(testPortfolioWieProjekt);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override;
    void tearDown() override;

    void testListen();
    void testOeffnen();
    void testSpeichern();
    void testPool();
    void testDokumente();
    void testPortfolio();
    void testSammelprojekt();
    void testOrdner();
    void testPortfolioWieProjekt();

    // One tool call; bSuccess 1: it must succeed, 0: it must be refused with a message and a
    // code of the catalogue. The structured result; the error code and message of the call
    // stay in m_strLetzterFehlerCode and m_strLetzterFehler.
    CMcpJson Call(const char16_t* pszTool, const CMcpJson& arguments, int bSuccess);

    // A new local project with the task "Vorgang A" of 8 hours, uploaded as a new server
    // project into the first server folder and tracked; its id, the task's uuid in
    // strTaskUuid. The document stays the local project.
    int CreateSisProject(const QString& strName, QString& strTaskUuid);

    void TrackProject(int nId);
    void TrackPortfolio(int nId);
    void TrackFolder(int nId);
    void UntrackProject(int nId);
    void UntrackPortfolio(int nId);
    void UntrackFolder(int nId);

    QString m_strLetzterFehlerCode;
    QString m_strLetzterFehler;
    QList<unsigned> m_arrProjectIds;
    QList<unsigned> m_arrPortfolioIds;
    QList<unsigned> m_arrFolderIds;
    int m_nSavedClientId = -1;
    int m_nSavedPoolId = -1;
    QString m_strSavedPoolFile;
    QString m_strSavedFileReference;
    int m_bSavedReadOnly = 0;
};
