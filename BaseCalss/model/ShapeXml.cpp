// The common XML attributes of "task" and "subproject" elements and the shape record of
// the binary project archive.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeXmlRead.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlElementName.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/ArchiveSpan.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

// Line ends of notes read from older files or XML: bare LF becomes CR LF.
QString NormalizedLineEnds(QString strText)
{
    strText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    strText.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
    return strText;
}

// A text with its trailing blanks and line breaks cut.
QString WithoutTrailingBreaks(QString strText)
{
    qsizetype nLength = strText.size();
    while (nLength > 0) {
        const QChar ch = strText.at(nLength - 1);
        if (ch != u' ' && ch != u'\r' && ch != u'\n')
            break;
        --nLength;
    }
    strText.truncate(nLength);
    return strText;
}

// Appends the text as CDATA. A section cannot hold "]]>", so such a text is split into
// adjacent sections ("...]]" and ">..."); GetCDataTextXML reads the run back whole.
void AppendCDataSections(const CXmlNode& parent, const QString& strText)
{
    const CXmlDocument document = parent.GetOwnerDocument();
    qsizetype nFrom = 0;
    for (qsizetype nAt = strText.indexOf(u"]]>"); nAt >= 0; nAt = strText.indexOf(u"]]>", nAt + 1)) {
        parent.AppendChild(document.CreateCDataSection(QStringView(strText).mid(nFrom, nAt + 2 - nFrom)));
        nFrom = nAt + 2;
    }
    parent.AppendChild(document.CreateCDataSection(QStringView(strText).mid(nFrom)));
}

// The attribute names "user_field_N" and "text_position_N", made once.
const QString& UserFieldName(int i)
{
    static const auto names = [] {
        std::array<QString, CShape::nUserFields> result;
        for (int n = 0; n < CShape::nUserFields; ++n)
            result[size_t(n)] = FormatText(u"user_field_%d", n);
        return result;
    }();
    return names[size_t(i)];
}

const QString& TextPositionName(int i)
{
    static const auto names = [] {
        std::array<QString, CShape::nTextPositions> result;
        for (int n = 0; n < CShape::nTextPositions; ++n)
            result[size_t(n)] = FormatText(u"text_position_%d", n);
        return result;
    }();
    return names[size_t(i)];
}

// The same names as Latin-1, for the attribute reader.
constexpr QLatin1StringView g_userFieldNames[] = {
    QLatin1StringView("user_field_0"),  QLatin1StringView("user_field_1"),  QLatin1StringView("user_field_2"),
    QLatin1StringView("user_field_3"),  QLatin1StringView("user_field_4"),  QLatin1StringView("user_field_5"),
    QLatin1StringView("user_field_6"),  QLatin1StringView("user_field_7"),  QLatin1StringView("user_field_8"),
    QLatin1StringView("user_field_9"),  QLatin1StringView("user_field_10"), QLatin1StringView("user_field_11"),
    QLatin1StringView("user_field_12"), QLatin1StringView("user_field_13"), QLatin1StringView("user_field_14"),
    QLatin1StringView("user_field_15"), QLatin1StringView("user_field_16"), QLatin1StringView("user_field_17"),
    QLatin1StringView("user_field_18"), QLatin1StringView("user_field_19")};
static_assert(std::size(g_userFieldNames) == size_t(CShape::nUserFields));

constexpr QLatin1StringView g_textPositionNames[] = {
    QLatin1StringView("text_position_0"), QLatin1StringView("text_position_1"), QLatin1StringView("text_position_2"),
    QLatin1StringView("text_position_3"), QLatin1StringView("text_position_4"), QLatin1StringView("text_position_5"),
    QLatin1StringView("text_position_6")};
static_assert(std::size(g_textPositionNames) == size_t(CShape::nTextPositions));

QLatin1StringView UserFieldLatin1Name(int i)
{
    return g_userFieldNames[size_t(i)];
}

QLatin1StringView TextPositionLatin1Name(int i)
{
    return g_textPositionNames[size_t(i)];
}

// Ids, times and WBS codes: 64-bit from schema 47, 32-bit zero-extended before.
qint64 ReadWide(CArchive& ar)
{
    if (ar.GetSchema() < 47) {
        quint32 nValue = 0;
        ar >> nValue;
        return qint64(nValue);
    }
    qint64 nValue = 0;
    ar >> nValue;
    return nValue;
}

} // namespace

