#pragma once

// Internal to the XML layer: a quicker way to the libxml2 tree of the documents this
// program writes. Not included by any public header.
#include <libxml/tree.h>

#include <cstddef>

class CXmlDeferredAttributes;
struct SXmlArrival;

// Builds the tree of a document that keeps to a plain form of XML in one pass over its
// bytes: UTF-8 (a declaration may name only UTF-8), elements and attributes without
// prefixes or namespace declarations, text with the predefined entities and character
// references, CDATA sections; no document type, comments or processing instructions
// besides the XML declaration. The tree is the one libxml2's parser builds from the same
// bytes with the same options (XML_PARSE_COMPACT, a name dictionary). Anything outside the
// plain form, every error included, makes it give up; the caller then parses with libxml2,
// which also reports the error with its line.
class CXmlPlainParser
{
public:
    // Where the root element starts when everything before it is an optional byte order
    // mark, an optional XML declaration that names no encoding but UTF-8 (any when
    // bAnyEncoding: the bytes are UTF-8 whatever it names) and white space; else false.
    static bool FindRoot(const char* pData, size_t nSize, bool bAnyEncoding, size_t& nRoot);

    // Adds the root element parsed from pData + nRoot to pDoc, an empty document with a
    // name dictionary made by libxml2 from the bytes before the root. bKeepBlanks: white
    // space between elements is kept as text. pHeld: the elements' attributes go there, held
    // back (empty, for the new tree), instead of into libxml2's lists. False, with pDoc left
    // empty (and pHeld to be discarded), when the bytes are not in the plain form.
    // A document of 1 MB or more is built on several threads: cut at start tags into parts
    // of about equal size, each read on a thread of its own below stand-ins for the elements
    // open where it starts, then joined in order where its end tags close them. The tree,
    // dictionary names, lines and held-back attributes are those the serial build makes; a
    // document the serial build would give up on is given to it.
    static bool Build(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                      CXmlDeferredAttributes* pHeld = nullptr);

    // Build's parallel build while the bytes still arrive at pData (room for nSize, filled
    // from the front; the bytes before nRoot are there): each part reads, on a thread of its
    // own, once its bytes have come and arrival.accept took them, so that after the last
    // byte only the last part, the joining and the root's end tag remain. Every byte is
    // given to accept once, in ranges cut before '<'. False, with pDoc left empty (and pHeld
    // to be discarded), whenever it does not end as the parallel build of the complete bytes
    // (the bytes or their acceptance fail, a part does not join, a document too small to be
    // built in parts): the caller then reads the complete bytes as usual.
    static bool BuildArriving(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                              CXmlDeferredAttributes* pHeld, const SXmlArrival& arrival);

    // Documents of nMinSize bytes or more are built in up to nParts parts (0: one for each
    // processor, up to four, or eight when they arrive; 1: serially). For tests, which compare with the serial build.
    static void SetParallel(size_t nMinSize, size_t nParts);
    // How many documents were built on several threads so far (BuildArriving's apart).
    static size_t ParallelBuilds();
    static size_t ArrivingBuilds();
};
