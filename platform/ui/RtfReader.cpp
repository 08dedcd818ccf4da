#include "platform/ui/RtfReader.h"

#include "platform/CodePage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <array>
#include <map>
#include <vector>

namespace
{
constexpr double kTwipsPerPixel = 15.0;
constexpr int kMaxParam = 1 << 24;
constexpr int kMaxTabStops = 64;

// FieldPart: a group inside a field that has not yet said whether it is the instruction
// or the result.
enum class EDest { Text, Skip, FontTable, ColorTable, Picture, FieldInst, FieldResult, Field, FieldPart };

enum class EPicture { None, Png, Jpeg, Wmf, Emf, Other };

struct SFont {
    QString strFamily;
    unsigned nCodePage = 0;
};

// Group state: what "{" saves and "}" restores.
struct SState {
    EDest dest = EDest::Text;
    int nUc = 1;
    int nFont = -1;
    int nHalfPoints = 24;
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrike = false;
    int nSuper = 0; // 1 super, -1 sub
    int nColor = 0;
    int nHighlight = 0;
    QTextBlockFormat block;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType tabType = QTextOption::LeftTab;
    int nField = -1; // index of the field this group belongs to
};

struct SField {
    QByteArray instruction;
};

struct SPicture {
    EPicture kind = EPicture::None;
    QByteArray data;
    int nHexHigh = -1;
    int nWidth = 0; // \picw (pixels or metafile units)
    int nHeight = 0;
    int nGoalWidth = 0; // twips
    int nGoalHeight = 0;
    int nScaleX = 100;
    int nScaleY = 100;
    bool bTooLarge = false;
};

unsigned CodePageOfCharset(int nCharset, unsigned nDefault)
{
    switch (nCharset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return nDefault;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class CReader
{
public:
    CReader(const QByteArray& rtf, QTextDocument* pDocument) : m_rtf(rtf), m_pDocument(pDocument), m_cursor(pDocument)
    {
    }

    CRtfReader::SStats Run();

private:
    void ReadControl();
    void Word(const QByteArray& word, bool bHasParam, int nParam);
    bool CharacterWord(const QByteArray& word, bool bHasParam, int nParam);
    bool ParagraphWord(const QByteArray& word, bool bHasParam, int nParam);
    bool DestinationWord(const QByteArray& word, bool bHasParam, int nParam);
    void Byte(char c);
    void Character(QChar c);
    void FlushBytes();
    void FlushText();
    void OpenGroup();
    void CloseGroup();
    void EndParagraph();
    void EndPicture(const SPicture& picture);
    void InsertPicture(const QImage& image, int nWidth, int nHeight, const QString& strName, const SPicture& picture,
                       bool bPlaceholder);
    QTextCharFormat CurrentFormat() const;
    unsigned CurrentCodePage() const;
    void SkipFallback();

    SState& State() { return m_states.back(); }

    const QByteArray& m_rtf;
    qsizetype m_nPos = 0;
    QTextDocument* m_pDocument;
    QTextCursor m_cursor;
    std::vector<SState> m_states{SState()};
    int m_nSkippedDepth = 0; // groups opened past kMaxDepth
    unsigned m_nCodePage = 1252;
    int m_nDefaultFont = 0;
    std::map<int, SFont> m_fonts;
    int m_nFontTableId = -1;
    QByteArray m_fontName;
    int m_nFontCharset = 0;
    std::vector<QColor> m_colors;
    std::array<int, 3> m_rgb{{0, 0, 0}};
    bool m_bColorSet = false;
    std::vector<SField> m_fields;
    std::vector<SPicture> m_pictures; // open picture groups, innermost last
    QByteArray m_bytes;               // undecoded "\'hh" and text bytes
    QString m_text;                   // decoded text not yet inserted
    QTextCharFormat m_formatText;     // the format of m_text
    int m_nSkipFallback = 0;          // characters still to skip after "\uN"
    bool m_bStarPending = false;
    bool m_bFormatDirty = true;
    bool m_bDocumentEnded = false;    // the document group closed; its last paragraph is formatted      // a word or a group may have changed the character format
    QTextCharFormat m_formatCurrent; // "\*" read: the next word names an optional destination
    bool m_bAnyBlock = false;
    CRtfReader::SStats m_stats;
};

unsigned CReader::CurrentCodePage() const
{
    const SState& state = m_states.back();
    const int nFont = state.nFont >= 0 ? state.nFont : m_nDefaultFont;
    auto it = m_fonts.find(nFont);
    return it != m_fonts.end() && it->second.nCodePage != 0 ? it->second.nCodePage : m_nCodePage;
}

QTextCharFormat CReader::CurrentFormat() const
{
    const SState& state = m_states.back();
    QTextCharFormat format;
    const int nFont = state.nFont >= 0 ? state.nFont : m_nDefaultFont;
    if (auto it = m_fonts.find(nFont); it != m_fonts.end() && !it->second.strFamily.isEmpty())
        format.setFontFamilies({it->second.strFamily});
    format.setFontPointSize(state.nHalfPoints / 2.0);
    format.setFontWeight(state.bBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.bItalic);
    format.setFontUnderline(state.bUnderline);
    format.setFontStrikeOut(state.bStrike);
    if (state.nSuper != 0)
        format.setVerticalAlignment(state.nSuper > 0 ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript);
    if (state.nColor > 0 && size_t(state.nColor) < m_colors.size() && m_colors[size_t(state.nColor)].isValid())
        format.setForeground(m_colors[size_t(state.nColor)]);
    if (state.nHighlight > 0 && size_t(state.nHighlight) < m_colors.size() &&
        m_colors[size_t(state.nHighlight)].isValid())
        format.setBackground(m_colors[size_t(state.nHighlight)]);
    if (state.nField >= 0 && state.dest == EDest::FieldResult) {
        const QString strInstruction = QString::fromLatin1(m_fields[size_t(state.nField)].instruction).trimmed();
        if (strInstruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
            QString strTarget = strInstruction.mid(9).trimmed();
            // Switches like \l come before the quoted target.
            const qsizetype nQuote = strTarget.indexOf(u'"');
            if (nQuote >= 0) {
                const qsizetype nEnd = strTarget.indexOf(u'"', nQuote + 1);
                strTarget = strTarget.mid(nQuote + 1, nEnd < 0 ? -1 : nEnd - nQuote - 1);
            }
            format.setAnchor(true);
            format.setAnchorHref(strTarget);
        } else if (!strInstruction.isEmpty()) {
            format.setProperty(CRtfReader::kFieldInstruction, strInstruction);
        }
    }
    return format;
}

void CReader::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_bytes, QByteArray());
    bool bOk = false;
    QString strText = CodePage::Decode(bytes, CurrentCodePage(), &bOk);
    if (!bOk)
        strText = CodePage::Decode(bytes, 1252);
    for (QChar c : strText)
        Character(c);
}

void CReader::Character(QChar c)
{
    const EDest dest = State().dest;
    if (dest == EDest::FontTable) {
        m_fontName.append(c.toLatin1());
        return;
    }
    if (dest == EDest::FieldInst && State().nField >= 0) {
        m_fields[size_t(State().nField)].instruction.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
        return;
    }
    if (dest != EDest::Text && dest != EDest::FieldResult)
        return;
    if (m_bFormatDirty) {
        m_formatCurrent = CurrentFormat();
        m_bFormatDirty = false;
    }
    if (!m_text.isEmpty() && m_formatCurrent != m_formatText)
        FlushText();
    m_formatText = m_formatCurrent;
    m_text.append(c);
}

void CReader::FlushText()
{
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, m_formatText);
    m_text.clear();
}

