#include "BaseCalss/document/ArrayLink.h"

#include "BaseCalss/model/Serial.h"

CArrayLink::~CArrayLink()
{
    RemoveAll();
}

void CArrayLink::RemoveAll()
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    CTypedPtrArrayPlus<CSerial*>::RemoveAll();
}
