#pragma once

// A "link" element's values as read, apart from resolving its ends through the id map: for a
// reader that reads the values of many links on several threads and links them on one.
#include <QtGlobal>

#include <optional>

class CMapShapes;
class CSerial;
class CXmlNode;

struct SSerialXml {
    bool bStart = false; // "start_task_id" is there
    qint64 nStartId = 0;
    bool bFinish = false;
    qint64 nFinishId = 0;
    // Absent: the link keeps its own.
    std::optional<qint32> nTypeLink;
    qint32 nTypeDelay = 0;
    qint64 nDelayTime = 0;
    double dDelayRelative = 0.0;
    std::optional<quint32> colorref;
    qint32 bBold = 0;

    static SSerialXml Read(const CXmlNode& element);
    // Gives the link its ends (tasks of the map; a task-list link also joins their lists)
    // and its values.
    void ApplyTo(CSerial& serial, const CMapShapes& mapShapes) const;
};

// A new link from the element (read, or its values read before when pRead is given) when
// both ends resolve; else null, with the dropped link logged.
CSerial* NewSerialFromXml(const CXmlNode& element, const SSerialXml* pRead, const CMapShapes& mapShapes);
