// Shape lists given as id texts ("idrefs_tasks" of the project XML).
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Shapes.h"

#include <QList>
#include <QStringView>

void CShapes::AddFromIdsText(const QString& strText, const CMapShapes& mapShapes)
{
    if (strText.isEmpty())
        return;
    for (QStringView strItem : QStringView(strText).split(u' ')) {
        if (strItem.isEmpty())
            break;
        bool bOk = false;
        const qint64 nId = strItem.toLongLong(&bOk);
        if (!bOk)
            continue;
        CShape* pShape = mapShapes.FindShape(nId);
        if (pShape && !pShape->IsPack())
            AddTail(pShape);
    }
}
