#include "foundation/RtfText.h"

#include "platform/CodePage.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

// The group state that RTF carries from "{" to the matching "}".
struct SRtfGroup {
    bool bSkip = false;        // inside a destination without visible text
    int nSkipAfterUnicode = 1; // \ucN
};

// Destinations whose content never shows.
constexpr std::array<QStringView, 31> g_strHiddenDestinations = {
    u"fonttbl",
    u"colortbl",
    u"stylesheet",
    u"info",
    u"pict",
    u"header",
    u"headerl",
    u"headerr",
    u"headerf",
    u"footer",
    u"footerl",
    u"footerr",
    u"footerf",
    u"footnote",
    u"object",
    u"fldinst",
    u"themedata",
    u"colorschememapping",
    u"latentstyles",
    u"datastore",
    u"xmlnstbl",
    u"listtable",
    u"listoverridetable",
    u"rsidtbl",
    u"generator",
    u"mmathPr",
    u"nonshppict",
    u"bkmkstart",
    u"bkmkend",
    u"filetbl",
    u"revtbl",
};

bool IsHiddenDestination(QStringView strWord)
{
    for (const QStringView& strName : g_strHiddenDestinations) {
        if (strName == strWord)
            return true;
    }
    return false;
}

class CRtfReader
{
public:
    explicit CRtfReader(QStringView strRtf) : m_strRtf(strRtf) { m_groups.push_back(SRtfGroup()); }

    QString Read()
    {
        while (m_nPos < m_strRtf.size()) {
            const QChar ch = m_strRtf[m_nPos++];
            if (ch == u'{') {
                FlushBytes();
                m_groups.push_back(m_groups.back());
            } else if (ch == u'}') {
                FlushBytes();
                if (m_groups.size() > 1)
                    m_groups.pop_back();
            } else if (ch == u'\\') {
                ReadControl();
            } else if (ch == u'\r' || ch == u'\n') {
                // Line breaks of the RTF source carry no text.
            } else {
                AppendChar(ch);
            }
        }
        FlushBytes();
        return m_strText;
    }

private:
    SRtfGroup& Group() { return m_groups.back(); }

    void AppendChar(QChar ch)
    {
        if (m_nSkipPending > 0) {
            --m_nSkipPending;
            return;
        }
        FlushBytes();
        if (!Group().bSkip)
            m_strText += ch;
    }

    void AppendText(QStringView strText)
    {
        m_nSkipPending = 0;
        FlushBytes();
        if (!Group().bSkip)
            m_strText += strText;
    }

    void AppendByte(char byte)
    {
        if (m_nSkipPending > 0) {
            --m_nSkipPending;
            return;
        }
        if (!Group().bSkip)
            m_bytes.append(byte);
    }

    // Bytes of "\'hh" in a row decode together, so that double-byte code pages work.
    void FlushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_strText += CodePage::Decode(m_bytes, m_nCodePage);
        m_bytes.clear();
    }

    void ReadControl()
    {
        if (m_nPos >= m_strRtf.size())
            return;
        const QChar ch = m_strRtf[m_nPos];
        if (!IsAsciiLetter(ch)) {
            ++m_nPos;
            ReadSymbol(ch);
            return;
        }
        const qsizetype nStart = m_nPos;
        while (m_nPos < m_strRtf.size() && IsAsciiLetter(m_strRtf[m_nPos]))
            ++m_nPos;
        const QStringView strWord = m_strRtf.mid(nStart, m_nPos - nStart);
        bool bHasParameter = false;
        qint64 nParameter = 0;
        bool bNegative = false;
        if (m_nPos < m_strRtf.size() && m_strRtf[m_nPos] == u'-') {
            bNegative = true;
            ++m_nPos;
        }
        while (m_nPos < m_strRtf.size() && m_strRtf[m_nPos].isDigit() && m_strRtf[m_nPos].unicode() < 128) {
            bHasParameter = true;
            if (nParameter < 100000000)
                nParameter = nParameter * 10 + (m_strRtf[m_nPos].unicode() - u'0');
            ++m_nPos;
        }
        if (bNegative)
            nParameter = -nParameter;
        if (m_nPos < m_strRtf.size() && m_strRtf[m_nPos] == u' ')
            ++m_nPos; // the delimiter belongs to the control word
        ApplyWord(strWord, bHasParameter, nParameter);
    }

    static bool IsAsciiLetter(QChar ch)
    {
        const char16_t c = ch.unicode();
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }

    static int HexValue(QChar ch)
    {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    void ReadSymbol(QChar ch)
    {
        switch (ch.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            AppendChar(ch);
            break;
        case u'\'': {
            const int nHigh = m_nPos < m_strRtf.size() ? HexValue(m_strRtf[m_nPos]) : -1;
            const int nLow = m_nPos + 1 < m_strRtf.size() ? HexValue(m_strRtf[m_nPos + 1]) : -1;
            if (nHigh < 0 || nLow < 0) {
                m_nPos += nHigh < 0 ? 0 : 1; // a cut escape shows nothing
                break;
            }
            m_nPos += 2;
            AppendByte(char(nHigh * 16 + nLow));
            break;
        }
        case u'*':
            Group().bSkip = true;
            break;
        case u'~':
            AppendText(u"\u00A0");
            break;
        case u'_':
            AppendText(u"\u2011");
            break;
        case u'\r':
        case u'\n':
            AppendText(u"\n");
            break;
        default:
            break; // "\-" (optional hyphen) and unknown symbols show nothing
        }
    }

    void ApplyWord(QStringView strWord, bool bHasParameter, qint64 nParameter)
    {
        if (IsHiddenDestination(strWord)) {
            FlushBytes();
            Group().bSkip = true;
        } else if (strWord == u"par" || strWord == u"line" || strWord == u"sect" || strWord == u"row") {
            AppendText(u"\n");
        } else if (strWord == u"tab" || strWord == u"cell") {
            AppendText(u"\t");
        } else if (strWord == u"ansicpg" && bHasParameter) {
            FlushBytes();
            m_nCodePage = CodePage::IsSupported(unsigned(nParameter)) ? unsigned(nParameter) : CodePage::Ansi;
        } else if (strWord == u"uc" && bHasParameter) {
            Group().nSkipAfterUnicode = int(std::clamp<qint64>(nParameter, 0, 16));
        } else if (strWord == u"u" && bHasParameter) {
            const qint64 nCode = nParameter < 0 ? nParameter + 65536 : nParameter;
            AppendText(QString(QChar(char16_t(nCode & 0xFFFF))));
            m_nSkipPending = Group().nSkipAfterUnicode;
        } else if (strWord == u"emdash") {
            AppendText(u"\u2014");
        } else if (strWord == u"endash") {
            AppendText(u"\u2013");
        } else if (strWord == u"bullet") {
            AppendText(u"\u2022");
        } else if (strWord == u"lquote") {
            AppendText(u"\u2018");
        } else if (strWord == u"rquote") {
            AppendText(u"\u2019");
        } else if (strWord == u"ldblquote") {
            AppendText(u"\u201C");
        } else if (strWord == u"rdblquote") {
            AppendText(u"\u201D");
        }
    }

    QStringView m_strRtf;
    qsizetype m_nPos = 0;
    std::vector<SRtfGroup> m_groups;
    QString m_strText;
    QByteArray m_bytes;
    unsigned m_nCodePage = CodePage::Ansi;
    int m_nSkipPending = 0; // fallback characters of the last "\u" still to skip
};

} // namespace

QString RtfToPlainText(QStringView strRtf)
{
    return CRtfReader(strRtf).Read();
}
