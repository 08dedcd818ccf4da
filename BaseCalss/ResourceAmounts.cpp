#include "BaseCalss/ResourceAmounts.h"

CResourceAmounts::~CResourceAmounts()
{
    RemoveAllDelete();
}

void CResourceAmounts::RemoveAllDelete()
{
    for (CResourceAmount* pAmount : *this)
        delete pAmount;
    RemoveAll();
}
