#pragma once

// CppUnit equality and printing of Qt geometry and colour values.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cppunit/TestAssert.h>

#include <string>

namespace CppUnit
{
template <> struct assertion_traits<QPoint> {
    static bool equal(const QPoint& a, const QPoint& b) { return a == b; }
    static std::string toString(const QPoint& p)
    {
        return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
    }
};

template <> struct assertion_traits<QSize> {
    static bool equal(const QSize& a, const QSize& b) { return a == b; }
    static std::string toString(const QSize& s)
    {
        return std::to_string(s.width()) + " x " + std::to_string(s.height());
    }
};

template <> struct assertion_traits<QRect> {
    static bool equal(const QRect& a, const QRect& b) { return a == b; }
    static std::string toString(const QRect& r)
    {
        return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") " + std::to_string(r.width()) +
               " x " + std::to_string(r.height());
    }
};

template <> struct assertion_traits<QColor> {
    static bool equal(const QColor& a, const QColor& b) { return a == b; }
    static std::string toString(const QColor& c) { return c.name().toStdString(); }
};
} // namespace CppUnit
