#include "BaseCalss/document/LinkValues.h"

#include "BaseCalss/document/Base.h"

#include <cstring>

SLinkValues SLinkValues::Read(const CBase& base)
{
    SLinkValues values;
    values.nKind = base.m_typeNewSerial;
    values.nDelay = base.m_nInteractionWord[3];
    std::memcpy(&values.dDelayRelative, &base.m_nInteractionWord[4], sizeof(double));
    // The delay kind in the low half of the third int, the emphasis flag above it.
    values.nTypeDelay = base.m_nInteractionInt[2] & 0xFFFF;
    values.nColor = base.m_nInteractionInt[1];
    values.bBold = (base.m_nInteractionInt[2] & 0x10000) != 0;
    return values;
}

void SLinkValues::Write(CBase& base) const
{
    base.m_typeNewSerial = nKind;
    base.m_nInteractionWord[3] = nDelay;
    std::memcpy(&base.m_nInteractionWord[4], &dDelayRelative, sizeof(double));
    base.m_nInteractionInt[2] = (nTypeDelay & 0xFFFF) | (bBold ? 0x10000 : 0);
    base.m_nInteractionInt[1] = nColor;
}
