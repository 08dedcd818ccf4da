#pragma once

// A saved view: how the user looked at the project (view type, resource filter, time
// window, text filter, the two layouts and the time-scale level). Held by the root pack's
// CArrFavorit, which owns it. The filter's shape list is always empty.
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/pool/ResourceFilter.h"

#include <QString>

class CArchive;
class CConfig;
class CXmlNode;

class CFavorit
{
public:
    CFavorit();
    ~CFavorit();
    CFavorit(const CFavorit&) = delete;
    CFavorit& operator=(const CFavorit&) = delete;

    // Fills the record from what a view shows. nTypeControl is the shown view type (15 while
    // a saved view is shown, whose underlying type is nTypeControlBase); the record keeps the
    // underlying type but the layouts of record nTypeControl itself of the project's
    // configuration, whose time-scale level it also takes. The filter is copied without its
    // shape list. The document's CreateFromDoc hands its shared state to this.
    void FillFromView(int nTypeControl, int nTypeControlBase, const CResourceFilter& filter, qint64 timeStart,
                      qint64 timeFinish, const QString& strFilterText, const CConfig& config);

    // FillFromView with what the document's shared state shows (defined with the document).
    void CreateFromDoc(const class CBase& base);

    // Deep copy of every field (the filter as a whole, both layouts).
    void Copy(const CFavorit& other);
    // View type, name, the nine kind selections and six flags of the filter, time window,
    // text filter, both layouts and level; the calendar selection is not compared.
    bool IsEqual(const CFavorit& other) const;

    // Archive record; loading reads older schemas through ar.GetSchema() and normalizes
    // the layouts for their view types.
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);

    // XML form: appends a "favorit" element to parent ("ctrl", "name", "scale_pos_time",
    // "filter_text"; children "filter", "snippet", "control_config", "control_config_add").
    void SaveXML(const CXmlNode& parent) const;
    // Reads a "favorit" element: absent attributes give 0, empty, -1 and empty; an absent
    // child leaves its part of the record as it is. The layouts are not normalized.
    void LoadXML(const CXmlNode& element);

    QString m_strName;
    int m_typeControl = 20;
    CResourceFilter m_filter;
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    QString m_strFilterText;
    CControlConfig m_configControl;
    CControlConfig m_configControlAdd;
    // 0-21; -1 keeps the document's level when the view is shown.
    int m_nScalePosTime = -1;
};
