#pragma once

// Reading the view configuration records that one element holds side by side.
#include <QString>

class CControlConfig;
class CXmlNode;

// The records of a pack's configuration element, each under its own name suffix: the same as
// ppRecords[i]->LoadXML(element, pSuffixes[i]) for each i in turn, with one attribute reader
// for all of them, so that each record's names are found after those of the one before.
void LoadControlConfigsXML(const CXmlNode& element, CControlConfig* const* ppRecords, const QString* pSuffixes,
                           int nCount);
