#pragma once

// The task, predecessor-link and assignment elements of the Microsoft Project XML export,
// written as UTF-8 text in one pass instead of filling a copy of each prototype element:
// every element has the children of its template prototype in the prototype's order, each
// either as the template writes it or with the text the export sets, escaped as the XML
// writer escapes texts. The bytes are those the document of filled copies serialises to.
// Owned by one export; holds the prototypes' layouts, the resource UID offsets and the
// running assignment number.
#include "BaseCalss/formats/MsProjectXml.h"

#include <QByteArray>

#include <array>
#include <initializer_list>
#include <vector>

class CPack;
class CProgressPosition;
class CShape;
class CTask;
class CSerial;
class CResourceVirtual;

class CMsProjectTreeWriter
{
public:
    // The fields the export sets, by the child element's local name.
    enum EField : int {
        fieldUid,
        fieldId,
        fieldName,
        fieldType,
        fieldCreateDate,
        fieldWbs,
        fieldOutlineNumber,
        fieldOutlineLevel,
        fieldPriority,
        fieldStart,
        fieldFinish,
        fieldDuration,
        fieldNotes,
        fieldFixedCost,
        fieldPercentComplete,
        fieldPercentWorkComplete,
        fieldActualStart,
        fieldActualDuration,
        fieldActualWork,
        fieldRemainingDuration,
        fieldRegularWork,
        fieldRemainingWork,
        fieldCost,
        fieldConstraintType,
        fieldConstraintDate,
        fieldRollup,
        fieldMilestone,
        fieldSummary,
        fieldWork,
        fieldPredecessorUid,
        fieldLinkType,
        fieldLinkLag,
        fieldLagFormat,
        fieldTaskUid,
        fieldResourceUid,
        fieldStop,
        fieldResume,
        fieldCreationDate,
        fieldCount
    };

    // The prototypes of the template (task without its links, link, assignment without its
    // timephased data); arrOffset: the resource UID offset of each kind.
    CMsProjectTreeWriter(const CXmlNode& taskPrototype, const CXmlNode& linkPrototype,
                         const CXmlNode& assignmentPrototype, const CPack* pPack, qint64 timeExport,
                         const std::array<int, 6>& arrOffset);

    // One task element per pack and task below the pack in outline order, their links and
    // extended attributes; the assignments of the tasks go to the second text. A child the
    // template lacks raises CXmlError (E_POINTER). The progress, when given, runs from nFrom
    // to nTo percent over the elements (each percentage reported once).
    void WriteTree(QByteArray& tasks, QByteArray& assignments, CProgressPosition* pProgress = nullptr,
                   int nFrom = 0, int nTo = 100);

    // One child of a prototype: the element as the template writes it, and for a child the
    // export sets, its field (-1: kept) with its start and end tags. An extended attribute
    // keeps its parts around its "Value" child apart.
    struct SSlot {
        QByteArray fixed;
        QByteArray open;
        QByteArray close;
        QByteArray empty;
        int nField = -1;
        bool bExtended = false;
        int nFieldId = 0;
        bool bHasValue = false;
        QByteArray beforeValue;
        QByteArray afterValue;
        QByteArray valueOpen;
        QByteArray valueClose;
        QByteArray valueEmpty;
    };
    struct SLayout {
        QByteArray open;
        QByteArray close;
        std::vector<SSlot> slots;
        std::array<int, fieldCount> arrSlot{};
        int nFirstExtended = -1;
    };

private:
    void WriteTask(QByteArray& out, QByteArray& assignments, const CShape* pShape, int nNumber);
    void WriteField(QByteArray& out, const SSlot& slot, const CShape* pShape, int nNumber) const;
    void WriteLinks(QByteArray& out, const CTask* pTask) const;
    qint64 WriteAssignments(QByteArray& out, const CTask* pTask);
    void WriteExtended(QByteArray& out, const SSlot& slot, const CTask* pTask, qint64 nEmployeeUid) const;
    void Require(const SLayout& layout, std::initializer_list<EField> fields, const char* pszElement) const;
    // Every extended attribute a task sets has its element with a "Value" in the template.
    void RequireExtendedValues() const;

    SLayout m_task;
    SLayout m_link;
    SLayout m_assignment;
    const CPack* m_pPack;
    qint64 m_timeExport;
    std::array<int, 6> m_arrOffset;
    int m_nAssignmentUid = 1;
};
