#include "BaseCalss/model/Plan.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Plans.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <algorithm>

SPlanTreeIo g_planTreeIo;

CPlan::CPlan() = default;

CPlan::~CPlan() = default;

void CPlan::SaveXML(const CXmlNode& parent)
{
    const CXmlNode element = parent.AppendChild(parent.GetOwnerDocument().CreateElement(u"plan"));
    SetAttributInt64XML(element, u"id", m_nId);
    SetAttributStringXML(element, u"name", m_strName);
    SetAttributStringXML(element, u"uuid", m_strUuid);

    // The baseline's tree is written without view order.
    m_pack.m_nViewOrder = 0;
    for (CTask* pTask : m_pack.m_tasks)
        pTask->m_nViewOrder = 0;
    for (CPack* pSub : m_pack.m_packs)
        pSub->SetViewOrderAll(0);
    m_pack.m_nViewOrder = 0;

    if (!g_planTreeIo.pfnSaveProjectXml) {
        theLogger.Log(1, u"CPlan::SaveXML: no project XML writer, baseline %I64d written without its tree", m_nId);
        return;
    }
    g_planTreeIo.pfnSaveProjectXml(&m_pack, element, true, false);
}

void CPlan::LoadXML(const CXmlNode& element)
{
    m_nId = GetAttributInt64XML(element, u"id", 0);
    m_strName = GetAttributStringXML(element, u"name");
    m_strUuid = GetAttributStringXML(element, u"uuid");
    const CXmlNode subproject = element.GetFirstChildElement(u"subproject");
    if (subproject.IsNull())
        return;
    if (!g_planTreeIo.pfnLoadProjectXml) {
        theLogger.Log(1, u"CPlan::LoadXML: no project XML reader, baseline %I64d read without its tree", m_nId);
        return;
    }
    g_planTreeIo.pfnLoadProjectXml(&m_pack, subproject, nullptr);
}

void CPlan::ReadArchive(CArchive& ar)
{
    ar >> m_strName;
    if (ar.GetSchema() > 46) {
        ar >> m_nId;
    } else {
        quint32 nId = 0;
        ar >> nId;
        m_nId = qint64(nId);
    }
    if (ar.GetSchema() >= 64)
        ar >> m_strUuid;
    if (!g_planTreeIo.pfnSerializePack)
        ar.ThrowException(CArchiveException::genericException, QStringLiteral("no reader of the baseline's tree"));
    CMapShapes mapShapes;
    if (!g_planTreeIo.pfnSerializePack(&m_pack, ar, &mapShapes, true, true))
        ar.ThrowException(CArchiveException::badSchema, QStringLiteral("baseline tree refused"));
}

void CPlan::WriteArchive(CArchive& ar)
{
    ar << m_strName;
    ar << qint64(m_nId);
    ar << m_strUuid;
    if (!g_planTreeIo.pfnSerializePack)
        ar.ThrowException(CArchiveException::genericException, QStringLiteral("no writer of the baseline's tree"));
    m_pack.SetSortKeyAll(0);
    g_planTreeIo.pfnSerializePack(&m_pack, ar, nullptr, true, true);
}

void CPlan::ClearSignatures()
{
    CPacks packs;
    m_pack.GetAllPacks(packs);
    for (CPack* pPack : packs) {
        for (QString& strSignature : pPack->m_strSignature)
            strSignature.clear();
    }
}

void CPlans::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        for (CPlan* pPlan : *this)
            pPlan->WriteArchive(ar);
        return;
    }
    // The smallest record: an empty name, a 32-bit id and a pack header.
    const int nCount = ar.ReadInt32Count(8);
    for (int n = 0; n < nCount; ++n) {
        auto* pPlan = new CPlan;
        try {
            pPlan->ReadArchive(ar);
        } catch (...) {
            delete pPlan;
            throw;
        }
        pPlan->ClearSignatures();
        // A baseline keeps no baselines of its own.
        pPlan->m_pack.m_plans.RemoveAllDelete();
        AddTail(pPlan);
    }
}

CPlan* CPlans::FindPlan(qint64 nId) const
{
    for (CPlan* pPlan : *this) {
        if (pPlan->m_nId == nId)
            return pPlan;
    }
    return nullptr;
}

qint64 CPlans::GetMaxId() const
{
    qint64 nMax = 0;
    for (const CPlan* pPlan : *this)
        nMax = std::max(nMax, pPlan->m_nId);
    return nMax;
}

void CPlans::RemoveAllDelete()
{
    while (!IsEmpty())
        delete RemoveHead();
}
