#include "tests/server/standin/SisConnectionTable.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// A connection as the plain model keeps it.
struct SModelConnection {
    unsigned long long nNumber = 0;
    int nSocket = -1;
    long long nWaitingSinceMs = 0; // 0: inside a request
    long long nHeadSinceMs = 0;    // 0: not waiting for more of a head
    bool bDropped = false;
    bool bEnded = false;
    bool bInTable = true; // false once taken out for joining, or after TakeAll
};

// Descriptors as the kernel hands them out: the lowest free number, again once it is closed.
class CFakeSockets
{
public:
    int Open()
    {
        int nSocket = 3;
        while (m_open.count(nSocket))
            ++nSocket;
        m_open.insert(nSocket);
        return nSocket;
    }
    void Close(int nSocket) { m_open.erase(nSocket); }
    bool IsOpen(int nSocket) const { return m_open.count(nSocket) > 0; }
    std::set<int> m_unread;
    // Every call on a descriptor that was closed: it may be another connection's by now.
    std::vector<std::string> m_faults;
    std::vector<int> m_shutDown;

private:
    std::set<int> m_open;
};
} // namespace

// The stand-in's table of connections under random sequences of connections that open, begin
// and finish requests (a persistent connection used again), stop in the middle of a head,
// have bytes waiting, end, are joined and are all closed at once, against a plain model: the
// open count, which connection makes room, which are refused, which threads are handed over,
// and no call on a descriptor after its connection closed it (descriptors are reused as the
// kernel does).
class CStandInConnectionTableTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStandInConnectionTableTest);
    CPPUNIT_TEST(testRandomSequencesFollowThePlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRandomSequencesFollowThePlainModel()
    {
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed)
            RunSequence(nSeed);
    }

