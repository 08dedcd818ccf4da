#pragma once

#include <QString>

class CShape;

// A shape with one of its texts (a copy of its name or code), by which the capacity engine
// orders shapes. The shape is not owned.
class CShapeText
{
public:
    CShapeText(CShape* pShape, QString strText) : m_pShape(pShape), m_strText(std::move(strText)) {}

    CShape* m_pShape;
    QString m_strText;
};
