#include "BaseCalss/document/RootTypeReference.h"

#include "BaseCalss/model/Pack.h"

int GetRootTypeReference(const CShape* pShape)
{
    const CPack* pRoot = pShape ? pShape->GetRootPack() : nullptr;
    return pRoot ? pRoot->m_nTypeReference : 0;
}