void CReader::Byte(char c)
{
    if (m_nSkipFallback > 0) {
        --m_nSkipFallback;
        return;
    }
    const EDest dest = State().dest;
    if (dest == EDest::Picture) {
        if (m_pictures.empty())
            return;
        SPicture& picture = m_pictures.back();
        const int nValue = HexValue(c);
        if (nValue < 0 || picture.bTooLarge)
            return;
        if (picture.nHexHigh < 0) {
            picture.nHexHigh = nValue;
        } else {
            if (picture.data.size() >= CRtfReader::kMaxPictureBytes) {
                picture.bTooLarge = true;
                picture.data.clear();
                return;
            }
            picture.data.append(char(picture.nHexHigh * 16 + nValue));
            picture.nHexHigh = -1;
        }
        return;
    }
    if (dest == EDest::ColorTable) {
        if (c == ';') {
            m_colors.push_back(m_bColorSet ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
            m_rgb = {0, 0, 0};
            m_bColorSet = false;
        }
        return;
    }
    if (dest == EDest::FontTable && c == ';') {
        FlushBytes();
        if (m_nFontTableId >= 0) {
            SFont& font = m_fonts[m_nFontTableId];
            font.strFamily = QString::fromLatin1(m_fontName).trimmed();
            font.nCodePage = CodePageOfCharset(m_nFontCharset, 0);
        }
        m_fontName.clear();
        return;
    }
    if (dest == EDest::Skip || dest == EDest::Field || dest == EDest::FieldPart)
        return;
    if (c == '\r' || c == '\n')
        return;
    m_bytes.append(c);
}

void CReader::SkipFallback()
{
    m_nSkipFallback = State().nUc;
}

void CReader::OpenGroup()
{
    FlushBytes();
    m_bFormatDirty = true;
    if (int(m_states.size()) >= CRtfReader::kMaxDepth) {
        ++m_nSkippedDepth;
        return;
    }
    SState state = State();
    if (state.dest == EDest::Field)
        state.dest = EDest::FieldPart;
    m_states.push_back(state);
}

void CReader::CloseGroup()
{
    FlushBytes();
    m_bFormatDirty = true;
    if (m_nSkippedDepth > 0) {
        --m_nSkippedDepth;
        return;
    }
    if (m_states.size() <= 1)
        return; // a closing brace too many
    const EDest dest = State().dest;
    const EDest outer = m_states[m_states.size() - 2].dest;
    if (dest == EDest::Picture && outer != EDest::Picture && !m_pictures.empty()) {
        const SPicture picture = m_pictures.back();
        m_pictures.pop_back();
        m_states.pop_back();
        EndPicture(picture);
        return;
    }
    if (m_states.size() == 2 && (dest == EDest::Text || dest == EDest::FieldResult)) {
        // The end of the document group: the last paragraph keeps the properties set in it.
        FlushText();
        QTextBlockFormat block = State().block;
        block.setTabPositions(State().tabs);
        m_cursor.setBlockFormat(block);
        m_bDocumentEnded = true;
    }
    if (dest == EDest::FontTable && outer == EDest::FontTable && !m_fontName.isEmpty()) {
        // An entry in its own group whose name lacks the ";".
        Byte(';');
    }
    m_states.pop_back();
}

void CReader::EndParagraph()
{
    FlushBytes();
    FlushText();
    QTextBlockFormat block = State().block;
    block.setTabPositions(State().tabs);
    m_cursor.setBlockFormat(block);
    m_cursor.insertBlock(block, CurrentFormat());
    m_bAnyBlock = true;
}

bool CReader::CharacterWord(const QByteArray& word, bool bHasParam, int nParam)
{
    SState& state = State();
    const bool bOn = !bHasParam || nParam != 0;
    if (word == "plain") {
        state.nFont = -1;
        state.nHalfPoints = 24;
        state.bBold = state.bItalic = state.bUnderline = state.bStrike = false;
        state.nSuper = state.nColor = state.nHighlight = 0;
    } else if (word == "b") {
        state.bBold = bOn;
    } else if (word == "i") {
        state.bItalic = bOn;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth") {
        state.bUnderline = bOn;
    } else if (word == "ulnone") {
        state.bUnderline = false;
    } else if (word == "strike" || word == "striked") {
        state.bStrike = bOn;
    } else if (word == "super") {
        state.nSuper = 1;
    } else if (word == "sub") {
        state.nSuper = -1;
    } else if (word == "nosupersub") {
        state.nSuper = 0;
    } else if (word == "f") {
        state.nFont = bHasParam ? nParam : -1;
    } else if (word == "fs") {
        state.nHalfPoints = bHasParam && nParam > 0 ? std::min(nParam, 3276) : 24;
    } else if (word == "cf") {
        state.nColor = std::max(0, nParam);
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        state.nHighlight = std::max(0, nParam);
    } else {
        return false;
    }
    return true;
}

bool CReader::ParagraphWord(const QByteArray& word, bool bHasParam, int nParam)
{
    SState& state = State();
    const double dPixels = bHasParam ? nParam / kTwipsPerPixel : 0.0;
    if (word == "pard") {
        state.block = QTextBlockFormat();
        state.tabs.clear();
        state.tabType = QTextOption::LeftTab;
    } else if (word == "ql") {
        state.block.setAlignment(Qt::AlignLeft);
    } else if (word == "qr") {
        state.block.setAlignment(Qt::AlignRight);
    } else if (word == "qc") {
        state.block.setAlignment(Qt::AlignHCenter);
    } else if (word == "qj") {
        state.block.setAlignment(Qt::AlignJustify);
    } else if (word == "li") {
        state.block.setLeftMargin(dPixels);
    } else if (word == "ri") {
        state.block.setRightMargin(dPixels);
    } else if (word == "fi") {
        state.block.setTextIndent(dPixels);
    } else if (word == "sb") {
        state.block.setTopMargin(dPixels);
    } else if (word == "sa") {
        state.block.setBottomMargin(dPixels);
    } else if (word == "tqr") {
        state.tabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        state.tabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        state.tabType = QTextOption::DelimiterTab;
    } else if (word == "tx") {
        if (state.tabs.size() < kMaxTabStops) {
            QTextOption::Tab tab(dPixels, state.tabType,
                                 state.tabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
            state.tabs.append(tab);
        }
        state.tabType = QTextOption::LeftTab;
    } else {
        return false;
    }
    return true;
}

bool CReader::DestinationWord(const QByteArray& word, bool bHasParam, int nParam)
{
    SState& state = State();
    if (word == "fonttbl") {
        state.dest = EDest::FontTable;
    } else if (word == "colortbl") {
        state.dest = EDest::ColorTable;
        m_colors.clear();
        m_bColorSet = false;
    } else if (word == "field") {
        m_fields.push_back(SField());
        state.nField = int(m_fields.size()) - 1;
        state.dest = EDest::Field;
    } else if (word == "fldinst") {
        state.dest = EDest::Skip;
    } else if (word == "fldrslt") {
        state.dest = EDest::Text;
    } else if (word == "pict") {
        state.dest = EDest::Picture;
        m_pictures.push_back(SPicture());
    } else if (word == "shppict" || word == "result") {
        state.dest = EDest::Text; // the picture inside and an object's shown result are read
    } else if (word == "nonshppict" || word == "stylesheet" || word == "info" || word == "header" ||
               word == "headerl" || word == "headerr" || word == "headerf" || word == "footer" || word == "footerl" ||
               word == "footerr" || word == "footerf" || word == "footnote" || word == "object" || word == "objdata" ||
               word == "themedata" || word == "colorschememapping" || word == "latentstyles" || word == "datastore" ||
               word == "xmlnstbl" || word == "listtable" || word == "listoverridetable" || word == "rsidtbl" ||
               word == "generator" || word == "pntext" || word == "listtext" || word == "bkmkstart" ||
               word == "bkmkend" || word == "annotation" || word == "atnid" || word == "atnauthor" ||
               word == "private" || word == "revtbl" || word == "panose" || word == "falt" || word == "mmathPr" ||
               word == "pgdsctbl") {
        state.dest = EDest::Skip;
    } else {
        (void)bHasParam;
        (void)nParam;
        return false;
    }
    return true;
}

void CReader::Word(const QByteArray& word, bool bHasParam, int nParam)
{
    m_bFormatDirty = true;
    SState& state = State();
    switch (state.dest) {
    case EDest::Skip:
    case EDest::Field:
        return;
    case EDest::FieldPart:
        state.dest = word == "fldinst" ? EDest::FieldInst : word == "fldrslt" ? EDest::FieldResult : EDest::Skip;
        return;
    default:
        break;
    }
    if (state.dest == EDest::Picture) {
        if (m_pictures.empty())
            return;
        SPicture& picture = m_pictures.back();
        if (word == "pngblip")
            picture.kind = EPicture::Png;
        else if (word == "jpegblip")
            picture.kind = EPicture::Jpeg;
        else if (word == "wmetafile")
            picture.kind = EPicture::Wmf;
        else if (word == "emfblip")
            picture.kind = EPicture::Emf;
        else if (word == "macpict" || word == "dibitmap" || word == "wbitmap" || word == "pmmetafile")
            picture.kind = EPicture::Other;
        else if (word == "picw")
            picture.nWidth = nParam;
        else if (word == "pich")
            picture.nHeight = nParam;
        else if (word == "picwgoal")
            picture.nGoalWidth = nParam;
        else if (word == "pichgoal")
            picture.nGoalHeight = nParam;
        else if (word == "picscalex")
            picture.nScaleX = nParam;
        else if (word == "picscaley")
            picture.nScaleY = nParam;
        else if (word == "bin" && bHasParam && nParam > 0) {
            // Raw bytes follow the word.
            const qsizetype nCount = std::min<qsizetype>(nParam, m_rtf.size() - m_nPos);
            if (picture.data.size() + nCount <= CRtfReader::kMaxPictureBytes)
                picture.data.append(m_rtf.constData() + m_nPos, nCount);
            else
                picture.bTooLarge = true;
            m_nPos += nCount;
        }
        return;
    }
    if (state.dest == EDest::FontTable) {
        if (word == "f" && bHasParam) {
            m_nFontTableId = nParam;
            m_nFontCharset = 0;
            m_fontName.clear();
        } else if (word == "fcharset") {
            m_nFontCharset = nParam;
        }
        return;
    }
    if (state.dest == EDest::ColorTable) {
        const int nValue = std::clamp(nParam, 0, 255);
        if (word == "red")
            m_rgb[0] = nValue;
        else if (word == "green")
            m_rgb[1] = nValue;
        else if (word == "blue")
            m_rgb[2] = nValue;
        else
            return;
        m_bColorSet = true;
        return;
    }
    if (word == "ansicpg" && bHasParam) {
        if (CodePage::IsSupported(unsigned(nParam)))
            m_nCodePage = unsigned(nParam);
        return;
    }
    if (word == "deff") {
        m_nDefaultFont = nParam;
        return;
    }
    if (word == "uc") {
        state.nUc = std::clamp(nParam, 0, 8);
        return;
    }
    if (word == "u" && bHasParam) {
        FlushBytes();
        // A 16-bit code unit, negative above 32767; anything else is no character.
        const int nUnit = nParam < 0 ? nParam + 65536 : nParam;
        if (nUnit >= 0 && nUnit <= 0xFFFF)
            Character(QChar(char16_t(nUnit)));
        SkipFallback();
        return;
    }
    if (state.dest == EDest::FieldInst)
        return;
    if (DestinationWord(word, bHasParam, nParam))
        return;
    FlushBytes();
    if (CharacterWord(word, bHasParam, nParam) || ParagraphWord(word, bHasParam, nParam))
        return;
    static const std::pair<const char*, char16_t> arrSpecial[] = {
        {"tab", u'\t'},           {"line", u'\x2028'},    {"emdash", u'\x2014'},  {"endash", u'\x2013'},
        {"bullet", u'\x2022'},    {"lquote", u'\x2018'},  {"rquote", u'\x2019'},  {"ldblquote", u'\x201C'},
        {"rdblquote", u'\x201D'}, {"emspace", u'\x2003'}, {"enspace", u'\x2002'},
    };
    for (const auto& [pszWord, c] : arrSpecial) {
        if (word == pszWord) {
            Character(QChar(c));
            return;
        }
    }
    if ((word == "par" || word == "sect" || word == "page") &&
        (state.dest == EDest::Text || state.dest == EDest::FieldResult))
        EndParagraph();
}

void CReader::ReadControl()
{
    // m_nPos is just past the backslash.
    if (m_nPos >= m_rtf.size())
        return;
    const char c = m_rtf[m_nPos];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        ++m_nPos;
        switch (c) {
        case '\'': {
            const int nHigh = m_nPos < m_rtf.size() ? HexValue(m_rtf[m_nPos]) : -1;
            const int nLow = m_nPos + 1 < m_rtf.size() ? HexValue(m_rtf[m_nPos + 1]) : -1;
            if (nHigh < 0 || nLow < 0)
                return;
            m_nPos += 2;
            if (m_nSkipFallback > 0) {
                --m_nSkipFallback;
                return;
            }
            const EDest dest = State().dest;
            if (dest == EDest::Text || dest == EDest::FieldResult || dest == EDest::FontTable ||
                dest == EDest::FieldInst)
                m_bytes.append(char(nHigh * 16 + nLow));
            return;
        }
        case '*':
            m_bStarPending = true;
            return;
        case '~':
            FlushBytes();
            Character(QChar(u'\x00A0'));
            return;
        case '-':
            FlushBytes();
            Character(QChar(u'\x00AD'));
            return;
        case '_':
            FlushBytes();
            Character(QChar(u'\x2011'));
            return;
        case '\n':
        case '\r':
            if (State().dest == EDest::Text || State().dest == EDest::FieldResult)
                EndParagraph();
            return;
        default:
            Byte(c); // \\, \{, \} and others stand for themselves
            return;
        }
    }
    const qsizetype nStart = m_nPos;
    while (m_nPos < m_rtf.size() && m_nPos - nStart < 32 &&
           ((m_rtf[m_nPos] >= 'a' && m_rtf[m_nPos] <= 'z') || (m_rtf[m_nPos] >= 'A' && m_rtf[m_nPos] <= 'Z')))
        ++m_nPos;
    const QByteArray word = m_rtf.mid(nStart, m_nPos - nStart);
    bool bHasParam = false;
    bool bNegative = false;
    long long nValue = 0;
    if (m_nPos < m_rtf.size() && m_rtf[m_nPos] == '-') {
        bNegative = true;
        ++m_nPos;
    }
    while (m_nPos < m_rtf.size() && m_rtf[m_nPos] >= '0' && m_rtf[m_nPos] <= '9') {
        if (nValue < kMaxParam * 10LL)
            nValue = nValue * 10 + (m_rtf[m_nPos] - '0');
        bHasParam = true;
        ++m_nPos;
    }
    if (m_nPos < m_rtf.size() && m_rtf[m_nPos] == ' ')
        ++m_nPos;
    // Parameters are 16-bit in the format; anything past that is cut, not wrapped.
    const int nParam = int(std::clamp<long long>(bNegative ? -nValue : nValue, -kMaxParam, kMaxParam));
    if (m_bStarPending) {
        // An optional destination: skipped unless it is one we read.
        m_bStarPending = false;
        if (word != "fldinst" && word != "fldrslt" && word != "shppict") {
            State().dest = EDest::Skip;
            return;
        }
    }
    Word(word, bHasParam, nParam);
}

CRtfReader::SStats CReader::Run()
{
    m_pDocument->clear();
    m_cursor = QTextCursor(m_pDocument);
    m_stats.bIsRtf = m_rtf.startsWith("{\\rtf");
    if (!m_stats.bIsRtf) {
        m_cursor.insertText(CodePage::Decode(m_rtf, CodePage::Ansi));
        return m_stats;
    }
    while (m_nPos < m_rtf.size()) {
        const char c = m_rtf[m_nPos++];
        switch (c) {
        case '{':
            OpenGroup();
            break;
        case '}':
            CloseGroup();
            break;
        case '\\':
            if (m_nSkippedDepth == 0)
                ReadControl();
            else if (m_nPos < m_rtf.size())
                ++m_nPos;
            break;
        default:
            if (m_nSkippedDepth == 0)
                Byte(c);
            break;
        }
    }
    // An unterminated picture is dropped; unterminated groups simply end here.
    FlushBytes();
    FlushText();
    if (!m_bDocumentEnded) {
        QTextBlockFormat block = State().block;
        block.setTabPositions(State().tabs);
        m_cursor.setBlockFormat(block);
    }
    return m_stats;
}
} // namespace

