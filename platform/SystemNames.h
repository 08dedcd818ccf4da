#pragma once

#include <QString>

// Names of the machine and of the user running the program, in full.
class CSystemNames
{
public:
    // The host name; empty when it cannot be read.
    static QString ComputerName();
    // The login name of the real user id (from the user database, else $USER); empty
    // when neither is known.
    static QString UserName();
};
