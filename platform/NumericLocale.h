#pragma once

// The C run-time's number conventions. The application object takes the user's locale for
// every category (setlocale(LC_ALL, "")), so under a desktop that writes a decimal comma
// printf, strtod and sscanf would write and read "1,5". The program writes and reads
// numbers with a point in files, on the wire and in its own texts; entries that build an
// application object give the numbers back to the "C" locale right after it.
class CNumericLocale
{
public:
    // Sets LC_NUMERIC to "C"; the other categories keep the user's locale.
    static void UseDecimalPoint();
};
