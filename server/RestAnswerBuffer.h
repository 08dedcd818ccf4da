#pragma once

#include <cpprest/astreambuf.h>

#include <QByteArray>

#include <condition_variable>
#include <mutex>

// Where the library writes an answer's body: one growing byte array, read afterwards through
// the answer's ordinary extraction calls or taken whole by TakeBytes. Each write is done when
// it returns, and its task says so with a scheduler that runs continuations at once: the
// library's next read of the body is started on its own network thread instead of being
// handed to another thread of its pool for every block of 64 KiB.
// Not seekable; reads through the stream never wait (the exchange reads only a complete body).
// The bytes are guarded by a mutex: Reserve may come from the waiting thread while the
// library writes.
// Early readers: once Pin holds the announced length in place, the bytes that have arrived
// may be read at Pinned() without the mutex, after WaitFor said they are there; they never
// move and are never written again. A write past the pinned room goes aside (joined to the
// bytes by Unpin) and fails the early readers, as do Fail and an end short of the length.
class CRestAnswerBuffer : public concurrency::streams::details::streambuf_state_manager<uint8_t>
{
public:
    CRestAnswerBuffer();

    // Room for this many bytes in all (the announced length), so the body is not moved
    // while it grows.
    void Reserve(size_t nBytes);
    // The unread bytes; the buffer is empty afterwards.
    QByteArray TakeBytes();

    // Pins room for nBytes (the announced length, more than 0), before anything is read:
    // true when the buffer holds it, so early readers may start.
    bool Pin(size_t nBytes);
    // The pinned bytes; valid while the buffer lives.
    const char* Pinned() const { return m_pPinned; }
    // Blocks until the first nBytes have arrived: true. The whole pinned length counts as
    // arrived only once End confirmed it. False once the early read failed or the body ended
    // without them.
    bool WaitFor(size_t nBytes);
    // The body is complete (or, bFailed, the exchange failed); wakes the early readers.
    void End(bool bFailed);
    // After the early readers have gone: the bytes written aside join the others.
    void Unpin();

    bool can_seek() const override { return false; }
    bool has_size() const override { return false; }
    size_t buffer_size(std::ios_base::openmode) const override { return 0; }
    void set_buffer_size(size_t, std::ios_base::openmode) override {}
    size_t in_avail() const override;
    pos_type getpos(std::ios_base::openmode) const override { return static_cast<pos_type>(traits::eof()); }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return static_cast<pos_type>(traits::eof()); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return static_cast<pos_type>(traits::eof());
    }
    bool acquire(uint8_t*& ptr, size_t& count) override;
    void release(uint8_t*, size_t) override {}

protected:
    pplx::task<int_type> _putc(uint8_t ch) override;
    pplx::task<size_t> _putn(const uint8_t* ptr, size_t count) override;
    pplx::task<int_type> _bumpc() override;
    int_type _sbumpc() override;
    pplx::task<int_type> _getc() override;
    int_type _sgetc() override;
    pplx::task<int_type> _nextc() override;
    pplx::task<int_type> _ungetc() override;
    pplx::task<size_t> _getn(uint8_t* ptr, size_t count) override;
    size_t _scopy(uint8_t* ptr, size_t count) override;
    pplx::task<bool> _sync() override;
    uint8_t* _alloc(size_t) override { return nullptr; }
    void _commit(size_t) override {}

private:
    // Reads up to nCount bytes (nullptr: skips them); advances unless bPeek.
    size_t Read(uint8_t* pTarget, size_t nCount, bool bPeek);
    int_type ReadOne(bool bAdvance);
    // Appends the bytes (aside when they do not fit the pinned room).
    size_t Write(const char* pBytes, size_t nCount);

    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    qsizetype m_nRead = 0; // bytes of m_bytes already read
    // Early readers: the pinned room, the bytes past it, and how the body went.
    std::condition_variable m_arrived;
    const char* m_pPinned = nullptr;
    size_t m_nPinned = 0;
    QByteArray m_aside;
    bool m_bEnded = false;
    bool m_bFailed = false;
};
