#pragma once

#include <cppunit/plugin/TestPlugIn.h>

#include <vector>

class ClockerListener;
class ClockerModel;
class ClockerXmlHook;

// The timing plug-in as an external CppUnit runner loads it: owns a model, a listener on it
// and an XML hook on it, all made by initialize ("text" as the exact command line turns the
// printout on). The run function of the program builds the same pieces itself.
//
// A second initialize (the library loaded by a second plug-in manager, which hands out the
// same object) makes new pieces but keeps the earlier ones alive: a test result or an
// outputter may still hold them. removeListener takes every listener of this plug-in off the
// result; uninitialize frees the earlier pieces; the destructor frees everything.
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
    // The pieces one initialize made.
    struct SPieces {
        ClockerListener* pListener = nullptr;
        ClockerModel* pModel = nullptr;
        ClockerXmlHook* pXmlHook = nullptr;
    };
    static void Delete(const SPieces& pieces);
    void DeleteRetired();

    ClockerListener* m_pListener = nullptr;
    ClockerModel* m_pModel = nullptr;
    ClockerXmlHook* m_pXmlHook = nullptr;
    // The pieces of earlier initializations, oldest first.
    std::vector<SPieces> m_retired;
};
