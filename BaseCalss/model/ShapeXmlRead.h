#pragma once

// The reader of the common attributes of "task" and "subproject" elements (CShape::LoadXML),
// for element readers that go on to read their own attributes with the same reader.
class CMapShapes;
class CShape;
class CXmlAttributeReader;
class CXmlNode;

void LoadShapeXml(CShape& shape, const CXmlNode& element, CXmlAttributeReader& reader, CMapShapes& mapShapes);
