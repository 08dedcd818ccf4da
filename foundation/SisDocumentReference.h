#pragma once

#include <QString>

#include <optional>

// The server document reference: the path-like text that stands for a document stored on
// the integration server wherever a file path would (document path, recent files, the
// command line of a new instance):
//   "<address>/<kind>/<client>/<document>/<version a>/<version b>/<lock type>/<plan>/
//    <new from template>/<read-only>/<test case>/<name>"
// The address may itself hold "/", so readers cut it off by its length; the parts after
// it are numbered 0 (the kind word) to 10 (the name, with "/" written as "%2F").

enum ESisDocumentKind {
    SisKindTemplate = 0,
    SisKindProject = 1,
    SisKindPortfolio = 2,
    SisKindCombine = 3,
    SisKindUnknown = 4
};

// Builds the reference. A given name has every "/" written as "%2F" and becomes a single
// blank when empty; without a name (std::nullopt) the name part stays empty. A kind
// outside 0..3 leaves the kind word empty.
QString FormatSisDocumentReference(const QString& strServerAddress, int nKind, int nClientId, int nDocumentId,
                                   const std::optional<QString>& name, int nLockType, int nPlanFlag, int nTestCaseFlag,
                                   int nVersionIdA, int nVersionIdB, int nNewFromTemplate, int nReadOnly);

// Part nIndex (0 to 10) of a reference built with strServerAddress: the address and its
// separator are cut by length (not compared), the rest split at every "/", each piece
// trimmed, "%2F" turned back into "/". Throws CInvalidArgException for an index outside
// the pieces.
QString GetSisDocumentReferencePart(const QString& strServerAddress, const QString& strReference, int nIndex);

// Parts 1 to 9 as numbers, converted as the run-time library's _wtoi does (leading
// blanks, a sign, digits up to the first other character; no number reads as 0).
// Throws CInvalidArgException like GetSisDocumentReferencePart.
int GetSisDocumentReferenceNumber(const QString& strServerAddress, const QString& strReference, int nIndex);

// 0 "template", 1 "project", 2 "portfolio", 3 "combine" (exact, case-sensitive); 4 else.
int ParseSisDocumentKind(const QString& strKind);
