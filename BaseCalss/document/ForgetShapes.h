#pragma once

#include "BaseCalss/model/Shapes.h"

class CBase;

// Drops every pointer of the shared state into the shapes about to be deleted and their
// subtrees: the selection, the filters' shape lists, the edit pointers, the view pack.
void ForgetShapes(CBase& base, const CShapes& listGone);
