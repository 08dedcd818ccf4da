#pragma once

#include <cstddef>
#include <functional>

// The bytes of a document that arrive while it is read (a download): the reader waits for
// the bytes it needs and has each range it reads accepted first. Made by who receives the
// bytes; the functions are called from several threads at once.
struct SXmlArrival {
    // Blocks until the first nBytes have arrived: true. For the whole size, true only once
    // the bytes are known to be complete and final. False when they never will arrive.
    std::function<bool(size_t nBytes)> wait;
    // Whether the bytes [p, p + nBytes), which have arrived, may be read as they are (the
    // receiver's encoding check); ranges are cut before '<'. Empty: all may.
    std::function<bool(const char* p, size_t nBytes)> accept;
};
