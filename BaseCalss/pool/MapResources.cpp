#include "BaseCalss/pool/MapResources.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"

bool CMapResources::IsEqual(const CMapResources& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (const auto& entry : *this) {
        int nValue = 0;
        if (!other.Lookup(entry.key, nValue) || nValue != entry.value)
            return false;
    }
    return true;
}

void CMapResources::Copy(const CMapResources& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (const auto& entry : other)
        (*this)[entry.key] = entry.value;
}

void CMapResources::SaveXML(const CXmlNode& element) const
{
    const CXmlDocument document = element.GetOwnerDocument();
    for (const auto& entry : *this) {
        const CXmlNode child = element.AppendChild(document.CreateElement(u"map"));
        SetAttributIntXML(child, u"id", entry.key);
        SetAttributBoolXML(child, u"select", entry.value != 0);
    }
}

void CMapResources::LoadXML(const CXmlNode& element)
{
    for (const CXmlNode node : element.SelectNodes(u"map")) {
        const int nId = GetAttributIntXML(node, u"id", 0);
        (*this)[nId] = GetAttributBoolXML(node, u"select", false) ? 1 : 0;
    }
}

void CMapResources::SortItems(int nMode, CResourceReference* pReference, int nType)
{
    m_arraySort.RemoveAll();
    m_arraySort.SetSize(GetCount());
    qsizetype nIndex = 0;
    for (const auto& entry : *this) {
        CSortHelper& item = m_arraySort[nIndex++];
        item.m_nId = entry.key;
        switch (nMode) {
        case 0:
            item.m_nTag = CSortHelper::tagInt1;
            item.m_nKey1 = entry.key;
            break;
        case 1:
            item.m_nTag = CSortHelper::tagText;
            item.m_strKey = pReference->GetResourceName(nType, entry.key, 0, 0) + FormatText(u"%09d", entry.key);
            break;
        case 2:
            item.m_nTag = CSortHelper::tagText;
            item.m_strKey = pReference->GetResourceCode(nType, entry.key) + FormatText(u"%09d", entry.key);
            break;
        case 6: {
            item.m_nTag = CSortHelper::tagDouble;
            const CCostExeprions* pCosts = pReference->GetCostExeptions(nType, entry.key);
            item.m_dKey = pCosts ? pCosts->GetCostAt(0) : 0.0;
            break;
        }
        default:
            // Unused modes: the list holds the ids in map order, unsorted.
            item.m_nTag = CSortHelper::tagInt1;
            item.m_nKey1 = entry.key;
            break;
        }
    }
    const bool bKnownMode = nMode == 0 || nMode == 1 || nMode == 2 || nMode == 6;
    if (bKnownMode && m_arraySort.GetSize() > 1)
        CQArray<CSortHelper>::QuickSort(m_arraySort.GetData(), m_arraySort.GetSize(), true);
}

void ArchiveStoreMapResources(CArchive& ar, const CMapResources& map)
{
    ar.WriteInt32Count(map.GetCount());
    for (const auto& entry : map)
        ar << qint32(entry.key) << qint32(entry.value);
}

void ArchiveLoadMapResources(CArchive& ar, CMapResources& map)
{
    map.RemoveAll();
    const int nCount = ar.ReadInt32Count(8);
    for (int i = 0; i < nCount; ++i) {
        qint32 nId = 0;
        qint32 nValue = 0;
        ar >> nId >> nValue;
        map[nId] = nValue;
    }
}
