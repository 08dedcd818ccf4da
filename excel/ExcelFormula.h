#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The formula of a formula cell, shared by reference count between cells that were
// loaded from the same FORMULA record. Only loading cells from FORMULA records makes one.
struct ExcelFormula {
    // Code of the record after the FORMULA record: 0x0036, 0x00BC, 0x0221, 0x04BC or -1.
    int16_t nFollowUp = -1;
    QByteArray tokens;
    double dResult = 0.0;
    QString strResult;
    QByteArray strResultNarrow;
    // The shared range of a shared formula (0x04BC).
    uint16_t nSharedFirstRow = 0;
    uint16_t nSharedLastRow = 0;
    uint8_t nSharedFirstColumn = 0;
    uint8_t nSharedLastColumn = 0;
    uint16_t nSharedReserved = 0;
    QByteArray sharedTokens;
};
