#include "BaseCalss/files/ProjectPool.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <algorithm>
#include <iterator>

namespace
{
// What a pool text must be before anything reads it: a parsed document with the pool's
// document element and without a document type declaration (none is ever written, and
// one would let the text declare entities).
QString CheckPoolText(const CXmlDocument& document)
{
    for (const CXmlNode& child : document.GetChildNodes()) {
        if (child.GetNodeType() == EXmlNodeType::DocumentType)
            return QStringLiteral("the pool copy carries a document type declaration");
    }
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull() || root.GetNodeName().compare(u"kalmoro_reference", Qt::CaseInsensitive) != 0)
        return QStringLiteral("the pool copy has no \"kalmoro_reference\" element");
    return QString();
}

// Makes the pool the pack's private pool, deleting the one it owned.
void AdoptPool(CPack& pack, std::unique_ptr<CResourceReference> pPool)
{
    if (pack.m_nReferenceMode == 0 && pack.m_pReference && pack.m_pReference != &g_reference)
        delete pack.m_pReference;
    pack.m_pReference = pPool.release();
    pack.m_nReferenceMode = 0;
}
} // namespace

void ArchiveStoreReference(CArchive& ar, const CResourceReference& reference)
{
    CTraceScope scope(u"ArchiveStoreReference");
    const QString strXml = reference.m_pXmlDocument.GetXml();
    // Stored only when it loads again; otherwise the project file could not be opened.
    CXmlDocument check = CXmlDocument::Create();
    InitDocumentXML(check);
    if (!check.LoadXml(strXml))
        ar.ThrowException(CArchiveException::genericException,
                          QStringLiteral("the pool copy does not parse again: ") + check.GetParseError().strReason);
    ar << strXml;
}

void ArchiveLoadReference(CArchive& ar, CResourceReference& reference)
{
    CTraceScope scope(u"ArchiveLoadReference");
    QString strXml;
    ar >> strXml;
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.LoadXml(strXml))
        ar.ThrowException(CArchiveException::genericException,
                          QStringLiteral("the pool copy is not XML: ") + document.GetParseError().strReason);
    const QString strProblem = CheckPoolText(document);
    if (!strProblem.isEmpty())
        ar.ThrowException(CArchiveException::genericException, strProblem);

    const CXmlDocument previous = reference.m_pXmlDocument;
    const int nPreviousVersion = g_nReferenceVersion;
    int nPreviousStep[g_nPoolKindCount];
    std::copy(std::begin(reference.m_nStep), std::end(reference.m_nStep), std::begin(nPreviousStep));
    bool bCachesTouched = false;
    try {
        reference.m_pXmlDocument = document;
        reference.Upgrade();
        bCachesTouched = true;
        reference.BuildCaches();
    } catch (const CXmlError& error) {
        reference.m_pXmlDocument = previous;
        g_nReferenceVersion = nPreviousVersion;
        std::copy(std::begin(nPreviousStep), std::end(nPreviousStep), std::begin(reference.m_nStep));
        if (bCachesTouched)
            reference.BuildCaches();
        ar.ThrowException(CArchiveException::genericException,
                          QStringLiteral("the pool copy is no pool: ") + error.GetDescription());
    }
}

std::unique_ptr<CResourceReference> CreateProjectPoolCopy(const CPack& pack)
{
    CTraceScope scope(u"CreateProjectPoolCopy");
    const int nMode = pack.m_pParent ? pack.m_pParent->GetRootReferenceMode() : pack.m_nReferenceMode;
    CResourceReference* pPool = pack.GetReference();
    auto pCopy = std::make_unique<CResourceReference>();
    if (nMode == 0 && pPool) {
        pCopy->CopyFrom(*pPool);
    } else {
        if (!pPool)
            pPool = &g_reference;
        CResourceFilter filter;
        pack.AddResourcesToFilter(filter, 0);
        filter.AddReferencedEntries(pPool, nullptr, 0);
        pCopy->LoadFilteredCopy(pPool->m_pXmlDocument.AsNode(), filter);
    }
    pCopy->RemoveSearchAttributes();
    return pCopy;
}

void StoreProjectPool(CArchive& ar, const CPack& pack)
{
    try {
        ArchiveStoreReference(ar, *CreateProjectPoolCopy(pack));
    } catch (const CXmlError& error) {
        ar.ThrowException(CArchiveException::genericException,
                          QStringLiteral("the pool copy cannot be made: ") + error.GetDescription());
    }
}

void LoadProjectPool(CArchive& ar, CPack& pack)
{
    auto pPool = std::make_unique<CResourceReference>();
    ArchiveLoadReference(ar, *pPool);
    AdoptPool(pack, std::move(pPool));
}

void SaveProjectPoolXML(const CPack& pack, const CXmlNode& packElement)
{
    CreateProjectPoolCopy(pack)->SaveXML(packElement);
}

void LoadProjectPoolXML(CPack& pack, const CXmlNode& reference)
{
    auto pPool = std::make_unique<CResourceReference>();
    if (reference.IsNull())
        pPool->BuildCaches();
    else
        pPool->LoadXML(reference);
    AdoptPool(pack, std::move(pPool));
}

SProjectPoolRead ReadProjectPoolXML(const CXmlNode& reference)
{
    SProjectPoolRead read;
    const int nVersion = g_nReferenceVersion;
    try {
        read.pPool = std::make_unique<CResourceReference>();
        if (reference.IsNull())
            read.pPool->BuildCaches();
        else
            read.pPool->LoadXML(reference);
    } catch (...) {
        read.pPool.reset();
        read.pError = std::current_exception();
    }
    read.nVersion = g_nReferenceVersion;
    g_nReferenceVersion = nVersion;
    return read;
}

void AdoptProjectPoolXML(CPack& pack, SProjectPoolRead&& read)
{
    if (read.pError)
        std::rethrow_exception(read.pError);
    g_nReferenceVersion = read.nVersion;
    AdoptPool(pack, std::move(read.pPool));
}
