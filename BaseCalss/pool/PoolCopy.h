#pragma once

// Copies of a pool document (a project's own pool, a filtered copy of the program's pool):
// the pool's text read into a document of its own, so that a failed copy leaves every pool
// as it was. User-interface thread only, like the commands that copy.
#include "foundation/XmlDocument.h"

class CXmlError;

#include <QString>
#include <QtGlobal>

class CPoolCopy
{
public:
    // A new document holding the pool text; throws CXmlError (naming strSource) when the
    // text cannot be read or does not fit into the room a copy may take.
    static CXmlDocument Read(const QString& strXml, const QString& strSource);

    // Why a copy failed, in words: the error's description, else its code's meaning.
    static QString FailureReason(const CXmlError& error);

    // The most characters of pool text a copy may take; 0 (the default) sets no limit.
    // Tests set it to make a copy fail as when memory runs out.
    static qint64 s_nLimit;
};
