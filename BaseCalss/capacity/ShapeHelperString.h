#pragma once

#include "platform/QArray.h"

#include <QString>

class CShape;

// One element of a shape sort array by text: a shape (not owned) and its key. Keys ascend
// by UTF-16 code units (case-sensitive, no locale); an empty key sorts after every other;
// equal keys keep the outline order (the shape that precedes first).
class CShapeHelperString
{
public:
    CShapeHelperString() = default;
    CShapeHelperString(CShape* pShape, const QString& strKey) : m_pShape(pShape), m_strKey(strKey) {}

    bool operator<(const CShapeHelperString& other) const;

    CShape* m_pShape = nullptr;
    QString m_strKey;
};

using CShapeHelperStringArray = CQArray<CShapeHelperString>;
