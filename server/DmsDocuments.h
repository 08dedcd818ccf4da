#pragma once

#include <QString>

class CArrayDBDocument;

// Fills the array with the documents of the server projects (ids separated by blanks), as
// records; empties it first. False, with the array empty, when the request failed (it is
// reported). Attributes the server leaves out read as 0 or empty.
bool DBLoadDmsDocuments(int nClientId, const QString& strProjectIds, CArrayDBDocument& arrDocuments);
