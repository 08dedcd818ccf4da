#include "BaseCalss/model/ArrayDBDocument.h"

#include "BaseCalss/model/DmsDocument.h"

CArrayDBDocument::~CArrayDBDocument()
{
    RemoveAll();
}

void CArrayDBDocument::RemoveAll()
{
    // Take each record out before deleting it, so the array never holds a dangling pointer.
    while (GetSize() > 0) {
        CDmsDocument* pDocument = GetAt(0);
        RemoveAt(0);
        delete pDocument;
    }
}

void CArrayDBDocument::Copy(const CArrayDBDocument& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (qsizetype i = 0; i < other.GetSize(); ++i)
        Add(new CDmsDocument(*other.GetAt(i)));
}

bool CArrayDBDocument::Remove(CDmsDocument* pDocument)
{
    return CTypedPtrArrayPlus<CDmsDocument*>::Remove(pDocument);
}

bool CArrayDBDocument::IsDifferent(const CArrayDBDocument& other) const
{
    if (GetSize() != other.GetSize())
        return true;
    for (qsizetype i = 0; i < GetSize(); ++i) {
        if (*GetAt(i) != *other.GetAt(i))
            return true;
    }
    return false;
}
