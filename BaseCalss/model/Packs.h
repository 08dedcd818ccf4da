#pragma once

// A list of packs. Never deletes its packs: the owning pack does.
#include "platform/TypedPtrListPlus.h"

class CPack;

class CPacks : public CTypedPtrListPlus<CPack*>
{
public:
    explicit CPacks(int nBlockSize = 10) : CTypedPtrListPlus<CPack*>(nBlockSize) {}
};
