#pragma once

// The texts a failed XML save shows: the target (a file path or a server document
// reference) with the XML error's code, its meaning, source and description, or the target
// alone for an error that is not an XML error.
#include <QString>

class CXmlError;

QString FormatSaveErrorText(const QString& strTarget, const CXmlError& error);
QString FormatUnknownSaveErrorText(const QString& strTarget);