private:
    static void RunSequence(unsigned nSeed)
    {
        std::mt19937 random(nSeed);
        const size_t nMax = 1 + nSeed % 5;
        CFakeSockets sockets;
        std::vector<SModelConnection> model;
        const auto owner = [&model](int nSocket) -> SModelConnection* {
            for (SModelConnection& connection : model) {
                if (connection.nSocket == nSocket && !connection.bEnded)
                    return &connection;
            }
            return nullptr;
        };
        CSisConnectionTable::SSockets calls;
        calls.hasUnreadBytes = [&](int nSocket) {
            if (!sockets.IsOpen(nSocket) || !owner(nSocket))
                sockets.m_faults.push_back("polled closed descriptor " + std::to_string(nSocket));
            return sockets.m_unread.count(nSocket) > 0;
        };
        calls.shutDown = [&](int nSocket) {
            if (!sockets.IsOpen(nSocket) || !owner(nSocket))
                sockets.m_faults.push_back("shut down closed descriptor " + std::to_string(nSocket));
            sockets.m_shutDown.push_back(nSocket);
        };
        CSisConnectionTable table(nMax, calls);
        std::map<unsigned long long, std::shared_ptr<CSisConnectionTable::SState>> states;
        long long nNowMs = 1000;
        for (int nStep = 0; nStep < 600; ++nStep) {
            const std::string strWhere = "seed " + std::to_string(nSeed) + ", step " + std::to_string(nStep);
            std::vector<SModelConnection*> running;
            for (SModelConnection& connection : model) {
                if (!connection.bEnded)
                    running.push_back(&connection);
            }
            SModelConnection* pAny =
                running.empty() ? nullptr
                                : running[std::uniform_int_distribution<size_t>(0, running.size() - 1)(random)];
            const int nKind = std::uniform_int_distribution<int>(0, 99)(random);
            // Times repeat (several connections within one millisecond) and run on.
            nNowMs += std::uniform_int_distribution<int>(0, 2)(random);
            if (nKind < 35) {
                // A new connection: the plain model's choice first.
                SModelConnection* pRoom = nullptr;
                bool bRoom = true;
                if (CountOpen(model) >= nMax) {
                    // The longest wait for a next request; without one, for the rest of a head.
                    for (const bool bInRequest : {false, true}) {
                        for (SModelConnection& connection : model) {
                            const long long nSince =
                                bInRequest ? connection.nHeadSinceMs : connection.nWaitingSinceMs;
                            if (!connection.bInTable || connection.bEnded || connection.bDropped || nSince == 0 ||
                                (connection.nWaitingSinceMs != 0) == bInRequest ||
                                sockets.m_unread.count(connection.nSocket))
                                continue;
                            // Of equal waits the one admitted first.
                            const long long nRoomSince =
                                pRoom ? (bInRequest ? pRoom->nHeadSinceMs : pRoom->nWaitingSinceMs) : 0;
                            if (!pRoom || nSince < nRoomSince)
                                pRoom = &connection;
                        }
                        if (pRoom)
                            break;
                    }
                    bRoom = pRoom != nullptr;
                }
                const bool bNoThread = nKind < 3;
                const int nSocket = sockets.Open();
                sockets.m_shutDown.clear();
                const unsigned long long nNumber = table.Admit(
                    nSocket, nNowMs,
                    [&](const std::shared_ptr<CSisConnectionTable::SState>& pState, unsigned long long nConnection) {
                        if (bNoThread)
                            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                        states[nConnection] = pState;
                        return std::thread();
                    });
                if (pRoom)
                    pRoom->bDropped = true;
                const std::vector<int> expectedShutDown = pRoom ? std::vector<int>{pRoom->nSocket} : std::vector<int>{};
                CPPUNIT_ASSERT_MESSAGE(strWhere + ": the connection shut down to make room",
                                       expectedShutDown == sockets.m_shutDown);
                const bool bAdmitted = bRoom && !bNoThread;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": admitted", bAdmitted, nNumber != 0);
                if (bAdmitted) {
                    for (const SModelConnection& connection : model)
                        CPPUNIT_ASSERT_MESSAGE(strWhere + ": a new number", nNumber > connection.nNumber);
                    model.push_back(SModelConnection{nNumber, nSocket, nNowMs});
                } else {
                    // Answered 503 and closed by the listener.
                    sockets.Close(nSocket);
                }
            } else if (nKind < 47 && pAny) {
                // Bytes of a request come: its thread takes them.
                pAny->nWaitingSinceMs = 0;
                pAny->nHeadSinceMs = 0;
                if (pAny->bInTable) {
                    states[pAny->nNumber]->nWaitingSinceMs = 0;
                    states[pAny->nNumber]->nHeadSinceMs = 0;
                }
            } else if (nKind < 55 && pAny) {
                // Its thread waits for more of a head it began then (the first byte still
                // awaited, or some taken).
                pAny->nHeadSinceMs = nNowMs - std::uniform_int_distribution<int>(0, 5)(random);
                if (pAny->bInTable)
                    states[pAny->nNumber]->nHeadSinceMs = pAny->nHeadSinceMs;
            } else if (nKind < 68 && pAny) {
                // The answer went out: the connection waits for its next request.
                pAny->nWaitingSinceMs = nNowMs;
                pAny->nHeadSinceMs = 0;
                if (pAny->bInTable) {
                    states[pAny->nNumber]->nWaitingSinceMs = nNowMs;
                    states[pAny->nNumber]->nHeadSinceMs = 0;
                }
            } else if (nKind < 76 && pAny) {
                if (!sockets.m_unread.erase(pAny->nSocket))
                    sockets.m_unread.insert(pAny->nSocket);
            } else if (nKind < 94 && pAny) {
                // Its thread ends the connection; a dropped one soon does.
                SModelConnection* pEnding = pAny;
                for (SModelConnection* pConnection : running) {
                    if (pConnection->bDropped && nKind < 85)
                        pEnding = pConnection;
                }
                table.End(pEnding->nNumber, [&]() { sockets.Close(pEnding->nSocket); });
                sockets.m_unread.erase(pEnding->nSocket);
                pEnding->bEnded = true;
            } else if (nKind < 99) {
                CheckThreads(strWhere + ": threads of the ended", table.TakeEnded(), model, true);
            } else {
                sockets.m_shutDown.clear();
                std::vector<int> expectedShutDown;
                for (const SModelConnection& connection : model) {
                    if (connection.bInTable && !connection.bEnded)
                        expectedShutDown.push_back(connection.nSocket);
                }
                CheckThreads(strWhere + ": every thread", table.TakeAll(), model, false);
                CPPUNIT_ASSERT_MESSAGE(strWhere + ": every running connection shut down",
                                       expectedShutDown == sockets.m_shutDown);
            }
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": " + (sockets.m_faults.empty() ? "" : sockets.m_faults.front()),
                                   sockets.m_faults.empty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": open connections", CountOpen(model), table.Open());
            CPPUNIT_ASSERT_MESSAGE(strWhere + ": never more than the limit", table.Open() <= nMax);
        }
    }

    static size_t CountOpen(const std::vector<SModelConnection>& model)
    {
        return size_t(std::count_if(model.begin(), model.end(), [](const SModelConnection& connection) {
            return connection.bInTable && !connection.bEnded && !connection.bDropped;
        }));
    }

    // The numbers handed over are those the model expects, in order; they leave the table.
    static void CheckThreads(const std::string& strWhere, const CSisConnectionTable::Threads& threads,
                             std::vector<SModelConnection>& model, bool bEndedOnly)
    {
        std::vector<unsigned long long> expected;
        for (SModelConnection& connection : model) {
            if (connection.bInTable && (connection.bEnded || !bEndedOnly)) {
                expected.push_back(connection.nNumber);
                connection.bInTable = false;
            }
        }
        std::vector<unsigned long long> actual;
        for (const auto& thread : threads)
            actual.push_back(thread.first);
        CPPUNIT_ASSERT_MESSAGE(strWhere, expected == actual);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStandInConnectionTableTest, "Server");
