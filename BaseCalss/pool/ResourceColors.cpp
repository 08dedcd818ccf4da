#include "BaseCalss/pool/ResourceColors.h"

#include "platform/Archive.h"

CResourceColors::~CResourceColors()
{
    RemoveAllDelete();
}

void CResourceColors::RemoveAllDelete()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    RemoveAll();
}

void CResourceColors::Write(CArchive& ar) const
{
    ar.WriteInt32Count(GetCount());
    for (POSITION position = GetHeadPosition(); position;) {
        const CResourceColor* pColor = GetNext(position);
        ar << qint32(pColor->m_nId) << qint32(pColor->m_nKind) << qint32(pColor->m_nColor);
    }
}
