#include "BaseCalss/files/MapLock.h"

CMapLock::~CMapLock()
{
    RemoveAllDelete();
}
