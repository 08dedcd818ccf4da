#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <thread>

// The fault port of the stand-in integration server: a plain TCP listener on 127.0.0.1 that
// reads one request and then misbehaves on purpose. A path beginning "/cut/" gets a JSON
// answer whose body stops half-way (the connection closes before the announced length);
// any other path gets its connection closed without an answer. One connection at a time;
// every read is bounded.
class CSisFaultPort
{
public:
    CSisFaultPort();
    ~CSisFaultPort();
    // Binds a free port of 127.0.0.1 and starts serving; returns the port.
    int Open();
    void Close();

private:
    void Serve();
    void Answer(boost::asio::ip::tcp::socket& socket);

    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
};
