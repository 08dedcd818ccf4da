#pragma once

// Reading the column texts of pool record imports: ids, numbers (ReadLeadingInt of the
// number texts) and dated lists.
#include "foundation/NumberText.h"

#include <QString>
#include <QStringView>

// The text trimmed, cut before its first blank, with every "." removed: turns a formatted
// pool id such as "11.001 Team A" back into "11001".
QString GetFirstWord(QStringView strText);

// Checks a list of items separated by ";", each a date "%d.%m.%y" or two such dates joined
// by "-", optionally followed by "/" and a value (the pool's own text forms leave out an
// empty value). Empty items are dropped and the others trimmed in strText. Returns the
// number of items; 0 when the text is not such a list or holds no item.
int NormalizeDatedListText(QString& strText);

// The C run-time's strtod in the "C" locale: the longest leading decimal number (point
// only, optional exponent); 0 without one.
double ReadLeadingDouble(QStringView strText);
