#pragma once

#include <QString>

// The raw resource of type "RTF" with the id from the resource module (":/kalmoro/rtf/<id>.rtf"),
// its bytes read in the ANSI code page; empty when the module does not hold it.
QString LoadRtfResource(unsigned nId);
