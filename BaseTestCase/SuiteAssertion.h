#pragma once

// The assertions of the assignment-calculation suites. Each reports a failure the way a plain
// CppUnit condition does ("assertion failed", detail "Expression: " and the expression), at
// the suite's own location and line, so that a report names the same place whichever build
// ran it. The figure helpers compare exactly: the read-backs are already rounded.
#include <QString>

#include <cstdint>

class CSimulationTestCase;

// Fails the running test when the condition does not hold; a non-empty strDetail (the figures
// or the element checked) follows the expression as a detail of its own.
void SuiteAssert(bool bCondition, const char* pszLocation, int nLine, const QString& strExpression,
                 const QString& strDetail = QString());

// "READBACK == EXPECTED": the expected value is written as the suite writes it ("12.5",
// "1.0") and compared with the read-back as that decimal literal.
void SuiteAssertFigure(const char* pszLocation, int nLine, const QString& strReadBack, double dActual,
                       const char* pszExpected);

// "LEFT == RIGHT" for two figures that must be exactly equal. The expression is the comparison
// as written; the figures (and strDetail, which names the pass of a loop) follow as a detail.
void SuiteAssertEqual(const char* pszLocation, int nLine, const char* pszLeft, double dLeft, const char* pszRight,
                      double dRight, const QString& strDetail = QString());

// "EXPRESSION" for a whole number that must equal nExpected; the failure adds the actual value.
void SuiteAssertInt(const char* pszLocation, int nLine, const QString& strExpression, long long nActual,
                    long long nExpected);

// "MakeDateTime( _T( "dd.mm.yy hh:mm" ) ) == g_pSuperDialog->m_task.GetStartTime()" (or
// GetFinishTime()): the model time of the text against the working copy's start or finish;
// the message shows the date the panel holds.
void SuiteAssertDate(const char* pszLocation, int nLine, const char* pszDate, bool bFinish, std::int64_t nActual);

// The expression text of a resource read-back: "NAME( KIND, ARRAY[ INDEX ] )".
QString ResourceReadBack(const char* pszName, int nTypeResource, const char* pszArray, int nIndex);

// A read-back of one assignment of the panel's working copy, by the name the suites write.
enum class EResourceReadBack {
    Utilization,                // GetResourceUtilization
    UtilizationAdd,             // GetResourceUtilizationAdd
    LabourIntensity,            // GetScaledResourceLabourIntensity
    LabourIntensityCompensator, // GetScaledResourceLabourIntensityCompensator
};

// "READBACK( KIND, ARRAY[ INDEX ] ) == EXPECTED" for the assignment of resource id nId, which
// the suite holds in its id array pszArray at nIndex.
void SuiteAssertResource(const CSimulationTestCase& fixture, const char* pszLocation, int nLine,
                         EResourceReadBack readBack, int nTypeResource, const char* pszArray, int nIndex, int nId,
                         const char* pszExpected);
