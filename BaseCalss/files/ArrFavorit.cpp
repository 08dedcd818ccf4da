#include "BaseCalss/files/ArrFavorit.h"

#include "BaseCalss/files/Favorit.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"

#include <memory>

CArrFavorit::~CArrFavorit()
{
    RemoveAll();
}

void CArrFavorit::RemoveAll()
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        delete GetData()[i];
    CTypedPtrArrayPlus<CFavorit*>::RemoveAll();
}

void CArrFavorit::RemoveAllKeep()
{
    CTypedPtrArrayPlus<CFavorit*>::RemoveAll();
}

void CArrFavorit::Copy(const CArrFavorit& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (qsizetype i = 0; i < other.GetSize(); ++i) {
        CFavorit* pFavorit = new CFavorit;
        pFavorit->Copy(*other.GetData()[i]);
        Add(pFavorit);
    }
}

bool CArrFavorit::IsEqual(const CArrFavorit& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (qsizetype i = 0; i < GetSize(); ++i) {
        if (!GetData()[i]->IsEqual(*other.GetData()[i]))
            return false;
    }
    return true;
}

void CArrFavorit::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetSize());
        for (qsizetype i = 0; i < GetSize(); ++i)
            GetData()[i]->StoreArchive(ar);
        return;
    }
    // A record is at least its view type and a one-byte name.
    const int nCount = ar.ReadInt32Count(5);
    for (int i = 0; i < nCount; ++i) {
        auto pFavorit = std::make_unique<CFavorit>();
        pFavorit->LoadArchive(ar);
        Add(pFavorit.release());
    }
}

void CArrFavorit::SaveXML(const CXmlNode& element) const
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        GetData()[i]->SaveXML(element);
}

void CArrFavorit::LoadXML(const CXmlNode& element)
{
    for (const CXmlNode& child : element.SelectNodes(u"favorit")) {
        auto pFavorit = std::make_unique<CFavorit>();
        pFavorit->LoadXML(child);
        Add(pFavorit.release());
    }
}
