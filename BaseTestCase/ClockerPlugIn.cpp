#include "BaseTestCase/ClockerPlugIn.h"

#include "BaseTestCase/ClockerListener.h"
#include "BaseTestCase/ClockerModel.h"
#include "BaseTestCase/ClockerXmlHook.h"

#include <cppunit/TestResult.h>
#include <cppunit/XmlOutputter.h>

ClockerPlugIn::ClockerPlugIn() = default;

ClockerPlugIn::~ClockerPlugIn()
{
    DeleteRetired();
    Delete({m_pListener, m_pModel, m_pXmlHook});
}

void ClockerPlugIn::Delete(const SPieces& pieces)
{
    delete pieces.pListener;
    delete pieces.pModel;
    delete pieces.pXmlHook;
}

void ClockerPlugIn::DeleteRetired()
{
    for (const SPieces& pieces : m_retired)
        Delete(pieces);
    m_retired.clear();
}

void ClockerPlugIn::initialize(CppUnit::TestFactoryRegistry*, const CppUnit::PlugInParameters& parameters)
{
    if (m_pModel)
        m_retired.push_back({m_pListener, m_pModel, m_pXmlHook});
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
    for (const SPieces& pieces : m_retired)
        pEventManager->removeListener(pieces.pListener);
    if (m_pListener)
        pEventManager->removeListener(m_pListener);
}

void ClockerPlugIn::addXmlOutputterHooks(CppUnit::XmlOutputter* pOutputter)
{
    if (m_pXmlHook)
        pOutputter->addHook(m_pXmlHook);
}

void ClockerPlugIn::removeXmlOutputterHooks() {}

void ClockerPlugIn::uninitialize(CppUnit::TestFactoryRegistry*)
{
    DeleteRetired();
}
