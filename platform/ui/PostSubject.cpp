#include "platform/ui/PostSubject.h"

#include <unordered_map>

namespace
{
quint64 g_nNextPostSerial = 1;

std::unordered_map<quint64, CPostSubject*>& LiveSubjects()
{
    static std::unordered_map<quint64, CPostSubject*> mapLive;
    return mapLive;
}
} // namespace

CPostSubject::CPostSubject() : m_nPostSerial(g_nNextPostSerial++)
{
    LiveSubjects().emplace(m_nPostSerial, this);
}

CPostSubject::~CPostSubject()
{
    LiveSubjects().erase(m_nPostSerial);
}

// A copy is another object: it gets a serial number of its own.
CPostSubject::CPostSubject(const CPostSubject&) : CPostSubject() {}

CPostSubject& CPostSubject::operator=(const CPostSubject&)
{
    return *this;
}

CPostSubject* CPostSubject::FromPostSerial(quint64 nSerial)
{
    const auto it = LiveSubjects().find(nSerial);
    return it == LiveSubjects().end() ? nullptr : it->second;
}
