#include "excel/YExcelWorkbook.h"

#include "excel/ByteCursor.h"

namespace YExcel
{
namespace
{
// Fixed-size records read back to their fixed sizes.
uint32_t Finish(Record& record, uint32_t nConsumed, const ByteCursor& cursor, uint32_t nDataSize)
{
    record.m_nDataSize = nDataSize;
    record.m_nRecordSize = nDataSize + Record::kHeaderSize;
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}
} // namespace

// WINDOW1

uint32_t Workbook::Window1::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    const uint16_t fields[] = {m_nLeft,         m_nTop,      m_nWidth,          m_nHeight,     m_nOptions,
                               m_nActiveSheet, m_nFirstTab, m_nSelectedSheets, m_nTabBarWidth};
    for (uint16_t nField : fields) {
        PutU16(p, nField);
        p += 2;
    }
    return Record::Write(pOut);
}

uint32_t Workbook::Window1::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    for (uint16_t* pField : {&m_nLeft, &m_nTop, &m_nWidth, &m_nHeight, &m_nOptions, &m_nActiveSheet, &m_nFirstTab,
                             &m_nSelectedSheets, &m_nTabBarWidth})
        *pField = cursor.U16();
    return Finish(*this, nConsumed, cursor, 18);
}

// FONT

Workbook::Font::Font()
{
    m_nCode = kCode;
    m_name.SetWide(QStringLiteral("Arial"));
    RecordSize();
}

uint32_t Workbook::Font::DataSize() { return m_nDataSize = 14 + m_name.Size(); }

uint32_t Workbook::Font::RecordSize() { return m_nRecordSize = DataSize() + kHeaderSize; }

uint32_t Workbook::Font::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nHeight);
    PutU16(p + 2, m_nOptions);
    PutU16(p + 4, m_nColor);
    PutU16(p + 6, m_nWeight);
    PutU16(p + 8, m_nEscapement);
    PutU8(p + 10, m_nUnderline);
    PutU8(p + 11, m_nFamily);
    PutU8(p + 12, m_nCharSet);
    PutU8(p + 13, m_nReserved);
    m_name.Write(p + 14);
    return Record::Write(pOut);
}

uint32_t Workbook::Font::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nHeight = cursor.U16();
    m_nOptions = cursor.U16();
    m_nColor = cursor.U16();
    m_nWeight = cursor.U16();
    m_nEscapement = cursor.U16();
    m_nUnderline = cursor.U8();
    m_nFamily = cursor.U8();
    m_nCharSet = cursor.U8();
    m_nReserved = cursor.U8();
    m_name.Read(cursor);
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// XF

uint32_t Workbook::XF::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nFont);
    PutU16(p + 2, m_nFormat);
    PutU16(p + 4, m_nTypeProtection);
    PutU8(p + 6, m_nAlignment);
    PutU8(p + 7, m_nRotation);
    PutU8(p + 8, m_nTextProperties);
    PutU8(p + 9, m_nUsedAttributes);
    PutU32(p + 10, m_nBorderLines);
    PutU32(p + 14, m_nBorderColors);
    PutU16(p + 18, m_nFill);
    return Record::Write(pOut);
}

uint32_t Workbook::XF::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nFont = cursor.U16();
    m_nFormat = cursor.U16();
    m_nTypeProtection = cursor.U16();
    m_nAlignment = cursor.U8();
    m_nRotation = cursor.U8();
    m_nTextProperties = cursor.U8();
    m_nUsedAttributes = cursor.U8();
    m_nBorderLines = cursor.U32();
    m_nBorderColors = cursor.U32();
    m_nFill = cursor.U16();
    return Finish(*this, nConsumed, cursor, 20);
}

// STYLE

Workbook::Style::Style()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t Workbook::Style::DataSize() { return m_nDataSize = IsBuiltIn() ? 4 : 2 + m_name.Size(); }

uint32_t Workbook::Style::RecordSize() { return m_nRecordSize = DataSize() + kHeaderSize; }

uint32_t Workbook::Style::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nXF);
    if (IsBuiltIn()) {
        PutU8(p + 2, m_nBuiltInId);
        PutU8(p + 3, m_nOutlineLevel);
    } else {
        m_name.Write(p + 2);
    }
    return Record::Write(pOut);
}

uint32_t Workbook::Style::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nXF = cursor.U16();
    if (IsBuiltIn()) {
        m_nBuiltInId = cursor.U8();
        m_nOutlineLevel = cursor.U8();
    } else {
        m_name.Read(cursor);
    }
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// FORMAT

