#pragma once

// The sample projects below the program's data folder ("samples" and below) belong to the
// pool file "Kalmoro.xml" nearest above them; opening one with another pool in use is worth
// a warning.
#include <QString>

class CKalmoroDoc;

// The pool file of a sample project: the nearest "Kalmoro.xml" from the project's folder up
// to the data folder; empty for a path outside the data folder's "samples" tree or when
// none exists.
QString FindSamplePoolFile(const QString& strPath);
// Warns (message 31608, during an MCP call into the document's hints) when the sample's
// pool differs from the pool in use; true when it warned. Never for a server pool.
bool WarnSamplePoolMismatch(CKalmoroDoc* pDoc, const QString& strPath);
