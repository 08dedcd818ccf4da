#pragma once

#include <QString>
#include <QStringView>

// The text as an XML document keeps it in a value: the characters XML cannot carry (control
// characters other than tab and line ends, U+FFFE, U+FFFF) left out.
QString XmlStoredText(QStringView str);