void CShape::SaveXML(const CXmlNode& element) const
{
    const CXmlNode notes = element.GetOwnerDocument().CreateElement(u"notes");
    element.InsertBefore(notes, element.GetFirstChild());

    SetAttributInt64XML(element, u"id", m_nId);
    SetAttributStringXML(element, u"uuid", m_strUUID.ToText());
    SetAttributInt64XML(element, u"wbs_code", m_nWbsCode);
    SetAttributStringXML(element, u"name", m_strName);
    SetAttributStringXML(element, u"code", m_strCode);
    SetAttributDoubleXML(element, u"priority", m_dPriority);
    SetAttributStringXML(element, u"start_datetime", FormatIsoDateTime(m_timeStart));
    SetAttributStringXML(element, u"finish_datetime", FormatIsoDateTime(m_timeFinish));
    SetAttributBoolXML(element, u"fix_time", m_bFixTime != 0);
    SetAttributBoolXML(element, u"sub_item", m_bSubItem != 0);
    SetAttributIntOrEmptyXML(element, u"idref_calendar", m_nCalendarId, true);
    SetAttributInt64XML(element, u"rgb_color", qint64(m_colorrefFill));
    for (int i = 0; i < nUserFields; ++i)
        SetAttributStringXML(element, UserFieldName(i), std::as_const(m_strUserField)[i]);
    for (int i = 0; i < nTextPositions; ++i)
        SetAttributStringXML(element, TextPositionName(i), std::as_const(m_strTextPosition)[i]);
    if (m_pParent)
        SetAttributInt64XML(element, u"idref_subproject", m_pParent->m_nId);
    SetAttributDoubleXML(element, u"view_cost", RoundDouble(GetCost(nullptr, nullptr, 0), 2));
    SetAttributInt64XML(element, u"view_start", m_timeStart);
    SetAttributInt64XML(element, u"view_finish", m_timeFinish);
    SetAttributInt64XML(element, u"view_order", m_nViewOrder);
    SetAttributStringXML(element, u"view_id", GetNumberText());

    AppendCDataSections(notes, m_strNotes);
}

void CShape::LoadXML(const CXmlNode& element, CMapShapes& mapShapes)
{
    CXmlAttributeReader reader(element);
    LoadShapeXml(*this, element, reader, mapShapes);
}

void LoadShapeXml(CShape& shape, const CXmlNode& element, CXmlAttributeReader& reader, CMapShapes& mapShapes)
{
    // In the order the writer puts the attributes.
    shape.SetId(reader.GetInt64(QLatin1StringView("id"), -1));
    shape.SetUUID(reader.GetString(QLatin1StringView("uuid")));
    shape.m_nWbsCode = reader.GetInt64(QLatin1StringView("wbs_code"), -1);
    shape.m_strName = reader.GetString(QLatin1StringView("name"));
    shape.m_strCode = reader.GetString(QLatin1StringView("code"));
    shape.m_dPriority = reader.GetDouble(QLatin1StringView("priority"), 1.0);
    shape.m_timeStart = reader.GetDateTime(QLatin1StringView("start_datetime"), 0);
    shape.m_timeFinish = reader.GetDateTime(QLatin1StringView("finish_datetime"), 0);
    shape.m_bFixTime = reader.GetBool(QLatin1StringView("fix_time"), false) ? 1 : 0;
    shape.m_bSubItem = reader.GetBool(QLatin1StringView("sub_item"), false) ? 1 : 0;
    shape.m_nCalendarId = reader.GetInt(QLatin1StringView("idref_calendar"), 0);
    shape.m_colorrefFill = COLORREF(reader.GetInt64(QLatin1StringView("rgb_color"), CShape::colorrefNone));
    // Most of them are empty: empty ones leave a shape without any of them as it is.
    for (int i = 0; i < CShape::nUserFields; ++i) {
        if (!shape.m_strUserField.IsAllocated()) {
            i += reader.CountBlank(&g_userFieldNames[size_t(i)], CShape::nUserFields - i);
            if (i == CShape::nUserFields)
                break;
        }
        shape.m_strUserField.Set(i, WithoutTrailingBreaks(reader.GetString(UserFieldLatin1Name(i))));
    }
    for (int i = 0; i < CShape::nTextPositions; ++i) {
        if (!shape.m_strTextPosition.IsAllocated()) {
            i += reader.CountBlank(&g_textPositionNames[size_t(i)], CShape::nTextPositions - i);
            if (i == CShape::nTextPositions)
                break;
        }
        shape.m_strTextPosition.Set(i, WithoutTrailingBreaks(reader.GetString(TextPositionLatin1Name(i))));
    }

    if (!reader.IsBlank(QLatin1StringView("idref_subproject"))) {
        const qint64 nParentId = reader.GetInt64(QLatin1StringView("idref_subproject"), 0);
        if (const auto* pEntry = mapShapes.PLookup(nParentId)) {
            CShape* pParent = pEntry->value;
            shape.m_pParent = pParent && pParent->IsPack() ? static_cast<CPack*>(pParent) : nullptr;
        }
    }
    if (shape.m_nWbsCode != -1)
        mapShapes.SetAt(shape.m_nId, &shape);

    static constexpr CXmlElementName s_notes(QLatin1StringView("notes"));
    const CXmlNode notes = s_notes.FirstIn(element);
    if (notes && notes.HasChildNodes()) {
        const CXmlNode first = notes.GetFirstChild();
        if (first.GetNodeType() == EXmlNodeType::CData)
            shape.m_strNotes = NormalizedLineEnds(GetCDataTextXML(first));
    }
}

