#include "BaseCalss/document/DetachedMember.h"

#include "BaseCalss/model/Pack.h"

#include <algorithm>

CDetachedMember::CDetachedMember(CPack* pPack, CPack* pMain, CPack* pParent, qint64 nPackId)
    : m_pPack(pPack), m_pMain(pMain), m_pParent(pParent), m_nPackId(nPackId), m_nWbsCode(pPack->m_nWbsCode)
{
    pPack->m_nWbsCode = 0;
    pPack->m_pParent = nullptr;
    pPack->m_nReferenceMode = 1;
    pPack->m_nTypeReference = 1;
    pPack->m_pReference = pMain->GetReference();
    pPack->OffsetIds(-nPackId);
    pPack->m_timeStatus = std::max(pPack->m_timeStart, pPack->m_timeStatus);
}

CDetachedMember::~CDetachedMember()
{
    m_pPack->OffsetIds(m_nPackId);
    m_pPack->m_nWbsCode = m_nWbsCode;
    m_pPack->m_pParent = m_pParent;
    m_pPack->m_nReferenceMode = 2;
    m_pPack->m_nTypeReference = 2;
    m_pPack->m_pReference = nullptr;
    m_pMain->InvalidateIndex();
}
