#pragma once

// The Microsoft Project XML export: the open project with its calendars and resources as a
// document of the published schema, built from the template resource (every element is a
// filled copy of a template prototype, so the template fixes the schema's element order).
// Times are model time; durations and work are seconds written as "PT%dH%dM%dS".
#include "foundation/XmlDocument.h"

#include <QByteArray>
#include <QtGlobal>

class CPack;
class CProgressPosition;
class CSerial;

// The file's bytes for the main pack: declaration, template root, project-level elements and
// the tree (SaveMSProjectXml), UTF-8. The template text must parse and hold every element
// the export sets; otherwise CXmlError (E_POINTER) is raised and nothing is returned. The
// progress, when given, runs to 100 percent: the head a tenth, the tree's elements the rest.
QByteArray BuildMsProjectBytes(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText,
                               CProgressPosition* pProgress = nullptr);
// The same file as a document (its bytes parsed).
CXmlDocument BuildMsProjectDocument(CPack* pMainPack, qint64 timeExport, const QString& strTemplateText);

// The task and assignment elements of the tree, as the file holds them (UTF-8).
struct SMsProjectTree {
    QByteArray tasks;
    QByteArray assignments;
};
// Writes the calendars and resources of a copy of the project's pool into the output root
// and returns one task element per pack and task below pPack in outline order, with their
// predecessor links and extended attributes, and the assignments. XML failures pass
// through as CXmlError. The progress, when given, runs from 10 to 95 percent over the tree.
SMsProjectTree SaveMSProjectXml(CPack* pPack, const CXmlNode& root, const CXmlDocument& templateDocument,
                                qint64 timeExport, CProgressPosition* pProgress = nullptr);

// The project calendar's working seconds per day and per week (the template's defaults of
// 8 and 40 hours when the pool holds no such calendar).
qint64 GetMsProjectSecondsPerDay(const CPack* pPack);
qint64 GetMsProjectSecondsPerWeek(const CPack* pPack);

// A link's delay as the schema's "LinkLag" (tenths of a minute) and "LagFormat": working-time
// and relative delays as working time (format 7, working days), an absolute delay as elapsed
// time (format 8, elapsed days). A relative delay is its share of the predecessor's duration.
struct SMspLinkLag {
    qint64 nLag = 0;
    int nFormat = 0;
};
SMspLinkLag GetMsProjectLinkLag(const CSerial& serial);
