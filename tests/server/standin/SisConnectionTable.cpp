#include "SisConnectionTable.h"

#include <exception>

CSisConnectionTable::CSisConnectionTable(size_t nMax, SSockets sockets) : m_nMax(nMax), m_sockets(std::move(sockets)) {}

unsigned long long CSisConnectionTable::Admit(int nSocket, long long nNowMs, const StartThread& start)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!MakeRoom())
        return 0;
    const unsigned long long nConnection = m_nLastConnection + 1;
    auto it = m_connections.end();
    try {
        auto pState = std::make_shared<SState>();
        pState->nSocket = nSocket;
        pState->nWaitingSinceMs = nNowMs;
        // The entry first: once the thread runs, nothing that can fail is left to do.
        it = m_connections.emplace(nConnection, SConnection{std::thread(), pState}).first;
        it->second.thread = start(pState, nConnection);
    } catch (const std::exception&) {
        // No thread or no memory to be had: refused like a connection beyond the limit.
        if (it != m_connections.end())
            m_connections.erase(it);
        return 0;
    }
    m_nLastConnection = nConnection;
    return nConnection;
}

bool CSisConnectionTable::MakeRoom()
{
    if (m_connections.size() - m_nEnded - m_nDropped < m_nMax)
        return true;
    SState* pLongest = LongestWaiting(&SState::nWaitingSinceMs, false);
    if (!pLongest)
        pLongest = LongestWaiting(&SState::nHeadSinceMs, true);
    if (!pLongest)
        return false;
    pLongest->bDropped = true;
    ++m_nDropped;
    // Wakes its thread, which ends the connection.
    m_sockets.shutDown(pLongest->nSocket);
    return true;
}

CSisConnectionTable::SState* CSisConnectionTable::LongestWaiting(std::atomic<long long> SState::*pSince,
                                                                 bool bInRequest) const
{
    SState* pLongest = nullptr;
    long long nLongest = 0;
    for (const auto& [nConnection, connection] : m_connections) {
        SState& state = *connection.pState;
        const long long nSince = state.*pSince;
        if (connection.bEnded || state.bDropped || nSince == 0 || (state.nWaitingSinceMs != 0) == bInRequest ||
            m_sockets.hasUnreadBytes(state.nSocket))
            continue;
        if (!pLongest || nSince < nLongest) {
            pLongest = &state;
            nLongest = nSince;
        }
    }
    return pLongest;
}

void CSisConnectionTable::End(unsigned long long nConnection, const std::function<void()>& close)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    close();
    const auto it = m_connections.find(nConnection);
    if (it == m_connections.end() || it->second.bEnded)
        return;
    it->second.bEnded = true;
    ++m_nEnded;
    if (it->second.pState->bDropped)
        --m_nDropped;
}

CSisConnectionTable::Threads CSisConnectionTable::TakeEnded()
{
    Threads ended;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Room first: a thread once moved out must not be dropped by a failing allocation.
    ended.reserve(m_nEnded);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (!it->second.bEnded) {
            ++it;
            continue;
        }
        ended.emplace_back(it->first, std::move(it->second.thread));
        it = m_connections.erase(it);
    }
    m_nEnded = 0;
    return ended;
}

CSisConnectionTable::Threads CSisConnectionTable::TakeAll()
{
    Threads all;
    std::lock_guard<std::mutex> lock(m_mutex);
    all.reserve(m_connections.size());
    for (auto& [nConnection, connection] : m_connections) {
        if (!connection.bEnded)
            m_sockets.shutDown(connection.pState->nSocket);
        all.emplace_back(nConnection, std::move(connection.thread));
    }
    m_connections.clear();
    m_nEnded = 0;
    m_nDropped = 0;
    return all;
}

size_t CSisConnectionTable::Open() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections.size() - m_nEnded - m_nDropped;
}
