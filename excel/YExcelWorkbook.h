#pragma once

#include "excel/BOF.h"
#include "excel/Record.h"
#include "excel/String16.h"
#include "excel/String8.h"
#include "excel/YEOF.h"

#include <vector>

namespace YExcel
{
// The workbook globals, the first record set of the stream: window, fonts, number
// formats, cell formats, styles, one BOUNDSHEET per worksheet and the shared string
// table. Written in the order BOF, WINDOW1, FONT, FORMAT (index 164 on), XF, STYLE,
// BOUNDSHEET, SST, EOF; RecordSize sums exactly the records Write writes, so it is also
// the stream position of the first worksheet.
class Workbook
{
public:
    // WINDOW1 (0x003D): position and size of the workbook window in twips.
    class Window1 : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x003D;
        Window1() : Record(kCode, 18) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nLeft = 0x0078;
        uint16_t m_nTop = 0x0078;
        uint16_t m_nWidth = 0x3B1F;
        uint16_t m_nHeight = 0x2454;
        uint16_t m_nOptions = 0x0038;
        uint16_t m_nActiveSheet = 0;
        uint16_t m_nFirstTab = 0;
        uint16_t m_nSelectedSheets = 1;
        uint16_t m_nTabBarWidth = 0x0258;
    };

    // FONT (0x0031); height in twentieths of a point.
    class Font : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0031;
        Font();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t m_nHeight = 200;
        uint16_t m_nOptions = 0;
        uint16_t m_nColor = 0x7FFF;
        uint16_t m_nWeight = 400;
        uint16_t m_nEscapement = 0;
        uint8_t m_nUnderline = 0;
        uint8_t m_nFamily = 0;
        uint8_t m_nCharSet = 0;
        uint8_t m_nReserved = 0;
        String8 m_name;
    };

    // XF (0x00E0): one cell or style format.
    class XF : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00E0;
        XF() : Record(kCode, 20) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;

        uint16_t m_nFont = 0;
        uint16_t m_nFormat = 0;
        uint16_t m_nTypeProtection = 0xFFF5;
        uint8_t m_nAlignment = 0x20;
        uint8_t m_nRotation = 0;
        uint8_t m_nTextProperties = 0;
        uint8_t m_nUsedAttributes = 0;
        uint32_t m_nBorderLines = 0;
        uint32_t m_nBorderColors = 0;
        uint16_t m_nFill = 0x20C0;
    };

    // STYLE (0x0293): a built-in style (bit 15 of the XF word) or a named one.
    class Style : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0293;
        Style();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;
        bool IsBuiltIn() const { return int16_t(m_nXF) < 0; }

        uint16_t m_nXF = 0x8000;
        uint8_t m_nBuiltInId = 0;
        uint8_t m_nOutlineLevel = 0xFF;
        String16 m_name;
    };

    // FORMAT (0x041E): a number format text under its index.
    class Format : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x041E;
        // Formats below this index are built in and never stored.
        static constexpr uint16_t kFirstUserIndex = 164;
        Format();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t m_nIndex = 0;
        String16 m_text;
    };

    // BOUNDSHEET (0x0085): a worksheet's name and the stream position of its BOF.
    class BoundSheet : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x0085;
        BoundSheet();
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t m_nPosition = 0;
        uint8_t m_nVisibility = 0;
        uint8_t m_nKind = 0;
        String8 m_name;
    };

    // SST (0x00FC): every text of the LABELSST cells, cut into CONTINUE records where
    // the layout decides (DataSize); a string cut in two repeats its option byte at the
    // start of every part after the first.
    class SharedStringTable : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00FC;
        SharedStringTable() : Record(kCode, 8) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t m_nTotal = 0;
        uint32_t m_nUnique = 0;
        std::vector<String16> m_strings;
    };

    // EXTSST (0x00FF): lookup buckets into the SST. Part of the globals but never filled
    // and never written.
    class ExtSST : public Record
    {
    public:
        static constexpr uint16_t kCode = 0x00FF;
        struct SBucket {
            uint32_t nPosition = 0;
            uint16_t nOffset = 0;
            uint16_t nReserved = 0;
        };
        ExtSST() : Record(kCode, 2) {}
        uint32_t Read(const uint8_t* pBytes, uint32_t nAvailable) override;
        uint32_t Write(uint8_t* pOut) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t m_nStringsPerBucket = 8;
        std::vector<SBucket> m_buckets;
    };

    // The default content of a new workbook: one FONT, 21 style XFs, 6 built-in STYLEs
    // and one BOUNDSHEET named "Sheet1".
    void AddDefaultContent();

    uint32_t Write(uint8_t* pOut);
    uint32_t RecordSize();
    // The records before the SST (BOF to the last BOUNDSHEET) and their size.
    uint32_t WriteHead(uint8_t* pOut);
    uint32_t HeadSize();

    BOF m_bof{BOF::kWorkbookGlobals};
    Window1 m_window1;
    std::vector<Font> m_fonts;
    std::vector<XF> m_xfs;
    std::vector<Style> m_styles;
    std::vector<Format> m_formats;
    std::vector<BoundSheet> m_boundSheets;
    SharedStringTable m_sst;
    ExtSST m_extSST;
    YEOF m_eof;
};
} // namespace YExcel
