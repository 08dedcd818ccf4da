#include "BaseCalss/MapLock.h"

CMapLock::~CMapLock()
{
    RemoveAllDelete();
}
