#pragma once

#include "server/RestLimits.h"

#include <cpprest/http_client.h>

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class CRestAnswerBuffer;

// Reads an answer's body while it still arrives. Started by ExchangeWithinLimits on its
// calling thread when a 200 answer announces a length (of at least kMinSize bytes) that the
// buffer pins in place; stopped on that thread, after the buffer was told how the body
// ended (End), before the exchange returns or throws: stop must wait until nothing reads
// the buffer any more.
struct SRestEarlyReader {
    static constexpr size_t kMinSize = size_t(1) << 20;
    std::function<void(const std::shared_ptr<CRestAnswerBuffer>& pBody, size_t nSize)> start;
    std::function<void()> stop;
};

// One exchange of the REST client with the integration server under its limits: sends the
// request through the client, waits on the calling thread for the answer's header and its
// whole body, and hands back the answer with the body read into a CRestAnswerBuffer (its
// extract calls no longer wait). What the library alone would wait for or take without bound
// is refused:
// - time-outs (CRestLimits): the request head must be on its way within the connect
//   time-out, the answer's header complete within the first-byte time-out after the
//   request went out, and the body must advance by a read block or end within every idle
//   time-out. The request is then cancelled and the library's own time-out error is thrown:
//   web::http::http_exception with the code ETIMEDOUT and its text ("Connection timed out").
// - size: a body announced or received beyond the cap throws CRestAnswerTooLarge; the rest
//   of it is not read.
// - redirects: the client's configuration follows none; a 3xx answer throws
//   CRestRedirectError naming its target, and its body is not read.
// Transport failures and the library's body errors pass through unchanged.
// pEarly: a reader of the body while it arrives (see SRestEarlyReader).
web::http::http_response ExchangeWithinLimits(web::http::client::http_client& client, web::http::http_request& request,
                                              const CRestLimits& limits, const SRestEarlyReader* pEarly = nullptr);

// The whole body of an answer that ExchangeWithinLimits handed back, read once out of its
// buffer (no hand-over to another thread, no further copies).
std::vector<unsigned char> ReadAnswerBody(web::http::http_response& response);
// The same bytes without first filling the array with zeros, for large answers; an answer
// that ExchangeWithinLimits received hands its array over without a copy.
QByteArray ReadAnswerBytes(web::http::http_response& response);

// Reads an answer's body (already complete) as JSON the way the library does (content type,
// charset, parser), after checking that the estimated memory of its values stays within the
// cap (CRestAnswerTooLarge otherwise).
web::json::value ExtractJsonWithinLimits(web::http::http_response& response, const CRestLimits& limits);
