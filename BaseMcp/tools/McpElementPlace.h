#pragma once

class CKalmoroDoc;
class CShape;

// Appends a new element to the four element lists of the document's shared state (the
// elements each view filter keeps visible), so that it shows under an active filter.
void McpKeepVisible(CKalmoroDoc& doc, CShape* pShape);
