#include "excel/ByteCursor.h"
#include "excel/YExcelWorksheet.h"

#include <new>

namespace YExcel
{
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

namespace
{
uint32_t FinishFixed(Record& record, uint32_t nConsumed, const ByteCursor& cursor, uint32_t nDataSize)
{
    record.m_nDataSize = nDataSize;
    record.m_nRecordSize = nDataSize + Record::kHeaderSize;
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

QByteArray TakeBytes(ByteCursor& cursor, uint32_t nCount)
{
    const uint8_t* p = cursor.Bytes(nCount);
    return p ? QByteArray(reinterpret_cast<const char*>(p), qsizetype(nCount)) : QByteArray();
}

void PutBytes(uint8_t* p, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
}

// Row, column and format: the six bytes the single-cell records begin with.
template <class TCell>
void PutCellHeader(uint8_t* p, const TCell& cell)
{
    PutU16(p, cell.m_nRow);
    PutU16(p + 2, cell.m_nColumn);
    PutU16(p + 4, cell.m_nXF);
}

template <class TCell>
void ReadCellHeader(ByteCursor& cursor, TCell& cell)
{
    cell.m_nRow = cursor.U16();
    cell.m_nColumn = cursor.U16();
    cell.m_nXF = cursor.U16();
}
} // namespace

// Holder

template <class T> void CellBlock::Make()
{
    if constexpr (sizeof(T) <= kInlineSize && alignof(T) <= alignof(std::max_align_t))
        m_pRecord = new (m_inline) T();
    else
        m_pRecord = new T();
}

void CellBlock::SetKind(int16_t nCode)
{
    if (nCode == m_nKind)
        return;
    Reset();
    switch (uint16_t(nCode)) {
    case Blank::kCode: Make<Blank>(); break;
    case Number::kCode: Make<Number>(); break;
    case RK::kCode: Make<RK>(); break;
    case LabelSST::kCode: Make<LabelSST>(); break;
    case MulRK::kCode: Make<MulRK>(); break;
    case MulBlank::kCode: Make<MulBlank>(); break;
    case BoolErr::kCode: Make<BoolErr>(); break;
    case Formula::kCode: Make<Formula>(); break;
    default: return;
    }
    m_nKind = nCode;
}

void CellBlock::Reset()
{
    if (m_pRecord) {
        if (static_cast<void*>(m_pRecord) == static_cast<void*>(m_inline))
            m_pRecord->~CellRecord();
        else
            delete m_pRecord;
    }
    m_pRecord = nullptr;
    m_nKind = -1;
}

static_assert(sizeof(CellBlock::Number) <= CellBlock::kInlineSize, "single-cell records live in their holder");

// BLANK

uint32_t CellBlock::Blank::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    return Record::Write(pOut);
}

uint32_t CellBlock::Blank::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    return FinishFixed(*this, nConsumed, cursor, 6);
}

// NUMBER

uint32_t CellBlock::Number::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    PutF64(p + 6, m_dValue);
    return Record::Write(pOut);
}

uint32_t CellBlock::Number::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    m_dValue = cursor.F64();
    return FinishFixed(*this, nConsumed, cursor, 14);
}

// RK

uint32_t CellBlock::RK::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    PutU32(p + 6, m_nRK);
    return Record::Write(pOut);
}

uint32_t CellBlock::RK::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    m_nRK = cursor.U32();
    return FinishFixed(*this, nConsumed, cursor, 10);
}

// LABELSST

uint32_t CellBlock::LabelSST::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    PutU32(p + 6, m_nSST);
    return Record::Write(pOut);
}

uint32_t CellBlock::LabelSST::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    m_nSST = cursor.U32();
    return FinishFixed(*this, nConsumed, cursor, 10);
}

// MULRK

CellBlock::MulRK::MulRK()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t CellBlock::MulRK::DataSize() { return m_nDataSize = 6 + 6 * uint32_t(m_entries.size()); }

uint32_t CellBlock::MulRK::RecordSize() { return ContinuedRecordSize(); }

uint32_t CellBlock::MulRK::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nRow);
    PutU16(p + 2, m_nColumn);
    p += 4;
    for (const SEntry& entry : m_entries) {
        PutU16(p, entry.nXF);
        PutU32(p + 2, entry.nRK);
        p += 6;
    }
    PutU16(p, m_nLastColumn);
    return Record::Write(pOut);
}

uint32_t CellBlock::MulRK::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nRow = cursor.U16();
    m_nColumn = cursor.U16();
    m_entries.clear();
    while (cursor.Remaining() >= 8) {
        SEntry entry;
        entry.nXF = cursor.U16();
        entry.nRK = cursor.U32();
        m_entries.push_back(entry);
    }
    m_nLastColumn = cursor.U16();
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// MULBLANK