void CShape::Serialize(CArchive& ar, CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        // The record goes into the archive in one piece. User fields and text positions
        // never written are all empty.
        const auto textsBytes = [](const auto& texts) {
            return texts.IsAllocated() ? CArchiveSpan::TextsBytes(texts.begin(), texts.end())
                                       : qint64(texts.size()) * CArchiveSpan::WideTextBytes(0);
        };
        const auto putTexts = [](CArchiveSpan& out, const auto& texts) {
            if (texts.IsAllocated())
                out.PutTexts(texts.begin(), texts.end());
            else
                out.PutEmptyTexts(texts.size());
        };
        // The uuid's text is written where it is kept as bytes, not made as a string.
        char16_t arrUuidUnits[38];
        QString strUuidKept;
        if (!m_strUUID.IsCompact())
            strUuidKept = m_strUUID.ToText();
        const QStringView strUuid = m_strUUID.IsCompact()
                                        ? QStringView(arrUuidUnits, m_strUUID.WriteCompactText(arrUuidUnits))
                                        : QStringView(strUuidKept);
        const qint64 nBytes =
            qint64(sizeof(qint64) + sizeof(m_nId) + sizeof(m_timeStart) + sizeof(m_timeFinish) + sizeof(m_nWbsCode) +
                   3 * sizeof(qint32) + sizeof(m_dPriority) + sizeof(qint32) + sizeof(m_nSortKey)) +
            CArchiveSpan::WideTextBytes(quint64(m_strName.size())) +
            CArchiveSpan::WideTextBytes(quint64(m_strNotes.size())) +
            CArchiveSpan::WideTextBytes(quint64(m_strCode.size())) + textsBytes(m_strUserField) +
            textsBytes(m_strTextPosition) + CArchiveSpan::WideTextBytes(quint64(strUuid.size()));
        CArchiveSpan out(nBytes);
        out.Put(qint64(m_pParent ? m_pParent->m_nId : 0), m_strName, m_nId, m_timeStart, m_timeFinish, m_strNotes,
                m_nWbsCode, qint32(m_nCalendarId), qint32(m_bFixTime), qint32(m_bSubItem), m_strCode, m_dPriority);
        putTexts(out, m_strUserField);
        out.Put(qint32(m_colorrefFill));
        putTexts(out, m_strTextPosition);
        out.Put(strUuid, m_nSortKey);
        out.WriteTo(ar);
        return;
    }

    const unsigned nSchema = ar.GetSchema();
    qint64 nParentId = ReadWide(ar);
    ar >> m_strName;
    SetId(ReadWide(ar));
    m_timeStart = ReadWide(ar);
    m_timeFinish = ReadWide(ar);
    if (nSchema <= 88)
        ar >> m_pointPert.x >> m_pointPert.y;
    ar >> m_strNotes;
    m_nWbsCode = ReadWide(ar);
    ar >> m_nCalendarId >> m_bFixTime;
    if (nSchema >= 46)
        ar >> m_bSubItem;
    if (nSchema >= 49)
        ar >> m_strCode;
    if (nSchema >= 55)
        ar >> m_dPriority;
    // Most of these texts are empty: an empty one is set only where the fields are made.
    QString strField;
    if (nSchema >= 16) {
        const int nFields = nSchema < 78 ? 10 : nUserFields;
        for (int i = 0; i < nFields; ++i) {
            ar >> strField;
            if (!strField.isEmpty() || m_strUserField.IsAllocated())
                m_strUserField.Set(i, strField);
        }
    }
    if (nSchema >= 21) {
        qint32 nColor = 0;
        ar >> nColor;
        m_colorrefFill = COLORREF(nColor);
        const int nPositions = nSchema < 120 ? 5 : nTextPositions;
        for (int i = 0; i < nPositions; ++i) {
            ar >> strField;
            if (!strField.isEmpty() || m_strTextPosition.IsAllocated())
                m_strTextPosition.Set(i, strField);
        }
    }
    if (nSchema >= 63) {
        QString strUUID;
        ar >> strUUID;
        SetUUID(strUUID);
    }
    if (nSchema >= 118)
        ar >> m_nSortKey;

    // Files up to schema 64 held ids as unsigned 32-bit values; -1 came back as 2^32 - 1.
    if (nSchema <= 64) {
        constexpr qint64 nSignBit = qint64(1) << 31;
        constexpr qint64 nWrap = qint64(1) << 32;
        if (m_nId >= nSignBit)
            SetId(m_nId - nWrap);
        if (nParentId >= nSignBit)
            nParentId -= nWrap;
    }
    if (pMapShapes) {
        if (m_nId != 0) {
            if (const auto* pEntry = pMapShapes->PLookup(nParentId)) {
                if (pEntry->value && pEntry->value->IsPack())
                    m_pParent = static_cast<CPack*>(pEntry->value);
            }
        }
        pMapShapes->SetAt(m_nId, this);
    }
    if (nSchema < 103)
        m_strNotes = NormalizedLineEnds(m_strNotes);
}
