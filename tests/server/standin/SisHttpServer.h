#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "SisConnectionTable.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// One HTTP/1.1 request as read from the connection: the target is the path with its query,
// as sent (still percent-encoded).
struct SSisHttpRequest {
    std::string strMethod;
    std::string strTarget;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string strBody;

    // The first header of the name (case-insensitive), empty when there is none.
    std::string Header(const char* pszName) const;
    bool HasHeader(const char* pszName) const;
};

struct SSisHttpAnswer {
    SSisHttpAnswer() = default;
    SSisHttpAnswer(int nNewStatus, std::string strNewContentType, std::string strNewBody)
        : nStatus(nNewStatus), strContentType(std::move(strNewContentType)), strBody(std::move(strNewBody))
    {
    }

    int nStatus = 200;
    std::string strContentType; // no Content-Type header when empty
    std::string strBody;
    // A large body the server keeps (a stored project): sent from there, not copied. When
    // set it is the body and strBody is not read.
    std::shared_ptr<const std::string> pSharedBody;

    const std::string& Body() const { return pSharedBody ? *pSharedBody : strBody; }
    void SetBody(std::string strNewBody)
    {
        pSharedBody.reset();
        strBody = std::move(strNewBody);
    }
};

// The stand-in's HTTP/1.1 listener on 127.0.0.1: one thread per connection, persistent
// connections, request bodies with Content-Length or chunked, kept in a buffer that grows as
// their bytes arrive. Each answer goes out with its Content-Length in as few writes as the
// socket takes, so a large download is not held up by a hand-over per small block. As a real
// server does, it closes a connection that sends no byte for the idle limit, or whose client
// takes no byte of an answer for that long, and it holds at most kMaxConnections at once: a
// new connection beyond them takes the place of the one that has waited longest for its next
// request or, when none waits, for the rest of a request head; it is answered 503 and closed
// only when every one is past the head of its request. A connection that cannot get memory
// ends; the listener goes on.
class CSisHttpServer
{
public:
    using Handler = std::function<SSisHttpAnswer(SSisHttpRequest&)>;

    // A longer request head ends the connection without an answer; a larger body is answered
    // 413 and the connection is closed.
    static constexpr size_t kMaxHead = 1024 * 1024;
    static constexpr unsigned long long kMaxBody = 2ULL * 1024 * 1024 * 1024;
    static constexpr size_t kMaxConnections = 256;
    static constexpr int kDefaultIdleSeconds = 10;

    explicit CSisHttpServer(Handler handler);
    // How long a connection may send nothing (seconds, at least 1); before Open.
    void SetIdleSeconds(int nSeconds);
    ~CSisHttpServer();
    // Binds a free port of 127.0.0.1 and starts serving; returns the port, 0 on failure.
    int Open();
    void Close();

    // The status line's reason text of a status.
    static const char* ReasonPhrase(int nStatus);
    // The connections served now.
    size_t OpenConnections();

private:
    void Serve();
    // Starts the connection's thread, after making room when the listener is full; answers
    // 503 and closes it when no room can be made or no thread can be had.
    void Admit(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket);
    void Converse(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket,
                  const std::shared_ptr<CSisConnectionTable::SState>& pState, unsigned long long nConnection);

    Handler m_handler;
    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    int m_nIdleSeconds = kDefaultIdleSeconds;
    // Those not ended are shut down by Close to wake their threads.
    CSisConnectionTable m_connections;
};
