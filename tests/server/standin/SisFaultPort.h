#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The fault port of the stand-in integration server: a plain TCP listener on 127.0.0.1 that
// reads one request and then misbehaves on purpose, chosen by the first path segment:
//   /cut/           a JSON answer whose body stops half-way (the connection closes before
//                   the announced length)
//   /silent/        no answer at all; the connection is held open
//   /drip_head/     the status line and header, one byte every 100 ms
//   /drip/          a header announcing 1 MB, then the body one byte every 100 ms
//   /drip_chunked/  a chunked body of one-byte chunks, one every 100 ms
//   /redirect/      302 to the redirect target (a path of the main listener)
//   /big_length/    a header announcing 1 GiB, then a JSON array of numbers
//   /big_stream/    a JSON array of numbers without a length, ended by closing
//   /big_chunked/   a JSON array of numbers in chunks of 16 KiB
// anything else gets its connection closed without an answer. Beside it a second port never
// takes a connection: its one-place queue is kept full, so a client's connection attempt
// stays unanswered. Every connection has its
// own thread; each stops when the client goes, after kHoldSeconds, or when the port
// closes, and a streamed body stops after kMaxStreamBytes.
class CSisFaultPort
{
public:
    static constexpr int kHoldSeconds = 120;
    static constexpr size_t kMaxStreamBytes = 64 * 1024 * 1024;

    CSisFaultPort();
    ~CSisFaultPort();
    // The address that /redirect/ sends clients to; set before Open.
    void SetRedirectTarget(const std::string& strTarget) { m_strRedirectTarget = strTarget; }
    // Binds a free port of 127.0.0.1 and starts serving; returns the port. Opens the full
    // port too.
    int Open();
    int FullPort() const { return m_nFullPort; }
    void Close();

private:
    void Serve();
    void Answer(boost::asio::ip::tcp::socket& socket);
    // Writes all bytes, waiting in short slices so that a client that stops reading never
    // holds the thread past the port's close or kHoldSeconds; false once the client is gone.
    bool Send(boost::asio::ip::tcp::socket& socket, const std::string& strBytes);
    // Writes the bytes one at a time (each its own chunk when bChunked) with a pause
    // between; false once the client is gone.
    bool Drip(boost::asio::ip::tcp::socket& socket, const std::string& strBytes, bool bChunked);
    void Hold(boost::asio::ip::tcp::socket& socket);
    void StreamNumbers(boost::asio::ip::tcp::socket& socket, bool bChunked);

    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
    std::mutex m_connectionsMutex;
    std::vector<std::thread> m_connections;
    std::atomic<bool> m_bStop{false};
    std::string m_strRedirectTarget;
    boost::asio::ip::tcp::acceptor m_fullAcceptor;
    boost::asio::ip::tcp::socket m_filler;
    int m_nFullPort = 0;
};
