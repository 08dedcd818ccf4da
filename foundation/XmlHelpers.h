#pragma once

// The XML helper layer: preparing documents, structure helpers and the typed readers and
// writers of node texts and attributes that every XML format of the system goes through.
//
// Text forms: booleans "-1"/"0", dates "%Y-%m-%d", date-times "%Y-%m-%dT%H:%M:%S", times
// "%H:%M:%S", durations "PT%dH%dM%dS", integers in decimal; numbers are read in the C
// locale. A missing node or attribute reads as the caller's default; a present but empty or
// malformed number reads as 0. U+001D, U+001E and U+001F are removed from every stored text.
//
// None of these functions catches or shows anything: an empty node or document handle, an
// attribute operation on a non-element, a required match or attribute that is missing raise
// CXmlError with E_POINTER; other DOM failures raise CXmlError with their code. Model times
// are seconds since 1970-01-01 00:00 UTC; dates are read and written by the ISO parsers and
// formatters of DateTimeText.h, whose std::invalid_argument a date writer passes on for a
// time without calendar form.
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QString>
#include <QStringView>

#include <cstdint>

// Prepares a fresh document: synchronous loads, no externals, no validation, white space
// preserved, XPath selection; appends the declaration
// version="1.0" encoding="UTF-8" standalone="yes" and, when a root name is given, an empty
// root element of that name.
void InitDocumentXML(const CXmlDocument& document, QStringView strRootName = QStringView());
// Whether the file is a resource pool file (document element "kalmoro_reference", any case).
bool IsReferenceFile(const QString& strPath);
// Removes all children of the first node that strXPath selects relative to node.
bool ClearChildNodesXML(const CXmlNode& node, QStringView strXPath);
// Removes every node that strXPath selects relative to node; each must be an element.
bool RemoveNodesXML(const CXmlNode& node, QStringView strXPath);
// Removes what RemoveNodesXML(node, "group//name[@attribute = number]") removes, for names
// without prefix, by walking the tree instead of evaluating the expression: only the elements
// of that name have their attributes read. The attribute's text compares as XPath numbers do.
void RemoveMarkedDescendantsXML(const CXmlNode& node, QStringView strGroup, QStringView strName,
                                QStringView strAttribute, double dNumber);
// The text of a run of adjacent CDATA sections starting at node: a text holding "]]>" is
// written as split sections, this reads it back whole.
QString GetCDataTextXML(const CXmlNode& node);

// Node readers.
QString GetNodeStringXML(const CXmlNode& node, const QString& strDefault = QString());
int GetNodeIntXML(const CXmlNode& node, int nDefault);
int GetNodeIntOrZeroXML(const CXmlNode& node);
int64_t GetNodeInt64XML(const CXmlNode& node, int64_t nDefault);
bool GetNodeBoolXML(const CXmlNode& node, bool bDefault);
double GetNodeDoubleXML(const CXmlNode& node, double dDefault);
int64_t GetNodeDateXML(const CXmlNode& node, int64_t tDefault);
int64_t GetNodeDateTimeXML(const CXmlNode& node, int64_t tDefault);
int64_t GetNodeTimeXML(const CXmlNode& node);

// The attribute of an element; CXmlError (E_POINTER) naming both when it is missing.
CXmlNode RequiredAttribute(const CXmlNode& element, QStringView strName);

// Attribute readers.
QString GetAttributStringXML(const CXmlNode& element, QStringView strName, const QString& strDefault = QString());
int GetAttributIntXML(const CXmlNode& element, QStringView strName, int nDefault);
int64_t GetAttributInt64XML(const CXmlNode& element, QStringView strName, int64_t nDefault);
bool GetAttributBoolXML(const CXmlNode& element, QStringView strName, bool bDefault);
double GetAttributDoubleXML(const CXmlNode& element, QStringView strName, double dDefault);
int64_t GetAttributDateXML(const CXmlNode& element, QStringView strName, int64_t tDefault);
int64_t GetAttributDateTimeXML(const CXmlNode& element, QStringView strName, int64_t tDefault);
int GetAttributFileSizeXML(const CXmlNode& element);
int GetAttributColorXML(const CXmlNode& element);
bool HasAttributXML(const CXmlNode& element, QStringView strName);
// The attribute's value as XPath's number() reads it (what a predicate such as
// "[@name > 0]" compares); NaN when the element has no such attribute.
double GetAttributXPathNumberXML(const CXmlNode& element, QStringView strName);

// Child writers: the first node that strXPath selects relative to node gets the text.
void SetChildStringXML(const CXmlNode& node, QStringView strXPath, QStringView strText);
void SetChildIntXML(const CXmlNode& node, QStringView strXPath, int nValue);
void SetChildInt64XML(const CXmlNode& node, QStringView strXPath, int64_t nValue);
void SetChildDateTimeXML(const CXmlNode& node, QStringView strXPath, int64_t tValue);
void SetChildTimeXML(const CXmlNode& node, QStringView strXPath, int64_t tValue);
void SetChildDurationXML(const CXmlNode& node, QStringView strXPath, int64_t nSeconds);
void SetStandardRateXML(const CXmlNode& node, double dValue);

// Attribute writers: create or overwrite.
void SetAttributStringXML(const CXmlNode& element, QStringView strName, QStringView strText);
void SetAttributIntXML(const CXmlNode& element, QStringView strName, int nValue);
void SetAttributIntOrEmptyXML(const CXmlNode& element, QStringView strName, int nValue, bool bEmptyWhenZero);
void SetAttributInt64XML(const CXmlNode& element, QStringView strName, int64_t nValue);
void SetAttributDoubleXML(const CXmlNode& element, QStringView strName, double dValue);
void SetAttributBoolXML(const CXmlNode& element, QStringView strName, bool bValue);
void SetAttributBoolFromIntXML(const CXmlNode& element, QStringView strName, int nValue);

// Attribute updaters: the attribute must exist.
void UpdateAttributStringXML(const CXmlNode& element, QStringView strName, QStringView strText);
void UpdateAttributIntXML(const CXmlNode& element, QStringView strName, int nValue);
void UpdateAttributDoubleXML(const CXmlNode& element, QStringView strName, double dValue);

// Text forms used by the writers, for callers that build the same texts.
QString XmlDoubleText(double dValue);
QString XmlDurationText(int64_t nSeconds);
