#pragma once

// What the Microsoft Project XML export and import share: the schema's namespace, bound to
// the prefix "msp" for every XPath of both, the template resource of the export and the
// resource kind map that the import takes from the resource dialog.
#include "foundation/XmlDocument.h"
#include "platform/MapPlus.h"

#include <QString>
#include <QStringView>

#include <optional>

// The namespace of the published Microsoft Project XML schema (MSPDI).
inline constexpr QStringView g_strMsProjectNamespace = u"http://schemas.microsoft.com/project";
// The XML resource of the resource module holding the export template.
inline constexpr unsigned g_nIdMsProjectTemplate = 22596;

// The task fields of the export: Text1-Text20 for the user fields, Text21 for the UUID and
// Number1 for the employee resource.
inline constexpr int g_arrMsProjectUserFieldIds[20] = {
    188743731, 188743734, 188743737, 188743740, 188743743, 188743746, 188743747,
    188743748, 188743749, 188743750, 188743997, 188743998, 188743999, 188744000,
    188744001, 188744002, 188744003, 188744004, 188744005, 188744006,
};
inline constexpr int g_nMsProjectUuidFieldId = 188744007;
inline constexpr int g_nMsProjectEmployeeFieldId = 188743767;

// Microsoft Project resource UID -> resource kind (0 employee role, 1 team, 2 employee,
// 3 material, 4 machine role, 5 machine); a UID without entry is not imported.
using CMapResourceKind = CMapPlus<int, int>;

// Synchronous loads, no externals, no validation, white space preserved, XPath with "msp"
// bound to the schema's namespace.
void InitMsProjectDocument(const CXmlDocument& document);
// The template text: the resource's bytes in the ANSI code page; empty when the module does
// not hold it.
QString LoadMsProjectTemplateText();

// A duration of the schema (xsd:duration as Microsoft Project writes it, "PT7H30M0S") in
// seconds: an optional sign, days (24 hours each), hours, minutes and seconds with a
// fraction, which is dropped (whole seconds). Years, months, a fraction on any other part,
// units out of order and values beyond 64-bit seconds are refused (nullopt).
std::optional<qint64> ParseMsProjectDuration(QStringView strText);

// The ISO 4217 code the schema's "CurrencyCode" holds for a currency symbol: a three-letter
// code stands for itself, the common symbols for their currencies; any other symbol gives
// the code of the system locale's currency.
QString GetMsProjectCurrencyCode(const QString& strSymbol);

// The lag formats of the schema: working time for 3, 5, 7, 9, 11 (minutes, hours, days,
// weeks, months), elapsed time for 4, 6, 8, 10, 12; "LinkLag" is always in tenths of a minute.
inline constexpr int g_nMsProjectLagWorkingDays = 7;
inline constexpr int g_nMsProjectLagElapsedDays = 8;
inline bool IsMsProjectWorkingLagFormat(int nFormat) { return nFormat >= 3 && nFormat <= 11 && nFormat % 2 == 1; }
inline bool IsMsProjectElapsedLagFormat(int nFormat) { return nFormat >= 4 && nFormat <= 12 && nFormat % 2 == 0; }
