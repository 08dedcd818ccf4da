#include "BaseCalss/formats/MspResourceKindChooser.h"

namespace
{
CMspResourceKindChooser* g_pMspResourceKindChooser = nullptr;
}

CMspResourceKindChooser* GetMspResourceKindChooser()
{
    return g_pMspResourceKindChooser;
}

void SetMspResourceKindChooser(CMspResourceKindChooser* pChooser)
{
    g_pMspResourceKindChooser = pChooser;
}
