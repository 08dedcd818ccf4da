#include "BaseCalss/model/Task.h"

#include "foundation/XmlDocument.h"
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
    CShape::LoadXML(node, mapShapes);
    // Stored as read: neither clamped nor subject to the payment-date rule of SetPercent.
    m_dPercent = GetAttributDoubleXML(node, u"percent", 0.0);
    m_nTimeSheet = GetAttributIntXML(node, u"time_sheet", 0);
    m_bPrimaryCalendar = GetAttributBoolXML(node, u"primary_calendar", false) ? 1 : 0;
    m_bPrimaryStart = GetAttributBoolXML(node, u"primary_start", false) ? 1 : 0;
    const CXmlNode resource = node.GetFirstChildElement(u"resource");
    if (!resource.IsNull())
        m_resource.LoadXML(resource);
}
