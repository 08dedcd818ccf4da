#pragma once

#include "excel/ExcelFormula.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class ExcelCellFormat;

// One cell of a worksheet grid: a value of one kind, the XF index of its format and the
// extent of the merged range it opens (1 by 1 for an ordinary cell). Texts longer than
// 32767 characters (the most a cell holds) are cut there, never inside a surrogate pair.
class ExcelCell
{
public:
    enum EKind { kindEmpty = 0, kindInteger = 1, kindDouble = 2, kindNarrowText = 3, kindWideText = 4, kindFormula = 5 };
    static constexpr int kMaxTextLength = 32767;

    void SetInteger(int32_t nValue);
    void SetDouble(double dValue);
    // An empty text makes the cell empty.
    void SetString(const QByteArray& strNarrow);
    void SetText(const QString& strWide);
    // The cell takes the description's XF index, registering the description first when
    // it changed since it was last registered.
    void SetFormat(ExcelCellFormat& format);
    void SetXFIndex(uint32_t nXF) { m_nXF = nXF; }
    void SetMerged(uint16_t nRows, uint16_t nColumns);
    // Decodes an RK value: an integer where the value is whole, else a double.
    void SetRK(uint32_t nRK);
    void SetFormula(std::shared_ptr<ExcelFormula> pFormula);

    int32_t Kind() const { return m_nKind; }
    int32_t Integer() const { return m_nInteger; }
    double Double() const { return m_dDouble; }
    const QByteArray& NarrowText() const { return m_strNarrow; }
    const QString& WideText() const { return m_strWide; }
    uint16_t MergedRows() const { return m_nMergedRows; }
    uint16_t MergedColumns() const { return m_nMergedColumns; }
    uint32_t XFIndex() const { return m_nXF; }
    const std::shared_ptr<ExcelFormula>& Formula() const { return m_pFormula; }

private:
    void ClearTexts();

    int32_t m_nKind = kindEmpty;
    int32_t m_nInteger = 0;
    double m_dDouble = 0.0;
    QByteArray m_strNarrow;
    QString m_strWide;
    uint16_t m_nMergedRows = 1;
    uint16_t m_nMergedColumns = 1;
    uint32_t m_nXF = 0;
    std::shared_ptr<ExcelFormula> m_pFormula;
};
