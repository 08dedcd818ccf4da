#include "foundation/UuidText.h"

#include <QUuid>

QString CreateUuidText()
{
    // QUuid draws its 122 random bits from the system's cryptographic source.
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return {};
    return uuid.toString(QUuid::WithoutBraces).toLower();
}
