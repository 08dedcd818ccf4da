#include "BaseTestCase/SuiteAssertion.h"

#include "BaseTestCase/SimulationTestCase.h"
#include "foundation/DateTimeText.h"

#include <cppunit/Asserter.h>
#include <cppunit/Message.h>
#include <cppunit/SourceLine.h>

void SuiteAssert(bool bCondition, const char* pszLocation, int nLine, const QString& strExpression,
                 const QString& strDetail)
{
    if (bCondition)
        return;
    CppUnit::Message message("assertion failed", "Expression: " + strExpression.toStdString());
    if (!strDetail.isEmpty())
        message.addDetail(strDetail.toStdString());
    CppUnit::Asserter::fail(message, CppUnit::SourceLine(pszLocation, nLine));
}

void SuiteAssertFigure(const char* pszLocation, int nLine, const QString& strReadBack, double dActual,
                       const char* pszExpected)
{
    const QString strExpected = QString::fromLatin1(pszExpected);
    bool bNumber = false;
    const double dExpected = strExpected.toDouble(&bNumber);
    const QString strExpression = strReadBack + QStringLiteral(" == ") + strExpected;
    if (bNumber && dActual == dExpected)
        return;
    CppUnit::Message message("assertion failed", "Expression: " + strExpression.toStdString());
    message.addDetail("Actual: " + QString::number(dActual, 'g', 17).toStdString());
    CppUnit::Asserter::fail(message, CppUnit::SourceLine(pszLocation, nLine));
}

void SuiteAssertEqual(const char* pszLocation, int nLine, const char* pszLeft, double dLeft, const char* pszRight,
                      double dRight, const QString& strDetail)
{
    if (dLeft == dRight)
        return;
    CppUnit::Message message("assertion failed", std::string("Expression: ") + pszLeft + " == " + pszRight);
    message.addDetail(QStringLiteral("Actual: %1 against %2%3")
                          .arg(dLeft, 0, 'f', 3)
                          .arg(dRight, 0, 'f', 3)
                          .arg(strDetail)
                          .toStdString());
    CppUnit::Asserter::fail(message, CppUnit::SourceLine(pszLocation, nLine));
}

void SuiteAssertInt(const char* pszLocation, int nLine, const QString& strExpression, long long nActual,
                    long long nExpected)
{
    if (nActual == nExpected)
        return;
    CppUnit::Message message("assertion failed", "Expression: " + strExpression.toStdString());
    message.addDetail("Actual: " + std::to_string(nActual));
    CppUnit::Asserter::fail(message, CppUnit::SourceLine(pszLocation, nLine));
}

void SuiteAssertDate(const char* pszLocation, int nLine, const char* pszDate, bool bFinish, std::int64_t nActual)
{
    const QString strDate = QString::fromLatin1(pszDate);
    const QString strExpression =
        QStringLiteral("MakeDateTime( _T( \"%1\" ) ) == g_pSuperDialog->m_task.%2()")
            .arg(strDate, bFinish ? QStringLiteral("GetFinishTime") : QStringLiteral("GetStartTime"));
    if (MakeDateTime(strDate) == nActual)
        return;
    CppUnit::Message message("assertion failed", "Expression: " + strExpression.toStdString());
    message.addDetail("Actual: " + FormatDateTime(nActual).toStdString());
    CppUnit::Asserter::fail(message, CppUnit::SourceLine(pszLocation, nLine));
}

QString ResourceReadBack(const char* pszName, int nTypeResource, const char* pszArray, int nIndex)
{
    static const char* const pszKinds[] = {"typeResourceEmployeeRole", "typeResourceTeam",
                                           "typeResourceEmployee",     "typeResourceMaterial",
                                           "typeResourceMachineRole",  "typeResourceMachine"};
    const QString strKind =
        QString::fromLatin1(nTypeResource >= 0 && nTypeResource < 6 ? pszKinds[nTypeResource] : "typeResourceEmployee");
    return QStringLiteral("%1( %2, %3[ %4 ] )")
        .arg(QString::fromLatin1(pszName), strKind, QString::fromLatin1(pszArray))
        .arg(nIndex);
}

void SuiteAssertResource(const CSimulationTestCase& fixture, const char* pszLocation, int nLine,
                         EResourceReadBack readBack, int nTypeResource, const char* pszArray, int nIndex, int nId,
                         const char* pszExpected)
{
    const char* pszName = "";
    double dActual = 0;
    switch (readBack) {
    case EResourceReadBack::Utilization:
        pszName = "GetResourceUtilization";
        dActual = fixture.GetResourceUtilization(nTypeResource, nId);
        break;
    case EResourceReadBack::UtilizationAdd:
        pszName = "GetResourceUtilizationAdd";
        dActual = fixture.GetResourceUtilizationAdd(nTypeResource, nId);
        break;
    case EResourceReadBack::LabourIntensity:
        pszName = "GetScaledResourceLabourIntensity";
        dActual = fixture.GetScaledResourceLabourIntensity(nTypeResource, nId);
        break;
    case EResourceReadBack::LabourIntensityCompensator:
        pszName = "GetScaledResourceLabourIntensityCompensator";
        dActual = fixture.GetScaledResourceLabourIntensityCompensator(nTypeResource, nId);
        break;
    }
    SuiteAssertFigure(pszLocation, nLine, ResourceReadBack(pszName, nTypeResource, pszArray, nIndex), dActual,
                      pszExpected);
}
