#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/Assert.h"
#include "foundation/TraceScope.h"

// Interim: the capacity engine has not landed yet; nothing creates capacity data.

void CBase::DeleteCapacityData()
{
    VELM_ASSERT(!m_pResourceInfos && !m_pResourceInfosTestCaseExpect);
}

bool CBase::IsGroupingActive() const
{
    return GetControlConfig(false)->m_bGroupItem && GetControlConfig(false)->IsGroupingAllowed(GetControl(), {});
}

void CBase::GetSelectedResourceNodes(QList<CResourceInfo*>& list) const
{
    if (m_pResourceInfo)
        list.append(m_pResourceInfo);
}

void CKalmoroDoc::UpdateResourceInfos(bool bBuild)
{
    CTraceScope trace(u"CKalmoroDoc::UpdateResourceInfos");
    (void)bBuild;
    m_pBase->m_pResourceNode = nullptr;
    m_pBase->m_pResourceInfo = nullptr;
}

void CKalmoroDoc::DialogUseResource(int nResourceKind, int nValue)
{
    (void)nResourceKind;
    (void)nValue;
}

void CKalmoroDoc::DialogUseTasks(int nResourceKind, int nValue, CPack* pPack)
{
    (void)nResourceKind;
    (void)nValue;
    (void)pPack;
}
