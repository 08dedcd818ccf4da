#pragma once

#include <chrono>
#include <cstdint>

// The limits of every exchange of the REST client with the integration server: how long it
// waits for the connection, for the answer's first byte and between pieces of the body, and
// how large an answer (body bytes, and the memory of its parsed JSON values) it takes. A
// plain value; the client reads it from the settings key at each Init, tests set their own.
class CRestLimits
{
public:
    static constexpr int kDefaultConnectSeconds = 10;
    static constexpr int kDefaultFirstByteSeconds = 60;
    static constexpr int kDefaultIdleSeconds = 30;
    static constexpr int kDefaultMaxAnswerMB = 256;
    static constexpr int kMaxSeconds = 3600;
    static constexpr int kMaxAnswerMB = 4096;

    // The limits stored beside the settings record, in its key and in its kind of value
    // (integers "Server.nConnectTimeout", "Server.nFirstByteTimeout", "Server.nIdleTimeout"
    // in seconds, "Server.nMaxAnswerMB"), read only; a value missing or outside 1..3600 s
    // (1..4096 MiB) is taken as its default.
    static CRestLimits FromSettings();
    // The same from the four stored values.
    static CRestLimits FromValues(int nConnectSeconds, int nFirstByteSeconds, int nIdleSeconds, int nMaxAnswerMB);

    // The library's own time-out, which it restarts at every read and write: a backstop
    // behind the three waits above, never shorter than any of them.
    std::chrono::milliseconds LibraryTimeout() const;

    // Connecting (address lookup, connection, TLS handshake) and sending the request head.
    std::chrono::milliseconds m_connectTimeout{std::chrono::seconds(kDefaultConnectSeconds)};
    // From the last byte of the request sent to the end of the answer's header.
    std::chrono::milliseconds m_firstByteTimeout{std::chrono::seconds(kDefaultFirstByteSeconds)};
    // The body must advance by one read block (64 KiB) or end within every such span.
    std::chrono::milliseconds m_idleTimeout{std::chrono::seconds(kDefaultIdleSeconds)};
    // Bytes of one answer's body; also the bound of the estimated memory of its JSON values.
    uint64_t m_nMaxAnswerBytes = uint64_t(kDefaultMaxAnswerMB) * 1024 * 1024;
};
