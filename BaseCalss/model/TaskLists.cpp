#include "BaseCalss/model/TaskLists.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

namespace
{
constexpr unsigned IDS_WORK_FINISH_CONFLICT_COUNT = 26598;
constexpr qsizetype nWorkFinishConflictLines = 10;
} // namespace

QString CShapes::GetIdsText() const
{
    QString strText;
    for (const CShape* pShape : *this) {
        if (!strText.isEmpty())
            strText += u' ';
        strText += QString::number(pShape->GetId());
    }
    return strText;
}

QString CShapes::GetNumbersText() const
{
    QString strText;
    for (const CShape* pShape : *this) {
        if (!strText.isEmpty())
            strText += u';';
        strText += pShape->GetNumberText();
    }
    return strText;
}

QString GetWorkFinishConflictsText(const CConflictWorkTasks& list)
{
    QString strText;
    qsizetype nLines = 0;
    for (const CConflictWorkTask& conflict : list) {
        if (nLines == nWorkFinishConflictLines)
            break;
        strText += FormatWorkFinishConflictText(conflict.m_pTask, conflict.m_nKind, conflict.m_nId);
        strText += u'\n';
        ++nLines;
    }
    if (list.size() >= nWorkFinishConflictLines) {
        strText += FormatResourceString(IDS_WORK_FINISH_CONFLICT_COUNT, int(list.size()));
        strText += u'\n';
    }
    return strText;
}

void SaveTimeRangeXML(qint64 tStart, qint64 tFinish, const CXmlNode& element)
{
    SetAttributStringXML(element, u"start_datetime", FormatIsoDateTime(tStart));
    SetAttributStringXML(element, u"finish_datetime", FormatIsoDateTime(tFinish));
}
