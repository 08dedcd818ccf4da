#pragma once

// The list and item element names of the six resource kinds (TYPERESOURCE order) in the
// project XML: a task's resource record and a pack's shared resources use the same ones. As
// text for the writers and as element names for the readers.
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/XmlElementName.h"

#include <QStringView>

inline constexpr QStringView g_resourceListNames[g_nResourceKindCount] = {
    u"employee_roles", u"teams", u"employees", u"materials", u"machine_roles", u"machines"};
inline constexpr QStringView g_resourceItemNames[g_nResourceKindCount] = {
    u"employee_role", u"team", u"employee", u"material", u"machine_role", u"machine"};

inline constexpr CXmlElementName g_resourceListElements[g_nResourceKindCount] = {
    CXmlElementName(QLatin1StringView("employee_roles")), CXmlElementName(QLatin1StringView("teams")),
    CXmlElementName(QLatin1StringView("employees")),      CXmlElementName(QLatin1StringView("materials")),
    CXmlElementName(QLatin1StringView("machine_roles")),  CXmlElementName(QLatin1StringView("machines"))};
inline constexpr CXmlElementName g_resourceItemElements[g_nResourceKindCount] = {
    CXmlElementName(QLatin1StringView("employee_role")), CXmlElementName(QLatin1StringView("team")),
    CXmlElementName(QLatin1StringView("employee")),      CXmlElementName(QLatin1StringView("material")),
    CXmlElementName(QLatin1StringView("machine_role")),  CXmlElementName(QLatin1StringView("machine"))};
