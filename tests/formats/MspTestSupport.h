#pragma once

// Helpers of the Microsoft Project XML suites: export of a fixture project to a parsed
// document, the kind map the resource dialog would fill, and import into a new pack.
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/formats/MsProjectImport.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

// Texts in the assertions of these suites.
template <> struct CppUnit::assertion_traits<QString> {
    static bool equal(const QString& x, const QString& y) { return x == y; }
    static std::string toString(const QString& x) { return "\"" + x.toStdString() + "\""; }
};

inline constexpr qint64 g_timeMspExport = 1719835200; // 2024-07-01T12:00:00

// The export as text, parsed again (as a reader of the file would get it).
inline CXmlDocument ExportAndReparse(CPack* pMain)
{
    const CXmlDocument output = BuildMsProjectDocument(pMain, g_timeMspExport, LoadMsProjectTemplateText());
    CXmlDocument document = CXmlDocument::Create();
    InitMsProjectDocument(document);
    CPPUNIT_ASSERT_MESSAGE("export parses", document.LoadBytes(output.SaveToBytes()));
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
    return document;
}

// The dialog's answer for an export of the pool: each work resource by its UID range (the
// kinds' offsets are the sums of step + max_id of the kinds before).
inline void FillKindsFromPool(CResourceReference& pool, const CXmlNode& root, CMapResourceKind& mapKinds)
{
    int arrOffset[g_nResourceKindCount + 1] = {};
    for (int nKind = 1; nKind <= g_nResourceKindCount; ++nKind)
        arrOffset[nKind] = arrOffset[nKind - 1] + pool.m_nStep[nKind - 1] + pool.GetMaxId(nKind - 1);
    for (const CXmlNode& resource : root.SelectNodes(u"msp:Resources/msp:Resource[ msp:Type = '1' ]")) {
        const int nUid = GetNodeIntXML(resource.SelectSingleNode(u"msp:UID"), 0);
        for (int nKind = g_nResourceKindCount - 1; nKind >= 0; --nKind) {
            if (nUid > arrOffset[nKind]) {
                mapKinds.SetAt(nUid, nKind);
                break;
            }
        }
    }
}

inline std::unique_ptr<CPack> ImportIntoNewPack(const CXmlDocument& document, CMapResourceKind& mapKinds)
{
    auto pPack = std::make_unique<CPack>();
    pPack->m_nId = 1;
    LoadMSProjectXml(pPack.get(), mapKinds, document.GetDocumentElement());
    return pPack;
}

inline QString ChildText(const CXmlNode& element, QStringView strXPath)
{
    const CXmlNode child = element.SelectSingleNode(strXPath);
    return child.IsNull() ? QStringLiteral("<none>") : child.GetText();
}
