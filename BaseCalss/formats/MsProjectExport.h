#pragma once

// The Microsoft Project XML export: the open project with its calendars and resources as a
// document of the published schema, built from the template resource (every element is a
// filled copy of a template prototype, so the template fixes the schema's element order).
// Times are model time; durations and work are seconds written as "PT%dH%dM%dS".
#include "foundation/XmlDocument.h"

#include <QtGlobal>

class CPack;

// The whole output document for the main pack: declaration, template root, project-level
// elements and the tree (SaveMSProjectXml). The template text must parse and hold every
// element the export sets; otherwise CXmlError (E_POINTER) is raised and nothing is returned.
CXmlDocument BuildMsProjectDocument(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText);

// Writes the calendars and resources of a copy of the project's pool, one task element per
// pack and task below pPack in outline order, their predecessor links, extended attributes
// and the assignments into the output root. XML failures pass through as CXmlError.
void SaveMSProjectXml(CPack* pPack, const CXmlNode& root, const CXmlDocument& templateDocument, qint64 timeExport);

// The project calendar's working seconds per day and per week (the template's defaults of
// 8 and 40 hours when the pool holds no such calendar).
qint64 GetMsProjectSecondsPerDay(const CPack* pPack);
qint64 GetMsProjectSecondsPerWeek(const CPack* pPack);