CellBlock::MulBlank::MulBlank()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t CellBlock::MulBlank::DataSize() { return m_nDataSize = 6 + 2 * uint32_t(m_xfs.size()); }

uint32_t CellBlock::MulBlank::RecordSize() { return ContinuedRecordSize(); }

uint32_t CellBlock::MulBlank::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nRow);
    PutU16(p + 2, m_nColumn);
    p += 4;
    for (uint16_t nXF : m_xfs) {
        PutU16(p, nXF);
        p += 2;
    }
    PutU16(p, m_nLastColumn);
    return Record::Write(pOut);
}

uint32_t CellBlock::MulBlank::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nRow = cursor.U16();
    m_nColumn = cursor.U16();
    m_xfs.clear();
    while (cursor.Remaining() >= 4)
        m_xfs.push_back(cursor.U16());
    m_nLastColumn = cursor.U16();
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// BOOLERR

uint32_t CellBlock::BoolErr::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    PutU8(p + 6, m_nValue);
    PutU8(p + 7, m_nError);
    return Record::Write(pOut);
}

uint32_t CellBlock::BoolErr::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    m_nValue = cursor.U8();
    m_nError = cursor.U8();
    return FinishFixed(*this, nConsumed, cursor, 8);
}

// ARRAY

CellBlock::Formula::Array::Array()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t CellBlock::Formula::Array::DataSize() { return m_nDataSize = 12 + uint32_t(m_tokens.size()); }

uint32_t CellBlock::Formula::Array::RecordSize() { return ContinuedRecordSize(); }

uint32_t CellBlock::Formula::Array::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nFirstRow);
    PutU16(p + 2, m_nLastRow);
    PutU8(p + 4, m_nFirstColumn);
    PutU8(p + 5, m_nLastColumn);
    PutU16(p + 6, m_nOptions);
    PutU32(p + 8, m_nReserved);
    PutBytes(p + 12, m_tokens);
    return Record::Write(pOut);
}

uint32_t CellBlock::Formula::Array::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nFirstRow = cursor.U16();
    m_nLastRow = cursor.U16();
    m_nFirstColumn = cursor.U8();
    m_nLastColumn = cursor.U8();
    m_nOptions = cursor.U16();
    m_nReserved = cursor.U32();
    m_tokens = TakeBytes(cursor, cursor.Remaining());
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// SHRFMLA and the shared formula

CellBlock::Formula::ShrFmla::ShrFmla(uint16_t nCode)
{
    m_nCode = nCode;
    RecordSize();
}

uint32_t CellBlock::Formula::ShrFmla::DataSize() { return m_nDataSize = 8 + uint32_t(m_tokens.size()); }

uint32_t CellBlock::Formula::ShrFmla::RecordSize() { return ContinuedRecordSize(); }

uint32_t CellBlock::Formula::ShrFmla::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutU16(p, m_nFirstRow);
    PutU16(p + 2, m_nLastRow);
    PutU8(p + 4, m_nFirstColumn);
    PutU8(p + 5, m_nLastColumn);
    PutU16(p + 6, m_nReserved);
    PutBytes(p + 8, m_tokens);
    return Record::Write(pOut);
}

uint32_t CellBlock::Formula::ShrFmla::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, m_nCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nFirstRow = cursor.U16();
    m_nLastRow = cursor.U16();
    m_nFirstColumn = cursor.U8();
    m_nLastColumn = cursor.U8();
    m_nReserved = cursor.U16();
    m_tokens = TakeBytes(cursor, cursor.Remaining());
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// TABLE

uint32_t CellBlock::Formula::Table::Write(uint8_t* pOut)
{
    uint8_t* p = PrepareData();
    PutU16(p, m_nFirstRow);
    PutU16(p + 2, m_nLastRow);
    PutU8(p + 4, m_nFirstColumn);
    PutU8(p + 5, m_nLastColumn);
    PutU16(p + 6, m_nOptions);
    PutU16(p + 8, m_nInputRow1);
    PutU16(p + 10, m_nInputColumn1);
    PutU16(p + 12, m_nInputRow2);
    PutU16(p + 14, m_nInputColumn2);
    return Record::Write(pOut);
}

uint32_t CellBlock::Formula::Table::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    m_nFirstRow = cursor.U16();
    m_nLastRow = cursor.U16();
    m_nFirstColumn = cursor.U8();
    m_nLastColumn = cursor.U8();
    for (uint16_t* pField : {&m_nOptions, &m_nInputRow1, &m_nInputColumn1, &m_nInputRow2, &m_nInputColumn2})
        *pField = cursor.U16();
    return FinishFixed(*this, nConsumed, cursor, 16);
}

// STRING

