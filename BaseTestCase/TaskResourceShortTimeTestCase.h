#pragma once

// The short-time suite of the dynamic variant matrix (registry "TaskResourceShortTime").
#include "BaseTestCase/TaskResourceDynamicTestCase.h"

class CTaskResourceShortTimeTestCase : public CTaskResourceDynamicTestCase
{
    CPPUNIT_TEST_SUB_SUITE(CTaskResourceShortTimeTestCase, CTaskResourceDynamicTestCase);
    CPPUNIT_TEST_SUITE_END();

public:
    void Variant1() override;
    void Variant2() override;
    void Variant3() override;
    void Variant4() override;
    // The steps of the long-time suite's.
    void Variant5() override;

    void setUp() override;
};
