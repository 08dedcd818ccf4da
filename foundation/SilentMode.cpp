#include "foundation/SilentMode.h"

int g_bSilent = 0;
