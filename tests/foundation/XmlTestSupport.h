#pragma once

// What the XML suites check the layer against: plain lookups in libxml2's own attribute
// lists and libxml2's own writer.
#include "foundation/XmlDocument.h"
#include "foundation/XmlPrivate.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QByteArray>

#include <iterator>
#include <string>

// The textbook lookup: the first attribute whose qualified name is the name.
inline const xmlAttr* PlainFind(const xmlNode* pElement, const std::string& strName)
{
    for (const xmlAttr* pAttr = pElement->properties; pAttr; pAttr = pAttr->next) {
        std::string strQualified;
        if (pAttr->ns && pAttr->ns->prefix)
            strQualified = std::string(reinterpret_cast<const char*>(pAttr->ns->prefix)) + ":";
        strQualified += reinterpret_cast<const char*>(pAttr->name);
        if (strQualified == strName)
            return pAttr;
    }
    return nullptr;
}

inline std::string PlainValue(const xmlAttr* pAttr)
{
    xmlChar* pValue = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(pAttr));
    std::string strValue(pValue ? reinterpret_cast<const char*>(pValue) : "");
    xmlFree(pValue);
    return strValue;
}

// libxml2's own writer over the materialized tree, as the layer used it before it had one
// of its own.
inline std::string LibxmlText(const CXmlDocument& document)
{
    document.GetData()->MaterializeAttributes();
    xmlBuffer* pBuffer = xmlBufferCreate();
    xmlSaveCtxt* pSave = xmlSaveToBuffer(pBuffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveDoc(pSave, document.GetData()->m_pDoc);
    xmlSaveClose(pSave);
    std::string strText(reinterpret_cast<const char*>(xmlBufferContent(pBuffer)), size_t(xmlBufferLength(pBuffer)));
    xmlBufferFree(pBuffer);
    return strText;
}

// A piece of a generated document's text or attribute value (bValue: no quote): plain,
// multi-byte, references, line ends and markup characters that text may carry. next(n)
// draws from [0, n).
template <class Next> QByteArray GeneratedXmlPiece(Next next, bool bValue)
{
    static const char* const kPieces[] = {"plain",
                                          "x",
                                          " ",
                                          "\t",
                                          "\n",
                                          "\r\n",
                                          "\r",
                                          "&amp;",
                                          "&lt;",
                                          "&gt;",
                                          "&quot;",
                                          "&apos;",
                                          "&#65;",
                                          "&#x20AC;",
                                          "&#10;",
                                          "&#13;",
                                          "&#9;",
                                          "&#38;",
                                          "&#x1D11E;",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9D\x84\x9E",
                                          "> ",
                                          "]x",
                                          "] ]",
                                          "'",
                                          "\"",
                                          "/>",
                                          "0123456789abcdef",
                                          "a long text that needs its own allocation"};
    for (;;) {
        const QByteArray piece = kPieces[next(int(std::size(kPieces)))];
        if (!bValue || (piece != "'" && piece != "\""))
            return piece;
    }
}
