#pragma once

// A portfolio member taken out of the portfolio for as long as it is written on its own: no
// parent, its own pool reference, ids back to its own range, the status date not before its
// start. Everything is put back when the scope ends, also after an exception.
#include <QtGlobal>

class CPack;

class CDetachedMember
{
public:
    // pParent: where the member goes back to.
    CDetachedMember(CPack* pPack, CPack* pMain, CPack* pParent, qint64 nPackId);
    ~CDetachedMember();
    CDetachedMember(const CDetachedMember&) = delete;
    CDetachedMember& operator=(const CDetachedMember&) = delete;

private:
    CPack* m_pPack;
    CPack* m_pMain;
    CPack* m_pParent;
    qint64 m_nPackId;
    qint64 m_nWbsCode;
};
