#pragma once

#include <QByteArray>

// A byte string described by another one: the undo history keeps each older step as the
// difference from its newer neighbour, which is mostly the same project. The delta is a
// list of pieces of the target in order: a run copied from the base (offset, length) or a
// run of literal bytes. Make finds the common head and tail, then one split point in the
// middle: before it the bytes are compared at equal offsets, after it at offsets shifted by
// the difference in length, so that one insertion or removal plus scattered changes give
// a small delta. Cost: linear in the lengths (blocks of 64 bytes compared with memcmp).
class CByteDelta
{
public:
    // The delta that turns base into target.
    static QByteArray Make(const QByteArray& base, const QByteArray& target);
    // The target again; false (and target untouched) when the delta does not fit the base.
    [[nodiscard]] static bool Apply(const QByteArray& base, const QByteArray& delta, QByteArray& target);
};
