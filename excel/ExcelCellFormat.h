#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class ExcelFormatManager;
struct ExcelFont;

// A cell format description bound to one format manager; every field maps onto the XF
// record. The XF index is cached: 0 for a new description, -1 after any change (until
// it is registered again), the registered index otherwise.
class ExcelCellFormat
{
public:
    explicit ExcelCellFormat(ExcelFormatManager& manager) : m_pManager(&manager) {}

    // The XF index, registering the description first when it changed.
    int32_t XFIndex();
    int32_t CachedXFIndex() const { return m_nXF; }

    // Registers the font with the manager and takes its index.
    void SetFont(const ExcelFont& font);
    // Registers the number format text (a narrow text is widened byte by byte).
    void SetNumberFormat(const QString& strFormat);
    void SetNumberFormat(const QByteArray& strFormat);

    void SetFontIndex(uint32_t nIndex) { Change(m_nFont, nIndex); }
    void SetNumberFormatIndex(uint32_t nIndex) { Change(m_nNumberFormat, nIndex); }
    void SetAlignment(uint8_t nAlignment) { Change(m_nAlignment, nAlignment); }
    void SetRotation(uint8_t nRotation) { Change(m_nRotation, nRotation); }
    void SetTextProperties(uint8_t nProperties) { Change(m_nTextProperties, nProperties); }
    void SetBorderLines(uint32_t nLines) { Change(m_nBorderLines, nLines); }
    void SetBorderColors(uint32_t nColors) { Change(m_nBorderColors, nColors); }
    void SetFill(uint16_t nFill) { Change(m_nFill, nFill); }

    uint32_t FontIndex() const { return m_nFont; }
    uint32_t NumberFormatIndex() const { return m_nNumberFormat; }
    uint8_t Alignment() const { return m_nAlignment; }
    uint8_t Rotation() const { return m_nRotation; }
    uint8_t TextProperties() const { return m_nTextProperties; }
    uint32_t BorderLines() const { return m_nBorderLines; }
    uint32_t BorderColors() const { return m_nBorderColors; }
    uint16_t Fill() const { return m_nFill; }

private:
    template <class T, class U> void Change(T& field, U value)
    {
        field = T(value);
        m_nXF = -1;
    }

    ExcelFormatManager* m_pManager;
    int32_t m_nXF = 0;
    uint32_t m_nFont = 0;
    uint32_t m_nNumberFormat = 0;
    uint8_t m_nAlignment = 0x20;
    uint8_t m_nRotation = 0;
    uint8_t m_nTextProperties = 0;
    uint32_t m_nBorderLines = 0;
    uint32_t m_nBorderColors = 0;
    uint16_t m_nFill = 0x20C0;
};
