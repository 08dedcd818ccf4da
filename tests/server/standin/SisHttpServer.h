#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

// The stand-in's HTTP/1.1 listener on 127.0.0.1: one thread per connection, at most
// kMaxConnections at once (a connection beyond them is answered 503 and closed), persistent
// connections, request bodies with Content-Length or chunked, kept in a buffer that grows as
// their bytes arrive. Each answer goes out with its Content-Length in as few writes as the
// socket takes, so a large download is not held up by a hand-over per small block.
class CSisHttpServer
{
public:
    using Handler = std::function<SSisHttpAnswer(SSisHttpRequest&)>;

    // A longer request head ends the connection without an answer; a larger body is answered
    // 413 and the connection is closed.
    static constexpr size_t kMaxHead = 1024 * 1024;
    static constexpr unsigned long long kMaxBody = 2ULL * 1024 * 1024 * 1024;
    static constexpr size_t kMaxConnections = 256;

    explicit CSisHttpServer(Handler handler);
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
    // Starts the connection's thread, or answers 503 and closes it when the listener is full
    // or no thread can be made.
    void Admit(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket);
    void Converse(const std::shared_ptr<boost::asio::ip::tcp::socket>& pSocket, unsigned long long nConnection);
    // Joins the threads of the connections that have ended.
    void JoinEnded();

    Handler m_handler;
    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_connectionsMutex;
    // The connections' threads by number, and the numbers of those that have ended.
    std::map<unsigned long long, std::thread> m_connections;
    std::vector<unsigned long long> m_ended;
    unsigned long long m_nLastConnection = 0;
    // The open connections, shut down by Close to wake their threads.
    std::set<int> m_openSockets;
};
