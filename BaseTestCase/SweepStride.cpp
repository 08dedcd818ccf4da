#include "BaseTestCase/SweepStride.h"

#include <QString>
#include <QtGlobal>

CSweepStride::CSweepStride(int nDefaultStride) : m_nStride(qMax(1, nDefaultStride))
{
    const QString strSweep = qEnvironmentVariable("VELM_SELFTEST_SWEEP").trimmed();
    if (strSweep.compare(QStringLiteral("full"), Qt::CaseInsensitive) == 0) {
        m_nStride = 1;
        return;
    }
    bool bNumber = false;
    const int nStride = strSweep.toInt(&bNumber);
    if (bNumber && nStride >= 1 && nStride <= 1000000)
        m_nStride = nStride;
}

bool CSweepStride::Visits(long long nPoint, int nPass) const
{
    return (nPoint + nPass) % m_nStride == 0;
}
