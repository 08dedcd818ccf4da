#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
// server does, it closes a connection that sends no byte for the idle limit, and it holds
// at most kMaxConnections at once: a new connection beyond them takes the place of the one
// that has waited longest for its next request, and is answered 503 and closed only when
// every one is inside a request.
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

    // What the listener knows of one connection: its socket, and since when it has waited
    // for the first byte of its next request (0 once a byte of it has come; bytes still in
    // the socket count as well).
    struct SConnectionState {
        int nSocket = -1;
        std::atomic<long long> nWaitingSinceMs{0};
        // Shut down to make room; no longer counted (guarded by the connections' mutex).
        bool bDropped = false;
    };

private:
    void Serve();
    // Starts the connection's thread, after making room when the listener is full; answers
    // 503 and closes it when no room can be made or no thread can be had.
    void Admit(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket);
    // Shuts down the connection that has waited longest for its next request, when the
    // listener is full; false when it is full and every connection is inside a request.
    // The connections' mutex is held.
    bool MakeRoom();
    void Converse(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket,
                  const std::shared_ptr<SConnectionState>& pState, unsigned long long nConnection);
    // Joins the threads of the connections that have ended.
    void JoinEnded();

    Handler m_handler;
    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    int m_nIdleSeconds = kDefaultIdleSeconds;
    std::mutex m_connectionsMutex;
    struct SConnection {
        std::thread thread;
        std::shared_ptr<SConnectionState> pState;
    };
    // The connections by number, and the numbers of those that have ended; those not ended
    // are shut down by Close to wake their threads.
    std::map<unsigned long long, SConnection> m_connections;
    std::vector<unsigned long long> m_ended;
    unsigned long long m_nLastConnection = 0;
    // The connections shut down to make room that have not ended yet.
    size_t m_nDropped = 0;
};
