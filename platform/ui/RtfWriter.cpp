#include "platform/ui/RtfWriter.h"

#include "platform/CodePage.h"
#include "platform/ui/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <cmath>

namespace
{
constexpr double kTwipsPerPixel = 15.0;

int Twips(double dPixels)
{
    return int(std::lround(dPixels * kTwipsPerPixel));
}

QString FamilyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

// The font and colour tables, in order of first use.
class CTables
{
public:
    // Font 0 has no name: text without a family of its own is written in it and read back
    // without one.
    explicit CTables(const QTextDocument& document) : m_fonts{QString()}
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                Font(FamilyOf(format));
                if (format.hasProperty(QTextFormat::ForegroundBrush))
                    Color(format.foreground().color());
                if (format.hasProperty(QTextFormat::BackgroundBrush))
                    Color(format.background().color());
            }
        }
    }

    int Font(const QString& strFamily)
    {
        if (strFamily.isEmpty())
            return 0;
        qsizetype nIndex = m_fonts.indexOf(strFamily);
        if (nIndex < 0) {
            m_fonts.append(strFamily);
            nIndex = m_fonts.size() - 1;
        }
        return int(nIndex);
    }
    int Color(const QColor& colour)
    {
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        qsizetype nIndex = m_colors.indexOf(rgb);
        if (nIndex < 0) {
            m_colors.append(rgb);
            nIndex = m_colors.size() - 1;
        }
        return int(nIndex) + 1; // entry 0 is the automatic colour
    }
    const QStringList& Fonts() const { return m_fonts; }
    const QList<QRgb>& Colors() const { return m_colors; }

private:
    QStringList m_fonts;
    QList<QRgb> m_colors;
};

class CWriter
{
public:
    explicit CWriter(const QTextDocument& document) : m_document(document), m_tables(document) {}

    QByteArray Run();

private:
    void Header();
    void Paragraph(const QTextBlock& block);
    void Fragment(const QTextFragment& fragment);
    void Picture(const QTextImageFormat& format);
    void Attributes(const QTextCharFormat& format);
    void Text(QStringView text);

    const QTextDocument& m_document;
    CTables m_tables;
    QByteArray m_out;
};

void CWriter::Header()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_tables.Fonts().size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        Text(m_tables.Fonts()[i]);
        m_out += ";}";
    }
    m_out += "}{\\colortbl;";
    for (QRgb rgb : m_tables.Colors())
        m_out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                 QByteArray::number(qBlue(rgb)) + ";";
    m_out += "}\n";
}

void CWriter::Paragraph(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    m_out += "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        m_out += "\\qr";
    else if (alignment & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (alignment & Qt::AlignJustify)
        m_out += "\\qj";
    const std::pair<const char*, double> lengths[] = {{"\\li", format.leftMargin()},
                                                      {"\\ri", format.rightMargin()},
                                                      {"\\fi", format.textIndent()},
                                                      {"\\sb", format.topMargin()},
                                                      {"\\sa", format.bottomMargin()}};
    for (const auto& [pszWord, dValue] : lengths) {
        if (Twips(dValue) != 0)
            m_out += pszWord + QByteArray::number(Twips(dValue));
    }
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        m_out += "\\tx" + QByteArray::number(Twips(tab.position));
    }
    m_out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it)
        Fragment(it.fragment());
}

void CWriter::Attributes(const QTextCharFormat& format)
{
    m_out += "\\f" + QByteArray::number(m_tables.Font(FamilyOf(format)));
    const double dPoints = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
    m_out += "\\fs" + QByteArray::number(int(std::lround(dPoints * 2)));
    if (format.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (format.fontItalic())
        m_out += "\\i";
    if (format.fontUnderline())
        m_out += "\\ul";
    if (format.fontStrikeOut())
        m_out += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        m_out += "\\cf" + QByteArray::number(m_tables.Color(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        m_out += "\\highlight" + QByteArray::number(m_tables.Color(format.background().color()));
    m_out += ' ';
}

void CWriter::Fragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    QString strInstruction;
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        strInstruction = QStringLiteral("HYPERLINK \"%1\"").arg(format.anchorHref());
    else if (format.hasProperty(CRtfReader::kFieldInstruction))
        strInstruction = format.stringProperty(CRtfReader::kFieldInstruction);
    if (!strInstruction.isEmpty()) {
        m_out += "{\\field{\\*\\fldinst ";
        Text(strInstruction);
        m_out += "}{\\fldrslt ";
    }
    m_out += '{';
    Attributes(format);
    if (format.isImageFormat()) {
        // One object character per picture.
        for (qsizetype i = 0; i < fragment.length(); ++i)
            Picture(format.toImageFormat());
    } else {
        Text(fragment.text());
    }
    m_out += '}';
    if (!strInstruction.isEmpty())
        m_out += "}}";
}

void CWriter::Picture(const QTextImageFormat& format)
{
    const int nGoalWidth = Twips(format.width());
    const int nGoalHeight = Twips(format.height());
    QByteArray data;
    QByteArray kind;
    if (format.hasProperty(CRtfReader::kPictureKind)) {
        data = format.property(CRtfReader::kPictureData).toByteArray();
        const QString strKind = format.stringProperty(CRtfReader::kPictureKind);
        kind = strKind == u"wmf" ? "\\wmetafile8" : strKind == u"emf" ? "\\emfblip" : "\\dibitmap0";
    } else {
        const QImage image = m_document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        if (image.isNull())
            return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = "\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height());
    }
    m_out += "{\\pict" + kind;
    if (nGoalWidth > 0 && nGoalHeight > 0)
        m_out += "\\picwgoal" + QByteArray::number(nGoalWidth) + "\\pichgoal" + QByteArray::number(nGoalHeight);
    m_out += '\n';
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out += hex.mid(i, 128);
        m_out += '\n';
    }
    m_out += '}';
}

void CWriter::Text(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == u'\t') {
            m_out += "\\tab ";
        } else if (u == 0x2028) {
            m_out += "\\line ";
        } else if (u == 0x00A0) {
            m_out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            m_out += char(u);
        } else {
            bool bOk = false;
            const QByteArray bytes = CodePage::Encode(QStringView(&c, 1), 1252, &bOk);
            if (bOk && bytes.size() == 1 && bytes != "?" && CodePage::Decode(bytes, 1252) == QString(c)) {
                m_out += "\\'" + bytes.toHex();
            } else {
                m_out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
}

QByteArray CWriter::Run()
{
    Header();
    bool bFirst = true;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (!bFirst)
            m_out += "\\par\n";
        bFirst = false;
        Paragraph(block);
    }
    m_out += "}\n";
    return m_out;
}
} // namespace

QByteArray CRtfWriter::Write(const QTextDocument& document)
{
    CWriter writer(document);
    return writer.Run();
}
