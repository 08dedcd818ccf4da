#include "BaseCalss/pool/NodeIdCursor.h"

#include "foundation/XmlHelpers.h"

CXmlNode CNodeIdCursor::FindById(int nId)
{
    while (m_nIndex < m_pList.GetLength()) {
        const CXmlNode element = m_pList.GetItem(m_nIndex);
        const int nElementId = GetAttributIntXML(element, u"id", 0);
        if (nElementId < nId) {
            ++m_nIndex;
            continue;
        }
        if (nElementId == nId) {
            ++m_nIndex;
            return element;
        }
        return CXmlNode();
    }
    return CXmlNode();
}
