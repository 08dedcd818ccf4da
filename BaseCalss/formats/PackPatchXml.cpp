// The patch of a pack from the integration server: name, code and dates of a
// "patch_subproject" element.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/XmlHelpers.h"

void CPack::LoadPatchXml(const CXmlNode& element)
{
    if (HasAttributXML(element, u"name"))
        m_strName = GetAttributStringXML(element, u"name");
    if (HasAttributXML(element, u"code"))
        m_strCode = GetAttributStringXML(element, u"code");

    const bool bStart = HasAttributXML(element, u"start_datetime");
    if (bStart) {
        SetStartTime(GetAttributDateTimeXML(element, u"start_datetime", m_timeStart));
        ShiftFixedChildren();
        RebuildTime(3, true);
    }
    if (HasAttributXML(element, u"finish_datetime")) {
        // Placed at the finish and scheduled backwards from there; the start follows the
        // earliest start that the backward pass reaches.
        SetFinishTime(GetAttributDateTimeXML(element, u"finish_datetime", m_timeFinish));
        ShiftFixedChildren();
        CPack* pRoot = this;
        while (pRoot->m_pParent)
            pRoot = pRoot->m_pParent;
        pRoot->ClearBuildMarks();
        pRoot->BuildIncompatiblSerials();
        const qint64 timeEarliest = BuildRightTime(this, 3);
        pRoot->ClearIncompatiblSerials();
        UpdateTimeFromChildren();
        if (m_timeStart > timeEarliest)
            m_timeStart = timeEarliest;
    }
}
