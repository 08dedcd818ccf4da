#pragma once

// What the XML suites check the layer against: plain lookups in libxml2's own attribute
// lists and libxml2's own writer.
#include "foundation/XmlDocument.h"
#include "foundation/XmlPrivate.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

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
