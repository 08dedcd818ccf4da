#include "server/RestAnswerBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace
{
// Runs every task it is given at once, on the thread that hands it over.
class CImmediateScheduler final : public pplx::scheduler_interface
{
public:
    void schedule(pplx::TaskProc_t proc, void* pParameter) override { proc(pParameter); }
};

pplx::task_options Immediately()
{
    static const auto pScheduler = std::make_shared<CImmediateScheduler>();
    return pplx::task_options(pScheduler);
}

template <typename T> pplx::task<T> Done(T value)
{
    return pplx::task_from_result<T>(value, Immediately());
}
} // namespace

CRestAnswerBuffer::CRestAnswerBuffer() : streambuf_state_manager<uint8_t>(std::ios_base::in | std::ios_base::out) {}

void CRestAnswerBuffer::Reserve(size_t nBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nBytes <= size_t(m_bytes.capacity()))
        return;
    try {
        m_bytes.reserve(qsizetype(nBytes));
    } catch (const std::bad_alloc&) {
        // Only a hint: a length the memory cannot hold at once is taken as it arrives.
    }
}

QByteArray CRestAnswerBuffer::TakeBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray bytes = std::move(m_bytes);
    if (m_nRead > 0)
        bytes.remove(0, m_nRead);
    m_nRead = 0;
    return bytes;
}

bool CRestAnswerBuffer::Pin(size_t nBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first bytes may be there already: the library writes them as they come with the header.
    if (nBytes == 0 || m_pPinned || m_nRead != 0 || size_t(m_bytes.size()) > nBytes ||
        size_t(m_bytes.capacity()) < nBytes)
        return false;
    m_pPinned = m_bytes.constData();
    m_nPinned = nBytes;
    return true;
}

bool CRestAnswerBuffer::WaitFor(size_t nBytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto bDecided = [&]() {
        return m_bFailed || m_bEnded || (nBytes < m_nPinned && size_t(m_bytes.size()) >= nBytes);
    };
    m_arrived.wait(lock, bDecided);
    return !m_bFailed && size_t(m_bytes.size()) >= nBytes;
}

void CRestAnswerBuffer::End(bool bFailed)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bEnded = true;
        m_bFailed = m_bFailed || bFailed || (m_pPinned && size_t(m_bytes.size()) != m_nPinned);
    }
    m_arrived.notify_all();
}

void CRestAnswerBuffer::Unpin()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pPinned = nullptr;
    m_nPinned = 0;
    if (!m_aside.isEmpty())
        m_bytes.append(std::exchange(m_aside, QByteArray()));
}

size_t CRestAnswerBuffer::in_avail() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return size_t(m_bytes.size() - m_nRead);
}

bool CRestAnswerBuffer::acquire(uint8_t*& ptr, size_t& count)
{
    ptr = nullptr;
    count = 0;
    return false;
}

pplx::task<CRestAnswerBuffer::int_type> CRestAnswerBuffer::_putc(uint8_t ch)
{
    (void)Write(reinterpret_cast<const char*>(&ch), 1);
    return Done<int_type>(ch);
}

pplx::task<size_t> CRestAnswerBuffer::_putn(const uint8_t* ptr, size_t count)
{
    return Done<size_t>(Write(reinterpret_cast<const char*>(ptr), count));
}

size_t CRestAnswerBuffer::Write(const char* pBytes, size_t nCount)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pPinned) {
            m_bytes.append(pBytes, qsizetype(nCount));
            return nCount;
        }
        // Pinned: what does not fit the room in place waits aside; the readers give up.
        if (!m_aside.isEmpty() || size_t(m_bytes.size()) + nCount > m_nPinned) {
            m_aside.append(pBytes, qsizetype(nCount));
            m_bFailed = true;
        } else {
            m_bytes.append(pBytes, qsizetype(nCount));
        }
    }
    m_arrived.notify_all();
    return nCount;
}

size_t CRestAnswerBuffer::Read(uint8_t* pTarget, size_t nCount, bool bPeek)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t nRead = std::min(nCount, size_t(m_bytes.size() - m_nRead));
    if (pTarget && nRead > 0)
        std::memcpy(pTarget, m_bytes.constData() + m_nRead, nRead);
    if (!bPeek)
        m_nRead += qsizetype(nRead);
    return nRead;
}

CRestAnswerBuffer::int_type CRestAnswerBuffer::ReadOne(bool bAdvance)
{
    uint8_t ch = 0;
    return Read(&ch, 1, !bAdvance) == 1 ? int_type(ch) : traits::eof();
}

pplx::task<CRestAnswerBuffer::int_type> CRestAnswerBuffer::_bumpc()
{
    return Done<int_type>(ReadOne(true));
}

CRestAnswerBuffer::int_type CRestAnswerBuffer::_sbumpc()
{
    return ReadOne(true);
}

pplx::task<CRestAnswerBuffer::int_type> CRestAnswerBuffer::_getc()
{
    return Done<int_type>(ReadOne(false));
}

CRestAnswerBuffer::int_type CRestAnswerBuffer::_sgetc()
{
    return ReadOne(false);
}

pplx::task<CRestAnswerBuffer::int_type> CRestAnswerBuffer::_nextc()
{
    (void)Read(nullptr, 1, false);
    return Done<int_type>(ReadOne(false));
}

pplx::task<CRestAnswerBuffer::int_type> CRestAnswerBuffer::_ungetc()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nRead == 0)
        return Done<int_type>(traits::eof());
    --m_nRead;
    return Done<int_type>(int_type(uint8_t(m_bytes[m_nRead])));
}

pplx::task<size_t> CRestAnswerBuffer::_getn(uint8_t* ptr, size_t count)
{
    return Done<size_t>(Read(ptr, count, false));
}

size_t CRestAnswerBuffer::_scopy(uint8_t* ptr, size_t count)
{
    return Read(ptr, count, true);
}

pplx::task<bool> CRestAnswerBuffer::_sync()
{
    return Done<bool>(true);
}
