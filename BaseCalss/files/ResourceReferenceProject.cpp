// The pool inside project files: the pool copy, the "reference" element of the project XML
// and the parent-id attributes. Every replacement of the pool's XML is built in a document
// of its own and swapped in only when it is complete.
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/pool/PoolCopy.h"

#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int nReferenceElementVersion = 5;
// Kinds whose id steps a copy reads again from its roots.
constexpr int nCopiedStepKinds = 6;

// Drops the text nodes of blanks (the indentation of a reformatted file or pool, and what is
// left of it where items were filtered out), so that the copy is written and read back in
// one form. The pool holds its data in attributes: a blank text carries nothing.
void DropIndentation(const CXmlNode& element)
{
    for (CXmlNode child = element.GetFirstChild(); !child.IsNull();) {
        const CXmlNode next = child.GetNextSibling();
        if (child.IsElement())
            DropIndentation(child);
        else if (child.GetNodeType() == EXmlNodeType::Text && child.GetText().trimmed().isEmpty())
            element.RemoveChild(child);
        child = next;
    }
}
} // namespace

void CResourceReference::CopyFrom(const CResourceReference& other)
{
    CTraceScope scope(u"CResourceReference::CopyFrom");
    if (&other == this)
        return;
    m_pXmlDocument = CPoolCopy::Read(other.m_pXmlDocument.GetXml(), QStringLiteral("CResourceReference::CopyFrom"));
    m_strFileName = other.m_strFileName;
    m_timeFile = other.m_timeFile;
    m_nClientId = other.m_nClientId;
    m_nVersionId = other.m_nVersionId;
    ClearCaches();
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    for (int nType = 0; nType < nCopiedStepKinds; ++nType)
        m_nStep[nType] =
            root.IsNull() ? 0 : GetAttributIntXML(root.SelectSingleNode(g_strRootNames[nType]), u"step", 0);
}

void CResourceReference::SaveXML(const CXmlNode& parent) const
{
    CTraceScope scope(u"CResourceReference::SaveXML");
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
    const CXmlDocument target = parent.GetOwnerDocument();
    const CXmlNode reference = target.CreateElement(u"reference");
    SetAttributIntXML(reference, u"version", nReferenceElementVersion);
    parent.AppendChild(reference);
    for (CXmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
        reference.AppendChild(target.ImportNode(child, true));
    // The copy is read without indentation, so it is written without it too: a save, open
    // and save gives the same bytes also when the pool file was indented.
    DropIndentation(reference);
}

void CResourceReference::LoadXML(const CXmlNode& reference)
{
    CTraceScope scope(u"CResourceReference::LoadXML");
    if (reference.IsNull() || !reference.IsElement())
        ThrowXmlPointerError(QStringLiteral("The pool of a project needs its \"reference\" element"));
    const int nVersion = GetAttributIntXML(reference, u"version", 0);

    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    const CXmlNode root = document.AppendChild(document.CreateElement(u"kalmoro_reference"));
    SetAttributIntXML(root, u"version", nVersion);
    for (CXmlNode child = reference.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
        root.AppendChild(document.ImportNode(child, true));
    DropIndentation(root);

    const CXmlDocument previous = m_pXmlDocument;
    const int nPreviousVersion = g_nReferenceVersion;
    int nPreviousStep[g_nPoolKindCount];
    std::copy(std::begin(m_nStep), std::end(m_nStep), std::begin(nPreviousStep));
    bool bCachesTouched = false;
    try {
        m_pXmlDocument = document;
        Upgrade();
        bCachesTouched = true;
        BuildCaches();
    } catch (...) {
        m_pXmlDocument = previous;
        g_nReferenceVersion = nPreviousVersion;
        std::copy(std::begin(nPreviousStep), std::end(nPreviousStep), std::begin(m_nStep));
        if (bCachesTouched)
            BuildCaches();
        throw;
    }
}

void CResourceReference::AddParentIdAttributes(const CXmlNode& element)
{
    CTraceScope scope(u"CResourceReference::AddParentIdAttributes");
    for (const SParentIdRule& rule : g_parentIdTable) {
        for (const CXmlNode& node : element.SelectNodes(rule.strXPath)) {
            CXmlNode owner = node.GetParentNode();
            if (rule.nLevels == 2 && !owner.IsNull())
                owner = owner.GetParentNode();
            const int nId = owner.IsNull() || !owner.IsElement() ? 0 : GetAttributIntXML(owner, u"id", 0);
            SetAttributIntXML(node, rule.strAttribute, nId);
        }
    }
}
