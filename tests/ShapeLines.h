#pragma once

// The shapes of a tree as text for comparing two states of a project: one line per shape in
// the walk's order, "p" or "t", its id, its parent's id (-1 for none) and, after a blank,
// what the caller adds of it.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"

#include <QStringList>

#include <functional>

inline QStringList ShapeLines(const CPack* pRoot, const std::function<QString(const CShape*)>& more)
{
    CShapes shapes;
    pRoot->GetAllShapes(shapes);
    QStringList lines;
    for (const CShape* pShape : shapes)
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(pShape->IsPack() ? QStringLiteral("p") : QStringLiteral("t"))
                     .arg(pShape->m_nId)
                     .arg(pShape->m_pParent ? pShape->m_pParent->m_nId : -1)
                     .arg(more(pShape));
    return lines;
}
