#include "server/RestExchange.h"

#include "server/RestAnswerBuffer.h"
#include "server/RestAnswerTooLarge.h"
#include "server/RestJsonSize.h"
#include "server/RestRedirectError.h"

#include <cpprest/containerstream.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

using web::http::http_request;
using web::http::http_response;

namespace
{
using Clock = std::chrono::steady_clock;

// The library reads a body in blocks of this size (its default chunk size) and reports
// progress after each: a body that does not bring one block within the idle time-out
// drips, whatever its framing.
constexpr uint64_t kReadBlock = 64 * 1024;
// How long a cancelled exchange is given to let go of its connection.
constexpr auto kCancelWait = std::chrono::seconds(10);

// What the library has reported of one exchange; shared with its task threads.
struct SExchangeProgress {
    std::mutex mutex;
    std::condition_variable changed;
    Clock::time_point tStart;
    bool bSent = false;          // the request head went out
    Clock::time_point tLastSent; // the last piece of the request went out
    bool bHeader = false;        // the answer's header is complete
    Clock::time_point tIdleFrom; // the body's last advance by a read block
    uint64_t nIdleMark = 0;      // body bytes at that advance
};

using CProgressPointer = std::shared_ptr<SExchangeProgress>;

// The moment the exchange's current step must be done by.
Clock::time_point Deadline(const SExchangeProgress& progress, const CRestLimits& limits)
{
    if (!progress.bSent)
        return progress.tStart + limits.m_connectTimeout;
    if (!progress.bHeader)
        return progress.tLastSent + limits.m_firstByteTimeout;
    return progress.tIdleFrom + limits.m_idleTimeout;
}

void WatchProgress(http_request& request, const CProgressPointer& pProgress, uint64_t nMaxBytes)
{
    request.set_progress_handler(
        [pProgress, nMaxBytes](web::http::message_direction::direction direction, utility::size64_t nSoFar) {
            std::lock_guard<std::mutex> lock(pProgress->mutex);
            const Clock::time_point tNow = Clock::now();
            if (direction == web::http::message_direction::upload) {
                pProgress->bSent = true;
                pProgress->tLastSent = tNow;
                return;
            }
            if (nSoFar >= pProgress->nIdleMark + kReadBlock) {
                pProgress->nIdleMark = nSoFar;
                pProgress->tIdleFrom = tNow;
            }
            // The library ends the exchange with this exception and hands it to the waiter.
            if (nSoFar > nMaxBytes)
                throw CRestAnswerTooLarge(CRestAnswerTooLarge::EWhat::Body, nSoFar, nMaxBytes);
        });
}

// Set when a task has ended, whatever its outcome; the outcome itself is read with get().
template <typename T> std::shared_ptr<bool> WhenEnded(const pplx::task<T>& task, const CProgressPointer& pProgress)
{
    auto pEnded = std::make_shared<bool>(false);
    task.then([pProgress, pEnded](pplx::task<T> ended) {
        try {
            ended.wait();
        } catch (...) {
            // Observed here so that an abandoned exchange never reports it unobserved.
        }
        std::lock_guard<std::mutex> lock(pProgress->mutex);
        *pEnded = true;
        pProgress->changed.notify_all();
    });
    return pEnded;
}

// Waits until the task has ended (true) or the current step's deadline has passed (false).
bool WaitWithinDeadlines(const std::shared_ptr<bool>& pEnded, const CProgressPointer& pProgress,
                         const CRestLimits& limits)
{
    std::unique_lock<std::mutex> lock(pProgress->mutex);
    while (!*pEnded) {
        const Clock::time_point tDeadline = Deadline(*pProgress, limits);
        if (Clock::now() >= tDeadline)
            return false;
        pProgress->changed.wait_until(lock, tDeadline);
    }
    return true;
}

// Cancels the exchange and waits, bounded, until the library has let go of it.
void Abandon(pplx::cancellation_token_source& cancel, const std::shared_ptr<bool>& pEnded,
             const CProgressPointer& pProgress)
{
    cancel.cancel();
    std::unique_lock<std::mutex> lock(pProgress->mutex);
    pProgress->changed.wait_for(lock, kCancelWait, [&pEnded]() { return *pEnded; });
}

[[noreturn]] void ThrowTimedOut()
{
    throw web::http::http_exception(ETIMEDOUT);
}

std::string HeaderValue(const http_response& response, const char* pszName)
{
    const auto it = response.headers().find(pszName);
    return it == response.headers().end() ? std::string() : it->second;
}
// Ends an early read of the body on every way out of the exchange: the buffer learns how
// the body ended, then the reader is waited for.
class CEarlyReadScope
{
public:
    CEarlyReadScope(const SRestEarlyReader* pEarly, std::shared_ptr<CRestAnswerBuffer> pBody)
        : m_pEarly(pEarly), m_pBody(std::move(pBody))
    {
    }
    ~CEarlyReadScope() { Stop(false); }
    CEarlyReadScope(const CEarlyReadScope&) = delete;
    CEarlyReadScope& operator=(const CEarlyReadScope&) = delete;

    void Start(size_t nAnnounced)
    {
        if (!m_pEarly || nAnnounced < SRestEarlyReader::kMinSize || !m_pBody->Pin(nAnnounced))
            return;
        m_bStarted = true;
        try {
            m_pEarly->start(m_pBody, nAnnounced);
        } catch (...) {
            Stop(false);
            throw;
        }
    }

