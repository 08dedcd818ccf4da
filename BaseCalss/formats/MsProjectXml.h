#pragma once

// What the Microsoft Project XML export and import share: the schema's namespace, bound to
// the prefix "msp" for every XPath of both, the template resource of the export and the
// resource kind map that the import takes from the resource dialog.
#include "foundation/XmlDocument.h"
#include "platform/MapPlus.h"

#include <QString>
#include <QStringView>

// The namespace of the published Microsoft Project XML schema (MSPDI).
inline constexpr QStringView g_strMsProjectNamespace = u"http://schemas.microsoft.com/project";
// The XML resource of the resource module holding the export template.
inline constexpr unsigned g_nIdMsProjectTemplate = 22596;

// Microsoft Project resource UID -> resource kind (0 employee role, 1 team, 2 employee,
// 3 material, 4 machine role, 5 machine); a UID without entry is not imported.
using CMapResourceKind = CMapPlus<int, int>;

// Synchronous loads, no externals, no validation, white space preserved, XPath with "msp"
// bound to the schema's namespace.
void InitMsProjectDocument(const CXmlDocument& document);
// The template text: the resource's bytes in the ANSI code page; empty when the module does
// not hold it.
QString LoadMsProjectTemplateText();
