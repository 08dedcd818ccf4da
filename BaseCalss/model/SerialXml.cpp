#include "BaseCalss/model/SerialXml.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlHelpers.h"

SSerialXml SSerialXml::Read(const CXmlNode& element)
{
    CXmlAttributeReader reader(element);
    SSerialXml values;
    int64_t nId = 0;
    values.bStart = reader.TryGetInt64(QLatin1StringView("start_task_id"), nId);
    values.nStartId = values.bStart ? nId : 0;
    values.bFinish = reader.TryGetInt64(QLatin1StringView("finish_task_id"), nId);
    values.nFinishId = values.bFinish ? nId : 0;
    if (reader.Has(QLatin1StringView("type_link")))
        values.nTypeLink = reader.GetInt(QLatin1StringView("type_link"), 0);
    values.nTypeDelay = reader.GetInt(QLatin1StringView("type_delay"), 0);
    values.nDelayTime = reader.GetInt64(QLatin1StringView("delay_time"), 0);
    values.dDelayRelative = reader.GetDouble(QLatin1StringView("delay_relative"), 0.0);
    if (reader.Has(QLatin1StringView("rgb_color")))
        values.colorref = quint32(reader.GetInt(QLatin1StringView("rgb_color"), 0));
    values.bBold = reader.GetBool(QLatin1StringView("bold"), false) ? 1 : 0;
    return values;
}

void SSerialXml::ApplyTo(CSerial& serial, const CMapShapes& mapShapes) const
{
    const auto findTask = [&mapShapes](bool bGiven, qint64 nId) -> CTask* {
        if (!bGiven)
            return nullptr;
        CShape* pShape = mapShapes.FindShape(nId);
        return pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
    };
    if (CTask* pStart = findTask(bStart, nStartId)) {
        serial.m_pStart = pStart;
        if (serial.IsTaskListLink())
            pStart->m_serialsNext.AddTail(&serial);
    }
    if (CTask* pFinish = findTask(bFinish, nFinishId)) {
        serial.m_pFinish = pFinish;
        if (serial.IsTaskListLink())
            pFinish->m_serialsPrevious.AddTail(&serial);
    }
    serial.m_nTypeLink = nTypeLink.value_or(serial.m_nTypeLink);
    serial.m_nTypeDelay = nTypeDelay;
    serial.m_nDelayTime = nDelayTime;
    serial.m_dDelayRelative = dDelayRelative;
    serial.m_colorref = colorref.value_or(serial.m_colorref);
    serial.m_bBold = bBold;
}

CSerial* NewSerialFromXml(const CXmlNode& element, const SSerialXml* pRead, const CMapShapes& mapShapes)
{
    auto* pSerial = new CSerial;
    (pRead ? *pRead : SSerialXml::Read(element)).ApplyTo(*pSerial, mapShapes);
    if (pSerial->HasBothEnds())
        return pSerial;
    theLogger.Log(1, u"CSerial::ReadXML: link %s -> %s dropped, an end does not resolve",
                  GetAttributStringXML(element, u"start_task_id"), GetAttributStringXML(element, u"finish_task_id"));
    delete pSerial;
    return nullptr;
}