    // bComplete: the body arrived whole.
    void Stop(bool bComplete)
    {
        if (!m_bStarted)
            return;
        m_bStarted = false;
        m_pBody->End(!bComplete);
        m_pEarly->stop();
        m_pBody->Unpin();
    }

private:
    const SRestEarlyReader* m_pEarly;
    std::shared_ptr<CRestAnswerBuffer> m_pBody;
    bool m_bStarted = false;
};
} // namespace

http_response ExchangeWithinLimits(web::http::client::http_client& client, http_request& request,
                                   const CRestLimits& limits, const SRestEarlyReader* pEarly)
{
    auto pProgress = std::make_shared<SExchangeProgress>();
    pProgress->tStart = Clock::now();
    WatchProgress(request, pProgress, limits.m_nMaxAnswerBytes);
    const auto pBody = std::make_shared<CRestAnswerBuffer>();
    request.set_response_stream(concurrency::streams::streambuf<uint8_t>(pBody).create_ostream());
    pplx::cancellation_token_source cancel;
    const pplx::task<http_response> headerTask = client.request(request, cancel.get_token());
    const std::shared_ptr<bool> pHeaderEnded = WhenEnded(headerTask, pProgress);
    if (!WaitWithinDeadlines(pHeaderEnded, pProgress, limits)) {
        Abandon(cancel, pHeaderEnded, pProgress);
        ThrowTimedOut();
    }
    http_response response = headerTask.get();
    {
        std::lock_guard<std::mutex> lock(pProgress->mutex);
        pProgress->bHeader = true;
        pProgress->tIdleFrom = Clock::now();
    }
    const pplx::task<http_response> bodyTask = response.content_ready();
    const std::shared_ptr<bool> pBodyEnded = WhenEnded(bodyTask, pProgress);
    const int nStatus = response.status_code();
    if (nStatus >= 300 && nStatus < 400) {
        Abandon(cancel, pBodyEnded, pProgress);
        throw CRestRedirectError(nStatus, HeaderValue(response, "Location"));
    }
    utility::size64_t nAnnounced = 0;
    if (response.headers().match(web::http::header_names::content_length, nAnnounced) &&
        nAnnounced > limits.m_nMaxAnswerBytes) {
        Abandon(cancel, pBodyEnded, pProgress);
        throw CRestAnswerTooLarge(CRestAnswerTooLarge::EWhat::Body, nAnnounced, limits.m_nMaxAnswerBytes);
    }
    pBody->Reserve(size_t(nAnnounced));
    CEarlyReadScope early(pEarly, pBody);
    if (nStatus == web::http::status_codes::OK && nAnnounced > 0)
        early.Start(size_t(nAnnounced));
    if (!WaitWithinDeadlines(pBodyEnded, pProgress, limits)) {
        Abandon(cancel, pBodyEnded, pProgress);
        ThrowTimedOut();
    }
    bodyTask.get();
    early.Stop(true);
    // Read from here on like the library's own buffer.
    response._get_impl()->set_instream(concurrency::streams::streambuf<uint8_t>(pBody).create_istream());
    return response;
}

std::vector<unsigned char> ReadAnswerBody(http_response& response)
{
    // The library's own extraction, called directly: its task would hand the vector over
    // through another thread and copy it twice on the way.
    return response._get_impl()->_extract_vector();
}

QByteArray ReadAnswerBytes(http_response& response)
{
    const auto& pImpl = response._get_impl();
    if (pImpl->instream()) {
        if (const auto pBody = std::dynamic_pointer_cast<CRestAnswerBuffer>(pImpl->instream().streambuf().get_base()))
            return pBody->TakeBytes();
    }
    // As the library's extraction: everything the buffer holds, read in one call that cannot
    // block since the body is complete; its error when the answer has no stream.
    if (!pImpl->instream()) {
        (void)pImpl->_extract_vector();
        return QByteArray();
    }
    auto buffer = pImpl->instream().streambuf();
    const size_t nSize = buffer.in_avail();
    QByteArray bytes(qsizetype(nSize), Qt::Uninitialized);
    auto* pBytes = reinterpret_cast<unsigned char*>(bytes.data());
    const size_t nRead = nSize != 0 ? buffer.getn(pBytes, nSize).get() : 0;
    if (nRead < nSize)
        std::memset(pBytes + nRead, 0, nSize - nRead);
    return bytes;
}

web::json::value ExtractJsonWithinLimits(http_response& response, const CRestLimits& limits)
{
    std::vector<unsigned char> bytes = response.extract_vector().get();
    const uint64_t nParsed = EstimateParsedJsonBytes(bytes.data(), bytes.size());
    if (nParsed > limits.m_nMaxAnswerBytes)
        throw CRestAnswerTooLarge(CRestAnswerTooLarge::EWhat::Parsed, nParsed, limits.m_nMaxAnswerBytes);
    // Handed back to the answer, so that the library's own extraction reads it: its content
    // type and charset rules and its parser stay as they are.
    response._get_impl()->set_instream(concurrency::streams::bytestream::open_istream(std::move(bytes)));
    return response._get_impl()->_extract_json();
}
