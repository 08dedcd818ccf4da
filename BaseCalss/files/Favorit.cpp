#include "BaseCalss/files/Favorit.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/pool/MapResources.h"
#include "foundation/Assert.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"

namespace
{

// The view type of a saved view being shown.
constexpr int nTypeControlFavorit = 15;

// One int32 map of the old filter form: a count, then pairs of 32-bit key and value.
void SkipLegacyMap(CArchive& ar)
{
    const int nCount = ar.ReadInt32Count(8);
    for (int i = 0; i < nCount; ++i) {
        qint32 nKey = 0;
        qint32 nValue = 0;
        ar >> nKey >> nValue;
    }
}

// The filter form of archives below schema 86: read and discarded.
void SkipLegacyFilter(CArchive& ar, unsigned nSchema)
{
    qint64 nDropped = 0;
    ar >> nDropped;
    if (nSchema > 71)
        ar >> nDropped >> nDropped;
    if (nSchema > 79) {
        qint32 nValue = 0;
        ar >> nValue;
    }
    for (int i = 0; i < 6; ++i)
        SkipLegacyMap(ar);
    if (nSchema > 73) {
        for (int i = 0; i < 6; ++i) {
            qint32 nValue = 0;
            ar >> nValue;
        }
    }
}

} // namespace

CFavorit::CFavorit() = default;

CFavorit::~CFavorit() = default;

void CFavorit::FillFromView(int nTypeControl, int nTypeControlBase, const CResourceFilter& filter, qint64 timeStart,
                            qint64 timeFinish, const QString& strFilterText, const CConfig& config)
{
    m_typeControl = nTypeControl == nTypeControlFavorit ? nTypeControlBase : nTypeControl;
    m_filter = filter;
    m_filter.m_listShapes.RemoveAll();
    m_timeStart = timeStart;
    m_timeFinish = timeFinish;
    m_strFilterText = strFilterText;
    VELM_ASSERT(nTypeControl >= 0 && nTypeControl < CConfig::nControls);
    if (nTypeControl >= 0 && nTypeControl < CConfig::nControls) {
        m_configControl.Copy(config.m_arrControlConfig[nTypeControl]);
        m_configControlAdd.Copy(config.m_arrControlConfigAdd[nTypeControl]);
    }
    m_nScalePosTime = config.m_nScalePosTime;
}

void CFavorit::Copy(const CFavorit& other)
{
    m_strName = other.m_strName;
    m_typeControl = other.m_typeControl;
    m_filter = other.m_filter;
    m_timeStart = other.m_timeStart;
    m_timeFinish = other.m_timeFinish;
    m_strFilterText = other.m_strFilterText;
    m_configControl.Copy(other.m_configControl);
    m_configControlAdd.Copy(other.m_configControlAdd);
    m_nScalePosTime = other.m_nScalePosTime;
}

bool CFavorit::IsEqual(const CFavorit& other) const
{
    if (m_typeControl != other.m_typeControl || m_strName != other.m_strName)
        return false;
    for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
        if (!m_filter.GetMapResources(nKind).IsEqual(other.m_filter.GetMapResources(nKind)))
            return false;
    }
    const CResourceFilter& a = m_filter;
    const CResourceFilter& b = other.m_filter;
    if (a.m_bExtraCost != b.m_bExtraCost || a.m_bPaymentCost != b.m_bPaymentCost ||
        a.m_bLatePaymentCost != b.m_bLatePaymentCost || a.m_bProblemResource != b.m_bProblemResource ||
        a.m_bUseResource != b.m_bUseResource || a.m_bHideTaskCompleted != b.m_bHideTaskCompleted)
        return false;
    return m_timeStart == other.m_timeStart && m_timeFinish == other.m_timeFinish &&
           m_strFilterText == other.m_strFilterText && m_configControl.IsEqual(other.m_configControl) &&
           m_configControlAdd.IsEqual(other.m_configControlAdd) && m_nScalePosTime == other.m_nScalePosTime;
}

