#include "server/RestAnswerTooLarge.h"

#include <string>

namespace
{
std::string Describe(CRestAnswerTooLarge::EWhat what, uint64_t nSize, uint64_t nLimit)
{
    const std::string strSize = std::to_string(nSize);
    const std::string strLimit = std::to_string(nLimit);
    if (what == CRestAnswerTooLarge::EWhat::Parsed)
        return "Answer of the server too large: its JSON values would need about " + strSize +
               " bytes of memory, " + strLimit + " bytes allowed";
    return "Answer of the server too large: more than " + strLimit + " bytes (" + strSize + " bytes)";
}
} // namespace

CRestAnswerTooLarge::CRestAnswerTooLarge(EWhat what, uint64_t nSize, uint64_t nLimit)
    : std::runtime_error(Describe(what, nSize, nLimit)), m_what(what), m_size(nSize), m_limit(nLimit)
{
}
