#include "BaseCalss/resources/ResourceAmounts.h"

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
