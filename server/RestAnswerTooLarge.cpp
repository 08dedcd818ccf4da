#include "server/RestAnswerTooLarge.h"

#include <string>

namespace
{
std::string Describe(CRestAnswerTooLarge::EWhat what, uint64_t nSize, uint64_t nLimit)
{
    const std::string strSize = std::to_string(nSize);
    const std::string strLimit = std::to_string(nLimit);
    if (what == CRestAnswerTooLarge::EWhat::Parsed)
        return "Antwort des Servers zu gro\xC3\x9F: ihre JSON-Werte br\xC3\xA4uchten etwa " + strSize +
               " Bytes Speicher, erlaubt sind " + strLimit + " Bytes";
    return "Antwort des Servers zu gro\xC3\x9F: mehr als " + strLimit + " Bytes (" + strSize + " Bytes)";
}
} // namespace

CRestAnswerTooLarge::CRestAnswerTooLarge(EWhat what, uint64_t nSize, uint64_t nLimit)
    : std::runtime_error(Describe(what, nSize, nLimit)), m_what(what), m_size(nSize), m_limit(nLimit)
{
}
