#pragma once

// The long-time suite of the dynamic variant matrix (registry "TaskResourceLongTime").
#include "BaseTestCase/TaskResourceDynamicTestCase.h"

class CTaskResourceLongTimeTestCase : public CTaskResourceDynamicTestCase
{
    CPPUNIT_TEST_SUB_SUITE(CTaskResourceLongTimeTestCase, CTaskResourceDynamicTestCase);
    CPPUNIT_TEST_SUITE_END();

public:
    qint64 GetProjectStart() override;
    qint64 GetProjectFinish() override;
    qint64 GetTaskStart() override;
    qint64 GetTaskFinish() override;
    QString GetEmployeeExceptions(int nIndex) override;

    void Variant1() override;
    void Variant2() override;
    void Variant3() override;
    void Variant4() override;
    // The same steps in the short-time suite.
    void Variant5() override;

    void setUp() override;
};
