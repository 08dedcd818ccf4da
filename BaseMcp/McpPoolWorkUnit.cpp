#include "BaseMcp/McpPoolWorkUnit.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"
#include "foundation/StaticTables.h"

#include <memory>

namespace
{
std::unique_ptr<CResourceReference> g_pWorkCopy;

int CountNodes(const CResourceReference& pool, QStringView strPath)
{
    const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
    return root.IsNull() ? 0 : int(root.SelectNodes(strPath).GetLength());
}
} // namespace

void McpPoolWorkUnitDiscard()
{
    if (!g_pWorkCopy)
        return;
    g_pWorkCopy.reset();
    // The pool in use took the lock when the unit opened: the server's pool lock first,
    // then the lock file.
    g_reference.m_lock.Unlock();
    g_reference.m_lock.CLock::Unlock();
}

CResourceReference* McpPoolWorkCopy()
{
    return g_pWorkCopy.get();
}

void McpPoolWorkUnitAdopt(CResourceReference* pCopy)
{
    g_pWorkCopy.reset(pCopy);
}

bool McpPoolRequireWorkUnit(SMcpRequest& request)
{
    if (g_pWorkCopy)
        return true;
    request.strError = CMcpText::Load(34505);
    return false;
}

CMcpJson McpPoolDescriptionJson()
{
    const CResourceReference& pool = g_pWorkCopy ? *g_pWorkCopy : g_reference;
    CMcpJson description = CMcpJson::object();
    const bool bFile = pool.m_nClientId == -1;
    description["source"] = CMcpJson::string(bFile ? "file" : "sis");
    if (bFile)
        description["path"] = McpJsonString(pool.m_strFileName);
    else
        description["client"] = McpJsonString(pool.m_strClientName);
    description["roles"] = CMcpJson::number(CountNodes(pool, g_strItemPaths[0]));
    description["teams"] = CMcpJson::number(CountNodes(pool, g_strItemPaths[1]));
    description["employees"] = CMcpJson::number(CountNodes(pool, u"employees/employee_group"));
    description["calendars"] = CMcpJson::number(CountNodes(pool, g_strCalendarPath));
    description["workUnit"] = CMcpJson::string(g_pWorkCopy ? "open" : "closed");
    return description;
}
