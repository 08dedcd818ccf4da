#pragma once

// Plain walks over a pool document that give what the pool's fixed XPath selections give,
// without compiling and evaluating an expression each time: the pool's selections are
// child paths of plain names and searches of every element of one name.
#include "foundation/XmlNodeList.h"

#include <QDate>
#include <QString>
#include <QStringView>

// The elements that the XPath "a/b/c" (steps of plain names without prefix, separated by
// "/") selects relative to the node, in document order.
CXmlNodeList SelectChildPath(const CXmlNode& from, QStringView strPath);
// The elements named so (no prefix) among the descendants of the node, in document order:
// what "//name" selects when the node is the document.
CXmlNodeList SelectDescendantsNamed(const CXmlNode& from, QStringView strName);
// The date that QDate::fromString(strText, "yyyy-MM-dd") reads, a text of four, two and two
// ASCII digits read at once.
QDate ReadPoolDay(const QString& strText);
