#pragma once

#include <cstdint>
#include <stdexcept>

// An answer of the integration server that is larger than the client takes: its body (as
// announced or as received so far) or the memory its JSON values would take when parsed.
// Carries both sizes in bytes; what() names them for the trace log (the user's text:
// RestErrorUserText).
class CRestAnswerTooLarge : public std::runtime_error
{
public:
    enum class EWhat {
        Body,   // body bytes, announced or received
        Parsed, // estimated memory of the parsed JSON values
    };

    CRestAnswerTooLarge(EWhat what, uint64_t nSize, uint64_t nLimit);

    EWhat m_what;
    uint64_t m_size;
    uint64_t m_limit;
};
