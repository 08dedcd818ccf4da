#pragma once

// The opaque position of the framework's collections: a handle of one element of a list or
// map, stable while that element stays in the collection. nullptr means "no element".
struct SPositionTag;
using POSITION = SPositionTag*;

// The position handed out before the first element of a map's iteration.
inline POSITION const BEFORE_START_POSITION = reinterpret_cast<POSITION>(-1);
