#include "foundation/XmlConcurrentReads.h"

namespace
{
// The calling thread's scope state: 0 none, 1 active, 2 active with a refused element.
thread_local int t_nState = 0;
} // namespace

CXmlConcurrentReads::CXmlConcurrentReads()
{
    t_nState = 1;
}

CXmlConcurrentReads::~CXmlConcurrentReads()
{
    t_nState = 0;
}

bool CXmlConcurrentReads::TakeRefused()
{
    const bool bRefused = t_nState == 2;
    t_nState = 1;
    return bRefused;
}

bool CXmlConcurrentReads::IsActive()
{
    return t_nState != 0;
}

void CXmlConcurrentReads::Refuse()
{
    if (t_nState != 0)
        t_nState = 2;
}
