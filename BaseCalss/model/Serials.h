#pragma once

// Lists of dependency links.
#include "BaseCalss/model/Serial.h"
#include "platform/TypedPtrListPlus.h"
#include "platform/TypedPtrListSort.h"

class CArchive;
class CMapShapes;

// A list of links. Never deletes its links: the owning pack does.
class CSerials : public CTypedPtrListPlus<CSerial*>
{
public:
    explicit CSerials(int nBlockSize = 10) : CTypedPtrListPlus<CSerial*>(nBlockSize) {}

    // Storing: the count (32-bit), then each link's record. Loading: reads the count and,
    // for each, a new link with its record; a link whose ends do not both resolve is
    // dropped (with a trace line), never kept with a missing end.
    void Serialize(CArchive& ar, const CMapShapes* pMapShapes);
    // Numbers the links that leave one network column (see CSerialExt).
    void ArrangeLanes();
    // Deletes every link (a task-list link leaves its tasks' lists) and empties the list.
    void RemoveAllDelete();
};

// The order of CSortSerials.
struct CSerialBefore {
    bool operator()(const CSerial* pFirst, const CSerial* pSecond) const { return pFirst->IsBefore(*pSecond); }
};

// Links kept sorted by CSerial::IsBefore (InsertSorted). Never deletes its links.
class CSortSerials : public CTypedPtrListSort<CSerial*, CSerialBefore>
{
public:
    CSortSerials() = default;
    // Deletes every link and empties the list.
    void RemoveAllDelete();
};

// One link of the lane list, with the network positions that order it.
class CSerialExt
{
public:
    explicit CSerialExt(CSerial* pSerial);

    CSerial* m_pSerial = nullptr;
    qint32 m_nColumn = 0;      // the predecessor's network column
    qint32 m_nStartRow = 0;    // the predecessor's network row
    qint32 m_nFinishRow = 0;   // the successor's network row
};

// Column, then predecessor row, then successor row; equal ones keep their insertion order.
struct CSerialExtBefore {
    bool operator()(const CSerialExt* pFirst, const CSerialExt* pSecond) const;
};

// The sorted lane list. Never deletes its entries.
class CSortSerialExts : public CTypedPtrListSort<CSerialExt*, CSerialExtBefore>
{
public:
    CSortSerialExts() = default;
};
