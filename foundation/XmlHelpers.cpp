#include "foundation/XmlHelpers.h"

#include "foundation/Format.h"
#include "foundation/XmlPrivate.h"
#include "platform/StepProgress.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

void InitDocumentXML(const CXmlDocument& document, QStringView strRootName)
{
    if (document.IsNull())
        ThrowXmlPointerError(QStringLiteral("No XML document to prepare"));
    const CXmlDocument& doc = document;
    doc.SetAsync(false);
    doc.SetResolveExternals(false);
    doc.SetValidateOnParse(false);
    doc.SetPreserveWhiteSpace(true);
    doc.SetNewParser(true);
    doc.SetSelectionLanguage(u"XPath");
    doc.AppendChild(doc.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\""));
    if (!strRootName.isEmpty())
        doc.AppendChild(doc.CreateElement(strRootName));
}

bool IsReferenceFile(const QString& strPath)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.Load(strPath))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(FormatText(u"The file \"%s\" has no document element", strPath));
    return root.GetNodeName().compare(u"kalmoro_reference", Qt::CaseInsensitive) == 0;
}

bool ClearChildNodesXML(const CXmlNode& node, QStringView strXPath)
{
    CXmlNode match = node.SelectSingleNode(strXPath);
    if (match.IsElement()) {
        while (const CXmlNode child = match.GetFirstChild())
            match.RemoveChild(child);
    }
    return true;
}

bool RemoveNodesXML(const CXmlNode& node, QStringView strXPath)
{
    const CXmlNodeList matches = node.SelectNodes(strXPath);
    for (int i = 0; i < matches.GetLength(); ++i) {
        const CXmlNode match = matches.GetItem(i);
        if (!match.IsElement())
            ThrowXmlPointerError(FormatText(u"\"%s\" selects a node that is not an element", strXPath.toString()));
        CXmlNode parent = match.GetParentNode();
        if (parent.IsNull())
            ThrowXmlPointerError(FormatText(u"\"%s\" selects an element without parent", strXPath.toString()));
        parent.RemoveChild(match);
    }
    return true;
}

namespace
{
bool IsPlainElementNamed(const xmlNode* pNode, const QByteArray& name)
{
    return pNode->type == XML_ELEMENT_NODE && !pNode->ns && pNode->name &&
           std::strcmp(reinterpret_cast<const char*>(pNode->name), name.constData()) == 0;
}
} // namespace

namespace
{
// Whether the element's attribute reads as the number, as XPath compares it. Read where it
// is held back without moving the element's attributes into libxml2's list, which would
// cost an allocation or three per attribute of every element looked at.
bool IsMarked(xmlNode* pElement, QStringView strAttribute, double dNumber)
{
    CXmlDocumentData* pData = CXmlDocumentData::Of(pElement);
    if (pData && CXmlDeferredAttributes::Holds(pElement)) {
        const CXmlDeferredAttributes::SAttribute* pHeld = pData->m_deferred.FindToRead(pElement, strAttribute);
        return pHeld && xmlXPathStringEvalNumber(BAD_CAST pHeld->Value()) == dNumber;
    }
    const CXmlNode attribute = CXmlNode(pElement).GetAttributeNode(strAttribute);
    return attribute && xmlXPathStringEvalNumber(BAD_CAST CXmlNodeText(attribute.GetRaw()).Get()) == dNumber;
}

// The progress of a walk in document order over some nodes and their descendants, estimated
// from where the walk stands among its siblings on its first five levels (the first: those
// nodes; each level's siblings counted when the walk enters them, siblings weighing alike):
// the nodes before it count as done. Reported in millionths to the step's listener
// (CStepProgress) whenever the walk moves on those levels, and only while one is installed.
class CWalkProgress
{
public:
    CWalkProgress() : m_bOn(CStepProgress::IsListened()) {}

    // The walk enters the nCount nodes of its first level.
    void Begin(qint64 nCount) { EnterCounted(nCount, 1); }
    // The walk enters the children of a node at nDepth - 1.
    void Enter(const xmlNode* pFirst, int nDepth)
    {
        if (!m_bOn || nDepth > nLevels)
            return;
        qint64 nCount = 0;
        for (const xmlNode* pNode = pFirst; pNode; pNode = pNode->next)
            ++nCount;
        EnterCounted(nCount, nDepth);
    }
    // The walk goes on to the next sibling at nDepth.
    void Next(int nDepth)
    {
        if (!m_bOn || nDepth > nLevels)
            return;
        ++m_levels[size_t(nDepth - 1)].nIndex;
        m_nDepth = nDepth;
        Report();
    }

private:
    static constexpr int nLevels = 5;
    static constexpr qint64 nScale = 1000000;
    struct SLevel {
        qint64 nIndex = 0;
        qint64 nCount = 1;
    };

    void EnterCounted(qint64 nCount, int nDepth)
    {
        if (!m_bOn)
            return;
        m_levels[size_t(nDepth - 1)] = {0, nCount};
        m_nDepth = nDepth;
        Report();
    }
    void Report()
    {
        double dDone = 0;
        double dWeight = 1;
        for (int i = 0; i < m_nDepth; ++i) {
            const SLevel& level = m_levels[size_t(i)];
            dWeight /= double(std::max<qint64>(1, level.nCount));
            dDone += dWeight * double(level.nIndex);
        }
        const qint64 nDone = qint64(dDone * nScale);
        if (nDone != m_nReported)
            CStepProgress::Report(m_nReported = nDone, nScale);
    }

    bool m_bOn;
    std::array<SLevel, nLevels> m_levels{};
    int m_nDepth = 0;
    qint64 m_nReported = -1;
};
} // namespace

void RemoveMarkedDescendantsXML(const CXmlNode& node, QStringView strGroup, QStringView strName,
                                QStringView strAttribute, double dNumber)
{
    const QByteArray group = strGroup.toUtf8();
    const QByteArray name = strName.toUtf8();
    std::vector<CXmlNode> matches;
    std::vector<xmlNode*> groups;
    for (xmlNode* pGroup = node.GetFirstChild().GetRaw(); pGroup; pGroup = pGroup->next)
        if (IsPlainElementNamed(pGroup, group))
            groups.push_back(pGroup);
    CWalkProgress progress;
    progress.Begin(qint64(groups.size()));
    for (xmlNode* pGroup : groups) {
        // The descendants in document order, without recursion.
        int nDepth = 2;
        progress.Enter(pGroup->children, nDepth);
        for (xmlNode* pNode = pGroup->children; pNode && pNode != pGroup;) {
            if (IsPlainElementNamed(pNode, name) && IsMarked(pNode, strAttribute, dNumber))
                matches.emplace_back(pNode);
            if (pNode->type == XML_ELEMENT_NODE && pNode->children) {
                pNode = pNode->children;
                progress.Enter(pNode, ++nDepth);
                continue;
            }
            while (pNode != pGroup && !pNode->next) {
                pNode = pNode->parent;
                --nDepth;
            }
            if (pNode != pGroup) {
                pNode = pNode->next;
                progress.Next(nDepth);
            }
        }
        progress.Next(1);
    }
    for (const CXmlNode& match : matches)
        match.GetParentNode().RemoveChild(match);
}

QString GetCDataTextXML(const CXmlNode& node)
{
    if (node.IsNull())
        ThrowXmlPointerError(QStringLiteral("No CDATA section"));
    QString strText;
    for (CXmlNode section = node; section && section.GetNodeType() == EXmlNodeType::CData;
         section = section.GetNextSibling())
        strText += section.GetNodeValue();
    return strText;
}