CellBlock::Formula::String::String()
{
    m_nCode = kCode;
    RecordSize();
}

uint32_t CellBlock::Formula::String::DataSize()
{
    const uint32_t nCount = uint32_t(m_nOption ? m_strWide.size() : m_strNarrow.size());
    return m_nDataSize = 3 + (m_nOption ? 2 * nCount : nCount);
}

uint32_t CellBlock::Formula::String::RecordSize() { return ContinuedRecordSize(); }

uint32_t CellBlock::Formula::String::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    if (m_nOption) {
        PutU16(p, uint16_t(m_strWide.size()));
        PutU8(p + 2, m_nOption);
        p += 3;
        for (QChar ch : m_strWide) {
            PutU16(p, ch.unicode());
            p += 2;
        }
    } else {
        PutU16(p, uint16_t(m_strNarrow.size()));
        PutU8(p + 2, 0);
        PutBytes(p + 3, m_strNarrow);
    }
    return Record::Write(pOut);
}

uint32_t CellBlock::Formula::String::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    const uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    const uint16_t nCount = cursor.U16();
    m_nOption = cursor.U8();
    m_strWide.clear();
    m_strNarrow.clear();
    if (m_nOption) {
        const uint8_t* pChars = cursor.Bytes(2u * nCount);
        for (uint32_t i = 0; pChars && i < nCount; ++i)
            m_strWide.append(QChar(GetU16(pChars + 2 * i)));
    } else {
        m_strNarrow = TakeBytes(cursor, nCount);
    }
    m_boundaries.clear();
    RecordSize();
    return nConsumed && cursor.Ok() ? nConsumed : 0;
}

// FORMULA

CellBlock::Formula::Formula()
{
    m_nCode = kCode;
    RecordSize();
}

Record* CellBlock::Formula::FollowUp()
{
    switch (uint16_t(m_nFollowUp)) {
    case Array::kCode: return &m_array;
    case ShrFmla::kCode: return &m_shrFmla;
    case ShrFmla1::kCode: return &m_shrFmla1;
    case Table::kCode: return &m_table;
    default: return nullptr;
    }
}

uint32_t CellBlock::Formula::DataSize() { return m_nDataSize = 20 + uint32_t(m_tokens.size()); }

uint32_t CellBlock::Formula::RecordSize()
{
    uint32_t nSize = ContinuedRecordSize();
    if (Record* pFollowUp = FollowUp())
        nSize += pFollowUp->RecordSize();
    if (!m_string.IsEmpty())
        nSize += m_string.RecordSize();
    return m_nRecordSize = nSize;
}

uint32_t CellBlock::Formula::Write(uint8_t* pOut)
{
    DataSize();
    uint8_t* p = PrepareData();
    PutCellHeader(p, *this);
    PutF64(p + 6, m_dResult);
    PutU16(p + 14, m_nOptions);
    PutU32(p + 16, 0);
    PutBytes(p + 20, m_tokens);
    uint32_t nWritten = Record::Write(pOut);
    if (Record* pFollowUp = FollowUp())
        nWritten += pFollowUp->Write(pOut + nWritten);
    if (!m_string.IsEmpty())
        nWritten += m_string.Write(pOut + nWritten);
    return nWritten;
}

uint32_t CellBlock::Formula::Read(const uint8_t* pBytes, uint32_t nAvailable)
{
    uint32_t nConsumed = ReadRaw(pBytes, nAvailable, kCode);
    if (!nConsumed)
        return 0;
    ByteCursor cursor(m_data.constData(), uint32_t(m_data.size()));
    ReadCellHeader(cursor, *this);
    m_dResult = cursor.F64();
    m_nOptions = cursor.U16();
    m_nReserved = cursor.U32();
    m_tokens = TakeBytes(cursor, cursor.Remaining());
    if (!cursor.Ok())
        return 0;
    m_boundaries.clear();
    m_nFollowUp = -1;
    // A follow-up record and a STRING record may come next.
    if (nAvailable - nConsumed >= kHeaderSize) {
        m_nFollowUp = int16_t(GetU16(pBytes + nConsumed));
        if (Record* pFollowUp = FollowUp()) {
            const uint32_t nFollowUp = pFollowUp->Read(pBytes + nConsumed, nAvailable - nConsumed);
            if (!nFollowUp)
                return 0;
            nConsumed += nFollowUp;
        } else {
            m_nFollowUp = -1;
        }
    }
    if (nAvailable - nConsumed >= kHeaderSize && GetU16(pBytes + nConsumed) == String::kCode) {
        const uint32_t nString = m_string.Read(pBytes + nConsumed, nAvailable - nConsumed);
        if (!nString)
            return 0;
        nConsumed += nString;
    }
    RecordSize();
    return nConsumed;
}
} // namespace YExcel
