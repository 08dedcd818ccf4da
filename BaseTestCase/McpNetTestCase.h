#pragma once

// The network suite of the MCP server (registry "McpNet"): the real server, started on a free
// loopback port before every test, held to its HTTP contract from the outside. Each exchange
// runs on a worker thread with its own socket (every send and receive has a deadline), while
// the test thread, which is also the thread the server hands every tool call to, keeps
// running its event queue.
//
// The server always demands its bearer key; set-up gives it a key of the test's own and the
// client sends it with every request it builds.
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/SimulationTestCase.h"

#include <cppunit/extensions/HelperMacros.h>

#include <atomic>
#include <memory>
#include <string>

// One job of a worker thread; shared between the waiting side and the worker, so that a
// worker that outlives its wait still writes into a live record.
struct SMcpHttpJob {
    int nPort = 0;
    std::string strRequest;   // sent unchanged
    std::string strRequest2;  // sent on the same connection after the first answer; empty: none
    std::string strResponse;
    std::string strResponse2;
    std::atomic<int> bDone{0};       // the worker's last act
    std::atomic<int> bConnected{0};
};

// One parsed answer; nStatus 0 when no complete head arrived.
struct SMcpHttpResponse {
    int nStatus = 0;
    std::string strReason;
    std::string strHead;  // status and header lines, each with its CR LF
    std::string strBody;

    // The value of the header (name in lower case); empty when absent.
    std::string Header(const char* pszName) const;
    bool HasHeader(const char* pszName) const;
};

class CMcpNetTestCase : public CSimulationTestCase
{
    CPPUNIT_TEST_SUITE(CMcpNetTestCase);
    CPPUNIT_TEST(testRouting);
    CPPUNIT_TEST(testHerkunftUndSchluessel);
    CPPUNIT_TEST(testMedientypen);
    CPPUNIT_TEST(testJsonRpcHuelle);
    CPPUNIT_TEST(testLebenszyklus);
    CPPUNIT_TEST(testSessions);
    CPPUNIT_TEST(testWerkzeugfehler);
    CPPUNIT_TEST(testFehlerSprache);
    CPPUNIT_TEST(testKeepAliveUndGrenzen);
    CPPUNIT_TEST(testKastenOffen);
    CPPUNIT_TEST(testAntwortGroesse);
    CPPUNIT_TEST_SUITE_END();

public:
    CMcpNetTestCase();

    void setUp() override;
    void tearDown() override;

    // A complete request; the extra lines each end in CR LF.
    std::string BuildRequest(const char* pszMethod, const char* pszPath, const std::string& strBody,
                             const std::string& strExtra, bool bJsonContentType) const;
    std::string BuildPost(const std::string& strBody, bool bSession, bool bProtocolVersion) const;
    // Fixed headers, no port in Host.
    std::string BuildRawRequest(const std::string& strBody, const std::string& strExtra, bool bKeepAlive) const;
    // The line that carries the bearer key.
    std::string KeyLine() const;

    SMcpHttpResponse Exchange(const std::string& strRequest, unsigned nLimitMs = 30000);
    void ExchangeTwo(const std::string& strFirst, const std::string& strSecond, SMcpHttpResponse& first,
                     SMcpHttpResponse& second);
    // Opens and initialises a session; its id goes to m_strSession.
    void Initialize();

    void testRouting();
    void testHerkunftUndSchluessel();
    void testMedientypen();
    void testJsonRpcHuelle();
    void testLebenszyklus();
    void testSessions();
    void testWerkzeugfehler();
    void testFehlerSprache();
    void testKeepAliveUndGrenzen();
    void testKastenOffen();
    void testAntwortGroesse();

    int m_nPort = 0;
    std::string m_strSession;
    int m_bSavedReadOnly = 0;
    QString m_strSavedApiKey;
    int m_nSavedMaxResponseBytes = 0;
    std::string m_strKey;  // the bearer key the server was started with
};

CMcpJson Json(const SMcpHttpResponse& response);
// The JSON-RPC error code of the answer, or 0; requires "jsonrpc" "2.0" and, for an error, a
// catalogue code in error.data.code.
int ErrorCode(const SMcpHttpResponse& response);
// The "result" of a 200 answer.
CMcpJson JsonRpcResult(const SMcpHttpResponse& response);

void McpHttpClientThread(SMcpHttpJob& job);
bool McpHttpSendAll(int nSocket, const std::string& strText);
bool McpHttpReceiveResponse(int nSocket, std::string& strText);
// Runs the calling thread's event queue while it waits; whether the flag was set in time.
bool McpHttpWaitDone(const std::atomic<int>& flag, unsigned nLimitMs);
// Starts the entry on the job in a thread of its own; false when no thread could be made.
bool McpHttpStartWorker(const std::shared_ptr<SMcpHttpJob>& job, void (*pEntry)(SMcpHttpJob&));
SMcpHttpResponse ParseHttpResponse(const std::string& strRaw);
