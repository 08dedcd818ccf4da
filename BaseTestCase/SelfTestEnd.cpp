#include "BaseTestCase/SelfTestEnd.h"

#include "platform/TerminationSignal.h"

#include <cppunit/Asserter.h>
#include <cppunit/TestResult.h>

namespace
{
bool s_bFailed = false;
} // namespace

CSelfTestEnd::CSelfTestEnd(CppUnit::TestResult& result) : m_result(result)
{
    s_bFailed = false;
}

bool CSelfTestEnd::IsRequested()
{
    return CTerminationSignal::Arrived() != 0;
}

QString CSelfTestEnd::Text()
{
    return QStringLiteral("the run was ended by %1").arg(CTerminationSignal::ArrivedName());
}

void CSelfTestEnd::CheckStep()
{
    if (s_bFailed || !IsRequested())
        return;
    s_bFailed = true;
    CppUnit::Asserter::fail(Text().toStdString());
}

void CSelfTestEnd::endTest(CppUnit::Test*)
{
    if (IsRequested())
        m_result.stop();
}
