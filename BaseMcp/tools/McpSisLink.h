#pragma once

#include <QtGlobal>

class CKalmoroDoc;
class CTask;
struct SMcpRequest;

// A dependency between two projects of an open server portfolio: created on the integration
// server inside the command bracket and taken into the document by reloading the links. A
// call that fails leaves no link, neither on the server nor in the document, and no undo
// step. nKind is the bracket's command kind, nSeconds the distance; without bDistanceGiven a
// negative gap between the two tasks becomes the distance.
void McpSisCreateCrossProjectLink(CKalmoroDoc& doc, SMcpRequest& request, CTask* pStart, CTask* pFinish, int nType,
                                  int nKind, qint64 nSeconds, bool bDistanceGiven);