Workbook::Format::Format()
{
    m_nCode = kCode;
    m_text = String16::Wide(QStringLiteral("General"));
    RecordSize();
}

uint32_t Workbook::Format::DataSize() { return m_nDataSize = 2 + m_text.Size(); }

uint32_t Workbook::Format::RecordSize() { return m_nRecordSize = DataSize() + kHeaderSize; }

uint32_t Workbook::Format::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nIndex);
    m_text.Write(p + 2);
    return Record::Write(pOut);
}

uint32_t Workbook::Format::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nIndex = cursor.U16();
    m_text.Read(cursor);
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// BOUNDSHEET

Workbook::BoundSheet::BoundSheet()
{
    m_nCode = kCode;
    m_name.SetNarrow(QByteArrayLiteral("Sheet1"));
    RecordSize();
}

uint32_t Workbook::BoundSheet::DataSize() { return m_nDataSize = 6 + m_name.Size(); }

uint32_t Workbook::BoundSheet::RecordSize() { return m_nRecordSize = DataSize() + kHeaderSize; }

uint32_t Workbook::BoundSheet::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU32(p, m_nPosition);
    PutU8(p + 4, m_nVisibility);
    PutU8(p + 5, m_nKind);
    m_name.Write(p + 6);
    return Record::Write(pOut);
}

uint32_t Workbook::BoundSheet::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nPosition = cursor.U32();
    m_nVisibility = cursor.U8();
    m_nKind = cursor.U8();
    m_name.Read(cursor);
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// EXTSST

uint32_t Workbook::ExtSST::DataSize() { return m_nDataSize = 2 + 8 * uint32_t(m_buckets.size()); }

uint32_t Workbook::ExtSST::RecordSize() { return ContinuedRecordSize(); }

uint32_t Workbook::ExtSST::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nStringsPerBucket);
    p += 2;
    for (const SBucket& bucket : m_buckets) {
        PutU32(p, bucket.nPosition);
        PutU16(p + 4, bucket.nOffset);
        PutU16(p + 6, bucket.nReserved);
        p += 8;
    }
    return Record::Write(pOut);
}

uint32_t Workbook::ExtSST::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nStringsPerBucket = cursor.U16();
    m_buckets.clear();
    while (cursor.Remaining() >= 8) {
        SBucket bucket;
        bucket.nPosition = cursor.U32();
        bucket.nOffset = cursor.U16();
        bucket.nReserved = cursor.U16();
        m_buckets.push_back(bucket);
    }
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// The record set

void Workbook::AddDefaultContent()
{
    m_fonts.emplace_back();
    m_xfs.resize(21);
    m_styles.resize(6);
    m_boundSheets.emplace_back();
}

uint32_t Workbook::WriteHead(uint8_t* pOut)
{
    uint8_t* p = pOut;
    p += m_bof.Write(p);
    p += m_window1.Write(p);
    for (Font& font : m_fonts)
        p += font.Write(p);
    for (Format& format : m_formats) {
        if (format.m_nIndex >= Format::kFirstUserIndex)
            p += format.Write(p);
    }
    for (XF& xf : m_xfs)
        p += xf.Write(p);
    for (Style& style : m_styles)
        p += style.Write(p);
    for (BoundSheet& sheet : m_boundSheets)
        p += sheet.Write(p);
    return uint32_t(p - pOut);
}

uint32_t Workbook::HeadSize()
{
    uint32_t nSize = m_bof.RecordSize() + m_window1.RecordSize();
    for (Font& font : m_fonts)
        nSize += font.RecordSize();
    for (Format& format : m_formats) {
        if (format.m_nIndex >= Format::kFirstUserIndex)
            nSize += format.RecordSize();
    }
    for (XF& xf : m_xfs)
        nSize += xf.RecordSize();
    for (Style& style : m_styles)
        nSize += style.RecordSize();
    for (BoundSheet& sheet : m_boundSheets)
        nSize += sheet.RecordSize();
    return nSize;
}

uint32_t Workbook::Write(uint8_t* pOut)
{
    uint8_t* p = pOut;
    p += WriteHead(p);
    p += m_sst.Write(p);
    p += m_eof.Write(p);
    return uint32_t(p - pOut);
}

uint32_t Workbook::RecordSize() { return HeadSize() + m_sst.RecordSize() + m_eof.RecordSize(); }
} // namespace YExcel