void CFavorit::StoreArchive(CArchive& ar) const
{
    ar << qint32(m_typeControl) << m_strName;
    ArchiveStoreResourceFilter(ar, m_filter);
    ar << m_timeStart << m_timeFinish << m_strFilterText;
    m_configControl.StoreArchive(ar);
    m_configControlAdd.StoreArchive(ar);
    ar << qint32(m_nScalePosTime);
}

void CFavorit::LoadArchive(CArchive& ar)
{
    const unsigned nSchema = ar.GetSchema();
    qint32 nType = 0;
    ar >> nType >> m_strName;
    m_typeControl = nType;
    if (nSchema < 94) {
        CConfig configDropped;
        configDropped.LoadArchive(ar);
    }
    if (nSchema >= 86) {
        ArchiveLoadResourceFilter(ar, m_filter, nSchema > 121 ? g_nPoolKindCount : g_nPoolKindCount - 1);
        ar >> m_timeStart >> m_timeFinish;
    } else {
        SkipLegacyFilter(ar, nSchema);
    }
    if (nSchema > 122)
        ar >> m_strFilterText;
    if (nSchema > 93) {
        m_configControl.LoadArchive(ar);
        m_configControlAdd.LoadArchive(ar);
    }
    if (nSchema > 118) {
        qint32 nScalePos = 0;
        ar >> nScalePos;
        m_nScalePosTime = nScalePos;
    } else {
        m_nScalePosTime = -1;
    }
    m_configControl.Normalize(m_typeControl, nSchema);
    if (m_configControl.m_typeControlAdd != 20)
        m_configControlAdd.Normalize(m_configControl.m_typeControlAdd, nSchema);
}

void CFavorit::SaveXML(const CXmlNode& parent) const
{
    const CXmlDocument document = parent.GetOwnerDocument();
    const CXmlNode element = parent.AppendChild(document.CreateElement(u"favorit"));
    SetAttributIntXML(element, u"ctrl", m_typeControl);
    SetAttributStringXML(element, u"name", m_strName);
    SetAttributIntXML(element, u"scale_pos_time", m_nScalePosTime);
    SetAttributStringXML(element, u"filter_text", m_strFilterText);
    m_filter.SaveXML(element.AppendChild(document.CreateElement(u"filter")));
    const CXmlNode snippet = element.AppendChild(document.CreateElement(u"snippet"));
    SetAttributStringXML(snippet, u"start_datetime", FormatIsoDateTime(m_timeStart));
    SetAttributStringXML(snippet, u"finish_datetime", FormatIsoDateTime(m_timeFinish));
    m_configControl.SaveXML(element.AppendChild(document.CreateElement(u"control_config")), QString());
    m_configControlAdd.SaveXML(element.AppendChild(document.CreateElement(u"control_config_add")), QString());
}

void CFavorit::LoadXML(const CXmlNode& element)
{
    m_typeControl = GetAttributIntXML(element, u"ctrl", 0);
    m_strName = GetAttributStringXML(element, u"name");
    m_nScalePosTime = GetAttributIntXML(element, u"scale_pos_time", -1);
    m_strFilterText = GetAttributStringXML(element, u"filter_text");
    if (const CXmlNode filter = element.SelectSingleNode(u"filter"))
        m_filter.LoadXML(filter);
    if (const CXmlNode snippet = element.SelectSingleNode(u"snippet")) {
        m_timeStart = GetAttributDateTimeXML(snippet, u"start_datetime", 0);
        m_timeFinish = GetAttributDateTimeXML(snippet, u"finish_datetime", 0);
    }
    if (const CXmlNode config = element.SelectSingleNode(u"control_config"))
        m_configControl.LoadXML(config, QString());
    if (const CXmlNode config = element.SelectSingleNode(u"control_config_add"))
        m_configControlAdd.LoadXML(config, QString());
}
