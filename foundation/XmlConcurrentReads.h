#pragma once

// Attribute readers (CXmlAttributeReader) of one document on several threads at once, each
// element read by one thread only. While a thread holds this scope its readers use nothing of
// the document but the element they read and its held-back attributes. An element whose
// attributes would need the document's shared look-ups (attributes in libxml2's list, not
// held back, or a node that is no plain element) reads as one without attributes, and the
// scope notes it: the caller drops what it read and reads the element again without the scope.
// Scopes do not nest.
class CXmlConcurrentReads
{
public:
    CXmlConcurrentReads();
    ~CXmlConcurrentReads();
    CXmlConcurrentReads(const CXmlConcurrentReads&) = delete;
    CXmlConcurrentReads& operator=(const CXmlConcurrentReads&) = delete;

    // Whether a reader of this thread met such an element since the last call; clears it.
    bool TakeRefused();

    // For the reader: whether the calling thread holds a scope, and the note.
    static bool IsActive();
    static void Refuse();
};
