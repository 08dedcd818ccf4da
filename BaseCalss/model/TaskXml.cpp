#include "BaseCalss/model/Task.h"

#include "BaseCalss/model/ShapeXmlRead.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlElementName.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

CXmlNode CTask::SaveXML(const CXmlNode& parent, qint64 nHorizon)
{
    const CXmlNode element = parent.AppendChild(parent.GetOwnerDocument().CreateElement(u"task"));
    CShape::SaveXML(element);
    SetAttributDoubleXML(element, u"percent", m_dPercent);
    SetAttributIntXML(element, u"time_sheet", m_nTimeSheet);
    SetAttributBoolFromIntXML(element, u"primary_calendar", m_bPrimaryCalendar);
    SetAttributBoolFromIntXML(element, u"primary_start", m_bPrimaryStart);
    m_resource.SaveXML(element, GetReference(), this, nHorizon);
    return element;
}

void CTask::LoadXML(const CXmlNode& node, CMapShapes& mapShapes)
{
    // One reader for the common attributes and the task's own, which follow them.
    CXmlAttributeReader reader(node);
    LoadShapeXml(*this, node, reader, mapShapes);
    // Stored as read: neither clamped nor subject to the payment-date rule of SetPercent.
    m_dPercent = reader.GetDouble(QLatin1StringView("percent"), 0.0);
    m_nTimeSheet = reader.GetInt(QLatin1StringView("time_sheet"), 0);
    m_bPrimaryCalendar = reader.GetBool(QLatin1StringView("primary_calendar"), false) ? 1 : 0;
    m_bPrimaryStart = reader.GetBool(QLatin1StringView("primary_start"), false) ? 1 : 0;
    static constexpr CXmlElementName s_resource(QLatin1StringView("resource"));
    const CXmlNode resource = s_resource.FirstIn(node);
    if (!resource.IsNull())
        m_resource.LoadXML(resource);
}
