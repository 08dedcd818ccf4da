#pragma once

// The text form of pool records that the list pages export and the record import reads:
// one line per record, its columns joined by "#" in the kind's fixed layout (column 1 the
// id text, then the group's and the record's values, costs with two decimals, dated lists
// in the pool's text forms, references as display texts that begin with the id text).
// Works on a pool it does not own; lives for one export.
#include "foundation/XmlNode.h"

#include <QString>
#include <QStringList>

class CResourceReference;

class CResourceTextExport
{
public:
    explicit CResourceTextExport(CResourceReference* pReference);

    // The columns of one record of the kind (0-8); empty for another kind.
    QStringList GetColumns(int nType, const CXmlNode& item);
    // The first column holding "#" or a line break, which would shift the columns of the
    // line; -1 when every value can be written.
    static int FindBadColumn(const QStringList& arrColumns);
    // A column for the user: its number from 1 and, when the import has one, its key.
    static QString GetColumnText(int nType, int nColumn);
    // The Windows code page of the files by the language of the user interface: 1252 for
    // German, 1251 for Russian, else 0 (the ANSI code page).
    static unsigned GetCodePage();

private:
    QString CalendarText(const CXmlNode& owner);
    QString ReferenceText(const CXmlNode& item, QStringView strAttribute, int nType);
    static QString CostText(const CXmlNode& item);
    static QString PositiveOrOne(const CXmlNode& item, QStringView strAttribute);

    CResourceReference* m_pReference;
};
