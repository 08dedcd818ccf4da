#include "BaseTestCase/ClockerPlugIn.h"

#include "BaseTestCase/ClockerListener.h"
#include "BaseTestCase/ClockerModel.h"
#include "BaseTestCase/ClockerXmlHook.h"

#include <cppunit/TestResult.h>
#include <cppunit/XmlOutputter.h>

ClockerPlugIn::ClockerPlugIn() = default;

ClockerPlugIn::~ClockerPlugIn()
{
    Release();
}

void ClockerPlugIn::Release()
{
    delete m_pListener;
    delete m_pModel;
    delete m_pXmlHook;
    m_pListener = nullptr;
    m_pModel = nullptr;
    m_pXmlHook = nullptr;
}

void ClockerPlugIn::initialize(CppUnit::TestFactoryRegistry*, const CppUnit::PlugInParameters& parameters)
{
    // A second initialisation replaces the pieces of the first (which are freed, not lost).
    Release();
    const bool bTextOutput = parameters.getCommandLine() == "text";
    m_pModel = new ClockerModel();
    m_pListener = new ClockerListener(m_pModel, bTextOutput);
    m_pXmlHook = new ClockerXmlHook(m_pModel);
}

void ClockerPlugIn::addListener(CppUnit::TestResult* pEventManager)
{
    if (m_pListener)
        pEventManager->addListener(m_pListener);
}

void ClockerPlugIn::removeListener(CppUnit::TestResult* pEventManager)
{
    if (m_pListener)
        pEventManager->removeListener(m_pListener);
}

void ClockerPlugIn::addXmlOutputterHooks(CppUnit::XmlOutputter* pOutputter)
{
    if (m_pXmlHook)
        pOutputter->addHook(m_pXmlHook);
}

void ClockerPlugIn::removeXmlOutputterHooks() {}

void ClockerPlugIn::uninitialize(CppUnit::TestFactoryRegistry*) {}
