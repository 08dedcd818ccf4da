#pragma once

// A resource-table window over a small project on the fixture pool, under a main view that
// records the messages it gets.
//
//   CTableViewFixture fx(6);                // the employee table
//   CTask* p = fx.AddTask(11, 1, 8, 8);     // task 11 on 1 July 2024 08:00, 8 hours
//   fx.Assign(p, 2, 1101, 8);               // employee 1101 for 8 hours
//   fx.Build({1, 2});                       // capacity data with the structure teams > employees
//   fx.Open();                              // the window, created and reloaded
//
// The capacity data is built as the document builds it for the view type, with the view's
// filter listing every pool item of the six resource kinds.
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>
#include <QStringList>

// Records the messages a main view gets as "message:wParam:lParam" (shape pointers as ids;
// the posted moves 1058, 1059 and 1061 give the id itself).
class CTableMainView : public QWidget, public CMessageWnd
{
public:
    CTableMainView() : CMessageWnd(this)
    {
        for (unsigned nMessage : {1039u, 1042u, 1047u, 1050u, 1058u, 1059u, 1061u, 1070u, 1076u, 1091u, 1116u}) {
            OnMessage(nMessage, [this, nMessage](quintptr wParam, qintptr lParam) -> qintptr {
                qint64 nValue = qint64(wParam);
                if (nMessage == 1047 || nMessage == 1050 || nMessage == 1076)
                    nValue = wParam ? reinterpret_cast<CShape*>(wParam)->m_nId : 0;
                m_messages.append(QStringLiteral("%1:%2:%3").arg(nMessage).arg(nValue).arg(lParam));
                return 0;
            });
        }
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QStringList Take()
    {
        QStringList list = m_messages;
        m_messages.clear();
        return list;
    }
    QStringList m_messages;
};

// A table window that counts the deferred repaints (1090) it gets.
class CCountingTableWnd : public CTableWnd
{
public:
    explicit CCountingTableWnd(int nViewType) : CTableWnd(nViewType)
    {
        OnMessage(WM_VIEW_RESYNC, [this](quintptr, qintptr) -> qintptr {
            ++m_nResyncs;
            return 1;
        });
    }
    int m_nResyncs = 0;
};

class CTableViewFixture
{
public:
    static constexpr qint64 nHour = 3600;

    explicit CTableViewFixture(int nViewType) : m_nViewType(nViewType), m_pOwnMain(base.m_pMainPack)
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Layout.nHeightItem = 24;
        g_settings.Table.logfontList.lfHeight = -12;
        g_settings.bDrawNowTime = false;
        base.m_pMainPack = model.Root();
        base.m_pPack = model.Root();
        base.m_typeControl = nViewType;
        model.Root()->m_timeStart = July2024(1);
        model.Root()->GetConfig()->m_nScalePosTime = 11; // days
        model.Root()->GetConfig()->m_nScalePosVolume = 1; // hours
        CControlConfig* pLayout = Layout();
        pLayout->m_nWidthLeft = 300;
        pLayout->m_strColumnWidths.clear();
        pLayout->m_strColumnVisibles.clear();
        pLayout->m_strColumnOrders.clear();
        pLayout->m_typeControlAdd = 20;
        pLayout->m_lstOpenItems.RemoveAll();
        pLayout->m_bShowItemTaskChart = 0;
        pLayout->m_bShowItemTaskValue = 0;
        pLayout->m_bShowItemCapacity = 0;
        pLayout->m_bGroupTask = 0;
        pLayout->m_bGroupItem = 0;
        // The persons without a calendar of their own work by the standard calendar.
        CResourceReference* pPool = model.Pool();
        for (const int nId : {1101, 1301, 1401, 1501}) {
            const CXmlNode item = pPool->GetNodeResource(2, nId);
            if (!item.IsNull())
                SetAttributStringXML(item.GetParentNode(), u"idref_calendar", u"1");
        }
        pPool->BuildCaches();
    }
    ~CTableViewFixture()
    {
        delete pWnd;
        base.m_pMainPack = m_pOwnMain;
        base.m_pPack = m_pOwnMain;
        g_settings = m_saved;
    }
    CTableViewFixture(const CTableViewFixture&) = delete;
    CTableViewFixture& operator=(const CTableViewFixture&) = delete;

    CControlConfig* Layout() { return base.GetControlConfig(false); }
    CPack* Root() const { return model.Root(); }

    CTask* AddTask(qint64 nId, int nDay, int nHour, int nHours)
    {
        CTask* pTask = model.AddTask(model.Root(), nId, July2024(nDay) + nHour * 3600, qint64(nHours) * 3600);
        pTask->m_strName = QStringLiteral("Task %1").arg(nId);
        return pTask;
    }
    static void Assign(CTask* pTask, int nKind, int nId, int nHours)
    {
        AddTestAssignment(pTask, nKind, nId, qint64(nHours) * 3600);
    }

    // The capacity data of the view type with the given structure levels.
    void Build(const QList<int>& levels)
    {
        model.Root()->UpdateTimeFromChildren();
        auto* pInfos = new CResourceInfos;
        delete base.m_pResourceInfos;
        base.m_pResourceInfos = pInfos; // the shared state frees it
        // The view's filter lists the resources the tasks use.
        CResourceFilter* pFilter = base.GetFilter();
        for (int k = 0; k < 6; ++k)
            pFilter->GetMapResources(k).RemoveAll();
        for (const CTask* pTask : model.Root()->m_tasks) {
            for (int k = 0; k < 6; ++k) {
                for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(k))
                    pFilter->AddResource(k, pVirtual->GetId(), 1);
            }
        }
        pFilter->m_bDirty = 1;
        pInfos->m_nRowKind = GetCapacityRowKind(m_nViewType);
        pInfos->m_nMemberKind = GetCapacityMemberKind(m_nViewType);
        const CConfig& config = model.Root()->m_config.Get();
        BuildResourceInfos(*pInfos, nullptr, config, *Layout(), m_nViewType, model.Root(), *pFilter, 0, 0, QString(),
                           false);
        if (m_nViewType == 6 || m_nViewType == 9 || m_nViewType == 12 || m_nViewType == 13)
            pInfos->BuildOverloadVolumes(model.Pool()->m_nStep);
        pInfos->BuildScaleVolumes(config);
        pInfos->BuildDurationMap(model.Root());
        pInfos->BuildResourceNodes(levels, model.Root());
    }

    void Open(int nWidth = 1200, int nHeight = 500)
    {
        mainView.resize(nWidth, nHeight);
        pWnd = new CCountingTableWnd(m_nViewType);
        pWnd->SetBase(&base);
        pWnd->Create(&mainView, QRect(0, 0, nWidth, nHeight));
        pWnd->Reload();
        pWnd->OnUpdateScrollRange();
        mainView.show();
        QCoreApplication::processEvents();
        mainView.Take();
    }

    CTableListCtrl& List() const { return *pWnd->GetTableList(); }
    CMultiEditListCtrlExt& Rows() const { return pWnd->GetTableList()->GetList(); }
    CTableCtrl& Table() const { return *pWnd->GetTable(); }
    // The first row whose column-0 text (without its indentation) is the text; -1.
    int RowOf(const QString& strText) const
    {
        for (int r = 0; r < Rows().GetRowCount(); ++r)
            if (Rows().GetItemString(r, 0).trimmed() == strText)
                return r;
        return -1;
    }

    CModelFixture model;
    CBase base;
    CTableMainView mainView;
    CCountingTableWnd* pWnd = nullptr;

private:
    CSettings m_saved = g_settings;
    int m_nViewType;
    CPack* m_pOwnMain;
};
