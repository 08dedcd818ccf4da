#include "BaseCalss/model/DmsDocument.h"

bool CDmsDocument::operator!=(const CDmsDocument& other) const
{
    return m_nId != other.m_nId || m_nProjectId != other.m_nProjectId || m_nFolderId != other.m_nFolderId
        || m_strParentUuid != other.m_strParentUuid || m_strName != other.m_strName
        || m_strDescription != other.m_strDescription || m_nFileSize != other.m_nFileSize
        || m_timeCreated != other.m_timeCreated || m_strCreatedUserId != other.m_strCreatedUserId
        || m_strCreatedUserName != other.m_strCreatedUserName || m_strLocalFile != other.m_strLocalFile;
}
