#pragma once

// Internal to the XML layer: writing a document as UTF-8 in one buffer. Not included by any
// public header.
#include <QByteArray>

#include <libxml/tree.h>

// Writes a document without a DTD exactly as libxml2's serializer writes it in UTF-8 with
// no declaration of its own (the declaration is a processing instruction of the tree) and
// no formatting: every top-level node followed by a line break, empty elements as "<a/>",
// attribute values in double quotes with tab, line breaks, '"', '<', '>' and '&' as
// references, texts with '<', '>', '&' and carriage returns as references, namespace
// declarations quoted as libxml2 quotes them; an element's held-back attributes (see
// XmlDeferredAttributes.h) follow those in its libxml2 list. Returns false with out empty for a document it
// does not cover (a DTD, node kinds that only DTDs bring, a very deep tree); the caller then
// uses libxml2's serializer. While a step listener is installed on the thread
// (platform/StepProgress.h), the elements written are reported against the document's
// elements, counted first.
bool WriteXmlDocumentUtf8(const xmlDoc* pDoc, QByteArray& out);
