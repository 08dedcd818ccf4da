#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Raw resources of the resource module by type and numeric id: a resource of type T with
// id N is the file "<t>/<N>.<t>" of the module (t = T in lower case), as "RTF" 22540 is
// ":/kalmoro/rtf/22540.rtf". The module is loaded from the program's folder on first use.

// The resource's path in the module, whether or not it exists.
QString ResourceDataPath(QStringView strType, unsigned nId);
// Whether the module holds it.
bool HasResourceData(QStringView strType, unsigned nId);
// Its bytes; empty when the module does not hold it.
QByteArray LoadResourceData(QStringView strType, unsigned nId);
// The module path of a resource kept in a folder of its own with its own suffix (menus,
// images, cursors): ":/kalmoro/<folder>/<id><suffix>".
QString ResourceFilePath(QStringView strFolder, unsigned nId, QStringView strSuffix);
