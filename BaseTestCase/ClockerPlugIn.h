#pragma once

#include <cppunit/plugin/TestPlugIn.h>

class ClockerListener;
class ClockerModel;
class ClockerXmlHook;

// The timing plug-in as an external CppUnit runner loads it: owns a model, a listener on it
// and an XML hook on it, all made by initialize ("text" as the exact command line turns the
// printout on). The run function of the program builds the same pieces itself.
class ClockerPlugIn : public CppUnitTestPlugIn
{
public:
    ClockerPlugIn();
    ~ClockerPlugIn() override;
    ClockerPlugIn(const ClockerPlugIn&) = delete;
    ClockerPlugIn& operator=(const ClockerPlugIn&) = delete;

    void initialize(CppUnit::TestFactoryRegistry* pRegistry, const CppUnit::PlugInParameters& parameters) override;
    void addListener(CppUnit::TestResult* pEventManager) override;
    void removeListener(CppUnit::TestResult* pEventManager) override;
    void addXmlOutputterHooks(CppUnit::XmlOutputter* pOutputter) override;
    void removeXmlOutputterHooks() override;
    void uninitialize(CppUnit::TestFactoryRegistry* pRegistry) override;

private:
    // Deletes what initialize made.
    void Release();

    ClockerListener* m_pListener = nullptr;
    ClockerModel* m_pModel = nullptr;
    ClockerXmlHook* m_pXmlHook = nullptr;
};
