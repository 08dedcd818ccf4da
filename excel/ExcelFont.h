#pragma once

#include <QString>

#include <cstdint>

// A font description with the fields of a FONT record; height in twentieths of a point,
// weight 400 normal and 700 bold. Its users set every field.
struct ExcelFont {
    QString strName = QStringLiteral("Arial");
    uint16_t nHeight = 200;
    uint16_t nWeight = 400;
    uint16_t nOptions = 0;
    uint16_t nColor = 0x7FFF;
    uint16_t nEscapement = 0;
    uint8_t nUnderline = 0;
    uint8_t nFamily = 0;
    uint8_t nCharSet = 0;
};
