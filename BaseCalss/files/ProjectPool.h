#pragma once

// The resource pool inside project files. A project file carries the part of the pool the
// project uses, so that it opens where that pool is not at hand: the project archive holds
// it as one text (the pool's XML document) after the header of the root pack, the project
// XML as the "reference" element of the pack's element.
//
// Writers take a working copy of the project's pool: in pool mode 0 (the project owns a
// private pool) a full copy, in modes 1 (the application's pool) and 2 (no pool of its own)
// a copy reduced to the calendars and records the project uses (CPack::AddResourcesToFilter,
// completed by CResourceFilter::AddReferencedEntries), both without "search" attributes.
// Readers build the new pool apart and make it the pack's private pool (mode 0) only when
// it is complete: a refused pool leaves the pack and its pool as they were.
#include <exception>
#include <memory>

class CArchive;
class CPack;
class CResourceReference;
class CXmlNode;

// The pool text: the wide-string archive form of the pool document's XML. Storing checks
// that the text parses again and otherwise throws CArchiveException (nothing is written).
void ArchiveStoreReference(CArchive& ar, const CResourceReference& reference);
// Reads the text into the pool, upgraded and with its caches built. A text that is no pool
// document (not XML, a document type declaration, another document element) or fails to
// upgrade throws CArchiveException and leaves the pool as it was.
void ArchiveLoadReference(CArchive& ar, CResourceReference& reference);

// The working copy a writer stores for the pack: the pool mode is the root's (the pack's
// own when it has no parent); the pool is the root's, the application's pool when it has
// none.
std::unique_ptr<CResourceReference> CreateProjectPoolCopy(const CPack& pack);

// The pool copy of the archive header of a root pack, both directions.
void StoreProjectPool(CArchive& ar, const CPack& pack);
void LoadProjectPool(CArchive& ar, CPack& pack);

// The "reference" element of the project XML: appended to the pack's element; read from
// it. A null element gives the pack a private empty pool.
void SaveProjectPoolXML(const CPack& pack, const CXmlNode& packElement);
void LoadProjectPoolXML(CPack& pack, const CXmlNode& reference);

// LoadProjectPoolXML in two steps, for a reader that reads the pool while it reads the rest
// of the tree: the pool read apart, with its error or the pool version its read set (the
// application's version stays as it was), then given to the pack (the error raised there).
struct SProjectPoolRead {
    std::unique_ptr<CResourceReference> pPool;
    int nVersion = 0;
    std::exception_ptr pError;
};
SProjectPoolRead ReadProjectPoolXML(const CXmlNode& reference);
void AdoptProjectPoolXML(CPack& pack, SProjectPoolRead&& read);