namespace
{
constexpr int kMaxPictureSide = 4096;

// A picture's shown size in pixels: the goal size in twips, scaled, else its own size
// (pixels for bitmaps, 0.01 mm for metafiles), else the image's.
QSize ShownSize(const SPicture& picture, const QSize& sizeImage, bool bMetafile)
{
    double dWidth = 0;
    double dHeight = 0;
    if (picture.nGoalWidth > 0 && picture.nGoalHeight > 0) {
        dWidth = picture.nGoalWidth / kTwipsPerPixel;
        dHeight = picture.nGoalHeight / kTwipsPerPixel;
    } else if (picture.nWidth > 0 && picture.nHeight > 0) {
        const double dFactor = bMetafile ? 96.0 / 2540.0 : 1.0;
        dWidth = picture.nWidth * dFactor;
        dHeight = picture.nHeight * dFactor;
    } else if (!sizeImage.isEmpty()) {
        dWidth = sizeImage.width();
        dHeight = sizeImage.height();
    } else {
        dWidth = dHeight = 32;
    }
    if (picture.nScaleX > 0)
        dWidth = dWidth * picture.nScaleX / 100.0;
    if (picture.nScaleY > 0)
        dHeight = dHeight * picture.nScaleY / 100.0;
    return QSize(std::clamp(int(dWidth + 0.5), 1, kMaxPictureSide), std::clamp(int(dHeight + 0.5), 1, kMaxPictureSide));
}

QImage PlaceholderImage(const QSize& size)
{
    // Drawn small and shown at the picture's size: the placeholder costs no memory per pixel.
    QImage image(QSize(std::min(size.width(), 64), std::min(size.height(), 64)), QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    return image;
}

const char* KindName(EPicture kind)
{
    switch (kind) {
    case EPicture::Wmf:
        return "wmf";
    case EPicture::Emf:
        return "emf";
    case EPicture::Png:
        return "png";
    case EPicture::Jpeg:
        return "jpeg";
    default:
        return "other";
    }
}
} // namespace

void CReader::EndPicture(const SPicture& picture)
{
    FlushBytes();
    if (picture.bTooLarge)
        return;
    const int nIndex = m_stats.nPictures + m_stats.nPlaceholders + 1;
    if (picture.kind == EPicture::Png || picture.kind == EPicture::Jpeg) {
        QImage image;
        // Decoding is bounded by the picture's byte limit; an image too large to show is
        // not decoded at all.
        QBuffer buffer;
        buffer.setData(picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.kind == EPicture::Png ? "png" : "jpeg");
        const QSize sizeImage = reader.size();
        if (sizeImage.isValid() && sizeImage.width() <= kMaxPictureSide && sizeImage.height() <= kMaxPictureSide)
            image = reader.read();
        if (!image.isNull()) {
            const QSize size = ShownSize(picture, image.size(), false);
            InsertPicture(image, size.width(), size.height(),
                          QString::fromLatin1(CRtfReader::kImagePrefix) + QString::number(nIndex), picture, false);
            ++m_stats.nPictures;
            return;
        }
    }
    const bool bMetafile = picture.kind == EPicture::Wmf || picture.kind == EPicture::Emf;
    const QSize size = ShownSize(picture, QSize(), bMetafile);
    InsertPicture(PlaceholderImage(size), size.width(), size.height(),
                  QString::fromLatin1(CRtfReader::kPlaceholderPrefix) + QString::number(nIndex), picture, true);
    ++m_stats.nPlaceholders;
}

void CReader::InsertPicture(const QImage& image, int nWidth, int nHeight, const QString& strName,
                            const SPicture& picture, bool bPlaceholder)
{
    const EDest dest = State().dest;
    if (dest != EDest::Text && dest != EDest::FieldResult)
        return;
    FlushText();
    m_pDocument->addResource(QTextDocument::ImageResource, QUrl(strName), image);
    QTextImageFormat format;
    format.setName(strName);
    format.setWidth(nWidth);
    format.setHeight(nHeight);
    if (bPlaceholder) {
        format.setProperty(CRtfReader::kPictureKind, QString::fromLatin1(KindName(picture.kind)));
        format.setProperty(CRtfReader::kPictureData, picture.data);
    }
    m_cursor.insertImage(format);
}

CRtfReader::SStats CRtfReader::Read(const QByteArray& rtf, QTextDocument* pDocument)
{
    if (!pDocument)
        return SStats();
    CReader reader(rtf, pDocument);
    return reader.Run();
}
