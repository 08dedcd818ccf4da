#include "BaseCalss/document/ProgressLine.h"

void CProgressLine::FreeAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}
