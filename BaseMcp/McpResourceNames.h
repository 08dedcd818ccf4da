#pragma once

#include <QString>

// Keywords of the resource views: view types, grouping levels and display modes. Plain
// lookups over constant tables, safe on any thread. A key without a row gives "".
class CMcpResourceNames
{
public:
    static QString NameFromControl(int nViewType);
    // False when no row has the name (exact comparison); the view type is then left alone.
    static bool ControlFromName(const QString& strName, int& nViewType);
    // A resource kind 0-8, or 9 for the project.
    static QString NameFromLevel(int nLevel);
    static QString NameFromDisplay(int nDisplayMode);
};
