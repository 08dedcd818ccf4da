// The view tool handlers over a recording window side: the refusals without a view, frame or
// panel, the column checks over a list of the Gantt view's 93 columns, and the outline state
// names against a plain count.
#include "McpTestJson.h"

#include "BaseCalss/document/Base.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpViewRows.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxPropertySheet.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <random>

void McpTimeScaleApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpViewColumnsGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpViewColumnsApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpViewFavoriteSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpWindowLayoutGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpPropertyPanelGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpPropertyPanelClose(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpPropertyPanelOpen(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpOutlineGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpWindowLayoutApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpViewStateApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpAnalysisOptionList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);

namespace
{
// A list of n columns: column c is created 60 px wide, shown when c is even, toggleable
// unless c is 0; widths in neutral units c + 50; display order as set.
class CRecordingColumnList : public CMcpColumnList
{
public:
    explicit CRecordingColumnList(int nColumns) : m_bVisible(nColumns), m_nWidth(nColumns)
    {
        for (int c = 0; c < nColumns; ++c) {
            m_bVisible[c] = c % 2 == 0;
            m_nWidth[c] = c + 50;
            m_order.append(c);
        }
    }
    int GetColumnCount() const override { return int(m_bVisible.size()); }
    QString GetColumnWidthsText() override
    {
        if (m_bBrokenWidths)
            return QStringLiteral("1,2");
        QStringList items;
        for (int w : m_nWidth)
            items.append(QString::number(w));
        return items.join(u',');
    }
    QList<int> GetDisplayOrder() const override { return m_order; }
    QString GetColumnOrderText() const override
    {
        QStringList items;
        for (int c : m_order)
            items.append(QString::number(c));
        return items.join(u',');
    }
    QString GetCaption(int nColumn) const override { return QStringLiteral("C%1").arg(nColumn); }
    bool IsVisible(int nColumn) const override { return m_bVisible[nColumn]; }
    bool IsToggleable(int nColumn) const override { return nColumn != 0; }
    int GetCreatedWidth(int) const override { return 60; }
    double GetWidthFactor() const override { return m_dFactor; }
    void ToggleVisible(int nColumn) override
    {
        m_bVisible[nColumn] = !m_bVisible[nColumn];
        m_log.append(QStringLiteral("toggle %1").arg(nColumn));
    }
    void SetWidth(int nColumn, int nPixels) override
    {
        m_nWidth[nColumn] = int(std::lround(nPixels / m_dFactor));
        m_log.append(QStringLiteral("width %1 %2").arg(nColumn).arg(nPixels));
    }
    void SetColumnOrderText(const QString& strOrder) override
    {
        m_order.clear();
        for (const QString& str : strOrder.split(u','))
            m_order.append(str.toInt());
        m_log.append(QStringLiteral("order"));
    }

    QList<bool> m_bVisible;
    QList<int> m_nWidth;
    QList<int> m_order;
    double m_dFactor = 1.5;
    bool m_bBrokenWidths = false;
    QStringList m_log;
};

// The window side with switches for what exists; it records the calls that change anything.
class CRecordingViewWindow : public CMcpViewWindow
{
public:
    bool HasView(CKalmoroDoc&) override { return bView; }
    bool ApplyTimeScale(CKalmoroDoc&, int nLevel) override
    {
        log.append(QStringLiteral("scale %1").arg(nLevel));
        return true;
    }
    bool ApplyAnalysisView(CKalmoroDoc&, const SMcpAnalysisView&) override { return true; }
    void SelectFavorit(CKalmoroDoc&, int) override {}
    CMcpColumnList* GetColumnList(CKalmoroDoc&) override { return pList; }
    int GetRowOfNode(CKalmoroDoc&, const CResourceNode*) override { return -1; }
    bool HasCollapsedRow(CKalmoroDoc&) override { return false; }
    bool HasExpandedRow(CKalmoroDoc&) override { return false; }
    void ExpandToLevel(CKalmoroDoc&, int) override {}
    void StepExpand(CKalmoroDoc&) override {}
    void StepCollapse(CKalmoroDoc&) override {}
    bool OpenNodes(CKalmoroDoc&, const QList<const CResourceNode*>&) override { return true; }
    bool SetRowOpen(CKalmoroDoc&, int, bool) override { return true; }
    bool SelectRow(CKalmoroDoc&, int) override { return true; }
    int FindChildRow(CKalmoroDoc&, int, qint64) override { return -1; }
    bool HasMainFrame() override { return bFrame; }
    void GetLayoutInfo(SMainFrameLayoutInfo&) override {}
    bool ApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString&) override
    {
        layout = request;
        log.append(QStringLiteral("layout"));
        return true;
    }
    bool HasPanel() override { return bPanel; }
    int GetPanelKind() override { return 5; }
    qint64 GetPanelElementId() override { return -1; }
    QString GetActivePageKey() override { return QString(); }
    QStringList GetVisiblePageKeys() override { return {}; }
    int SelectPanelPage(const QString&) override { return -1; }

    bool bView = true;
    bool bFrame = true;
    bool bPanel = true;
    CMcpColumnList* pList = nullptr;
    SMcpWindowLayoutRequest layout;
    QStringList log;
};

// A panel page that lets the sheet leave it only while told so (as a page whose input does
// not validate keeps the sheet on it).
class CLeavePage : public CVelmoraxPropertyPage
{
public:
    explicit CLeavePage(int nTemplateId) : CVelmoraxPropertyPage(nTemplateId) {}
    bool OnKillActive() override { return m_bMayLeave; }
    bool m_bMayLeave = true;
};

// The recording window side whose properties panel is a sheet of pages under keys, in a
// visible bar, showing the project.
class CSheetPanelWindow : public CRecordingViewWindow
{
public:
    CSheetPanelWindow(CVelmoraxPropertySheet& sheet, const QStringList& keys) : m_sheet(sheet), m_keys(keys) {}
    void GetLayoutInfo(SMainFrameLayoutInfo& info) override { info.bPropertiesBarVisible = true; }
    int GetPanelKind() override { return 1; }
    QString GetActivePageKey() override { return m_keys.value(m_sheet.GetActiveIndex()); }
    QStringList GetVisiblePageKeys() override { return m_keys; }
    int SelectPanelPage(const QString& strKey) override
    {
        const int nIndex = int(m_keys.indexOf(strKey));
        return nIndex < 0 ? -1 : m_sheet.SetActivePage(nIndex) ? 1 : 0;
    }

private:
    CVelmoraxPropertySheet& m_sheet;
    QStringList m_keys;
};

class CViewWindowScope
{
public:
    CViewWindowScope() : m_pBefore(SetMcpViewWindow(&window)) {}
    ~CViewWindowScope() { SetMcpViewWindow(m_pBefore); }
    CViewWindowScope(const CViewWindowScope&) = delete;
    CViewWindowScope& operator=(const CViewWindowScope&) = delete;
    CRecordingViewWindow window;

private:
    CMcpViewWindow* m_pBefore;
};

// The call's message; empty on success.
std::string Run(void (*pfnHandler)(CKalmoroDoc*, SMcpRequest*), CKalmoroDoc& doc, const char* pszArguments,
                CMcpJson* pResult = nullptr)
{
    SMcpRequest request;
    request.arguments = J(pszArguments);
    pfnHandler(&doc, &request);
    if (pResult)
        *pResult = request.result;
    return request.strError.toStdString();
}

std::string Msg(unsigned nId)
{
    return CMcpText::Format(nId).toStdString();
}
} // namespace

class CMcpViewHandlersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpViewHandlersTest);
    CPPUNIT_TEST(testMissingWindowsAreRefused);
    CPPUNIT_TEST(testWindowLayoutArguments);
    CPPUNIT_TEST(testPanelTabTheSheetKeeps);
    CPPUNIT_TEST(testArgumentsTheSchemaLetsThrough);
    CPPUNIT_TEST(testRowCoordinates);
    CPPUNIT_TEST(testColumnChecksBeforeAnyChange);
    CPPUNIT_TEST(testColumnWidthBounds);
    CPPUNIT_TEST(testOutlineStateNames);
    CPPUNIT_TEST(testGeneratedOutlineStatesAgainstPlainCount);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMissingWindowsAreRefused()
    {
        CDocumentFixture fx;
        CViewWindowScope scope;
        scope.window.bView = false;
        scope.window.bFrame = false;
        scope.window.bPanel = false;
        CPPUNIT_ASSERT_EQUAL(Msg(34271), Run(McpTimeScaleApply, fx.doc, R"({"level":4})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34271), Run(McpViewColumnsGet, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34272), Run(McpWindowLayoutGet, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34273), Run(McpPropertyPanelGet, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34273), Run(McpPropertyPanelClose, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34658), Run(McpViewFavoriteSelect, fx.doc, R"({"name":" "})"));
        // The Gantt view has no group rows.
        CPPUNIT_ASSERT_EQUAL(Msg(34279), Run(McpOutlineGet, fx.doc, "{}"));
        CPPUNIT_ASSERT(scope.window.log.isEmpty());
        // With a view but without a list in the PERT view.
        scope.window.bView = true;
        fx.Base()->m_typeControl = 0;
        CPPUNIT_ASSERT_EQUAL(Msg(34371), Run(McpViewColumnsGet, fx.doc, "{}"));
    }

    // Calls the output schemas of the endpoint refuse earlier, handled the same way by the
    // handlers themselves.
    void testArgumentsTheSchemaLetsThrough()
    {
        CDocumentFixture fx;
        CViewWindowScope scope;
        CPPUNIT_ASSERT_EQUAL(Msg(34318), Run(McpViewStateApply, fx.doc, R"({"view":{"grouping":null}})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34319, QStringLiteral("Gantt")).toStdString(),
                             Run(McpAnalysisOptionList, fx.doc, R"({"view":"Gantt"})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34319, QStringLiteral("Gantt")).toStdString(),
                             Run(McpViewStateApply, fx.doc, R"({"view":{"name":"Gantt"}})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34348), Run(McpViewStateApply, fx.doc, R"({"view":[]})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34581), Run(McpViewStateApply, fx.doc, R"({"timescale":{"level":"3"}})"));
        CPPUNIT_ASSERT(scope.window.log.isEmpty());
        // An unknown tooltip name: no switch is set, neither "all" before it nor one after it.
        const CSettings saved = g_settings;
        g_settings.bTooltips[3] = false;
        g_settings.bDrawText[fx.Base()->GetControl()] = false;
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34356, QStringLiteral("tasks")).toStdString(),
            Run(McpViewStateApply, fx.doc, R"({"application":{"labels":true,"tooltips":{"all":true,"tasks":true}}})"));
        CPPUNIT_ASSERT(!g_settings.bTooltips[3]);
        CPPUNIT_ASSERT(!g_settings.bDrawText[fx.Base()->GetControl()]);
        g_settings = saved;
        // A level is cut toward zero; a text reads as -1.
        CPPUNIT_ASSERT_EQUAL(std::string(), Run(McpTimeScaleApply, fx.doc, R"({"level":21.9})"));
        CPPUNIT_ASSERT_EQUAL(std::string("scale 21"), Std(scope.window.log.join(u',')));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34346, -1, 21).toStdString(),
                             Run(McpTimeScaleApply, fx.doc, R"({"level":"5"})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34345), Run(McpTimeScaleApply, fx.doc, R"({"level":5,"subdivision":2})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34344), Run(McpTimeScaleApply, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34344), Run(McpTimeScaleApply, fx.doc, R"({"level":5,"unit":"week"})"));
        CPPUNIT_ASSERT_EQUAL(std::string(), Run(McpTimeScaleApply, fx.doc, R"({"unit":"week","subdivision":3})"));
        CPPUNIT_ASSERT_EQUAL(std::string("scale 21,scale 9"), Std(scope.window.log.join(u',')));
    }

    void testRowCoordinates()
    {
        struct SCase {
            const char* pszRow;
            bool bTaskUuid;
            std::string strMessage; // empty: read
            const char* pszBack;    // McpRowCoordinatesJson of what was read (level 0)
        };
        const SCase cases[] = {
            {R"({"roleId":11002,"employeeId":1101,"level":1})", false, "",
             R"({"employeeId":1101,"level":0,"roleId":11002})"},
            {R"({"projectUuid":"p-1"})", false, "", R"({"level":0,"projectUuid":"p-1"})"},
            {R"({"roleId":0})", false, "", R"({"level":0})"},
            {R"({"level":0})", false, Msg(34361), ""},
            {R"({"roleId":3,"taskUuid":"t"})", false, CMcpText::Format(34582, QStringLiteral("taskUuid")).toStdString(),
             ""},
            {R"({"roleId":3,"taskUuid":"t"})", true, "", R"({"level":0,"roleId":3})"},
            {R"({"taskUuid":"t"})", true, Msg(34361), ""},
            {R"({"crewId":3})", false, CMcpText::Format(34582, QStringLiteral("crewId")).toStdString(), ""},
            {R"([1])", false, Msg(34360), ""},
        };
        for (const SCase& c : cases) {
            SMcpRequest request;
            SMcpGroupRow row;
            const bool bRead = McpParseRowCoordinates(J(c.pszRow), row, request, c.bTaskUuid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRow, c.strMessage, request.strError.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRow, c.strMessage.empty(), bRead);
            if (bRead)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRow, std::string(c.pszBack), McpRowCoordinatesJson(row).serialize());
        }
    }

    void testWindowLayoutArguments()
    {
        CDocumentFixture fx;
        CViewWindowScope scope;
        CPPUNIT_ASSERT_EQUAL(Msg(34357), Run(McpWindowLayoutApply, fx.doc, "{}"));
        CPPUNIT_ASSERT_EQUAL(Msg(34359), Run(McpWindowLayoutApply, fx.doc, R"({"width":900})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34358, QStringLiteral("Minimized")).toStdString(),
                             Run(McpWindowLayoutApply, fx.doc, R"({"ribbon":"Minimized","statusBar":true})"));
        CPPUNIT_ASSERT(scope.window.log.isEmpty());
        // A text counts as true; sizes are cut toward zero.
        CPPUNIT_ASSERT_EQUAL(std::string(),
                             Run(McpWindowLayoutApply, fx.doc,
                                 R"({"infoPanel":"no","width":800.9,"height":600.2,"ribbon":"minimized"})"));
        const SMcpWindowLayoutRequest& layout = scope.window.layout;
        CPPUNIT_ASSERT(layout.bSetPropertiesBar && layout.bPropertiesBarVisible);
        CPPUNIT_ASSERT(layout.bSetSize && layout.nWidth == 800 && layout.nHeight == 600);
        CPPUNIT_ASSERT(layout.bSetRibbon && layout.bRibbonMinimized && !layout.bSetStatusBar);
    }

    // A tab whose page the sheet cannot bring to the front (the page in front refuses to be
    // left) answers the panel with the page kept in front; only a key without a page is refused.
    void testPanelTabTheSheetKeeps()
    {
        CDocumentFixture fx;
        CLeavePage general(101), notes(102);
        CVelmoraxPropertySheet sheet(0);
        sheet.AddPage(&general);
        sheet.AddPage(&notes);
        CPPUNIT_ASSERT(sheet.Create());
        CSheetPanelWindow window(sheet, {QStringLiteral("allgemein"), QStringLiteral("notizen")});
        const struct SRestore {
            CMcpViewWindow* pBefore;
            ~SRestore() { SetMcpViewWindow(pBefore); }
        } restore{SetMcpViewWindow(&window)};
        struct SCase {
            const char* pszTab;
            bool bMayLeave;        // whether the page in front ("allgemein") may be left
            const char* pszActive; // the answer's activeTab; null: refused
        };
        const SCase cases[] = {
            {"notizen", true, "notizen"}, {"notizen", false, "allgemein"}, {"allgemein", false, "allgemein"},
            {"farbe", false, nullptr},    {"farbe", true, nullptr},
        };
        for (const SCase& c : cases) {
            general.m_bMayLeave = true;
            CPPUNIT_ASSERT(sheet.SetActivePage(0));
            general.m_bMayLeave = c.bMayLeave;
            const std::string strArguments = std::string(R"({"tab":")") + c.pszTab + R"("})";
            CMcpJson result;
            const std::string strError = Run(McpPropertyPanelOpen, fx.doc, strArguments.c_str(), &result);
            if (!c.pszActive) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(
                    strArguments,
                    CMcpText::Format(34382, QString::fromLatin1(c.pszTab), QStringLiteral("allgemein, notizen"))
                        .toStdString(),
                    strError);
                continue;
            }
            const std::string strActive = c.pszActive;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, std::string(), strError);
            CPPUNIT_ASSERT_MESSAGE(strArguments, result.is_object());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, std::string("project"), result.at("type").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, strActive, result.at("activeTab").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, strActive, Std(window.GetActivePageKey()));
        }
    }

    void testColumnChecksBeforeAnyChange()
    {
        CDocumentFixture fx;
        CViewWindowScope scope;
        CRecordingColumnList list(93);
        scope.window.pList = &list;
        fx.Base()->m_typeControl = 2;
        CMcpJson result;
        CPPUNIT_ASSERT_EQUAL(std::string(), Run(McpViewColumnsGet, fx.doc, "{}", &result));
        CPPUNIT_ASSERT_EQUAL(size_t(93), result.at("order").size());
        CPPUNIT_ASSERT_EQUAL(std::string("id"), result.at("order").at(0).as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("user_field_20"), result.at("order").at(92).as_string());
        CPPUNIT_ASSERT_EQUAL(
            std::string(R"({"caption":"C3","name":"name","toggleable":true,"visible":false,"width":53})"),
            result.at("columns").at(3).serialize());
        const std::string strOrder = result.at("order").serialize();

        struct SCase {
            std::string strArguments;
            std::string strMessage;
        };
        CMcpJson twice = J(strOrder.c_str());
        twice[5] = twice[6];
        const SCase cases[] = {
            {"{}", Msg(34374)},
            {R"({"order":["id","name"]})", CMcpText::Format(34375, 93, 2).toStdString()},
            // The length is checked before any name.
            {R"({"order":["nope"]})", CMcpText::Format(34375, 93, 1).toStdString()},
            {R"({"order":)" + twice.serialize() + "}",
             CMcpText::Format(34377, QStringLiteral("category")).toStdString()},
            {R"({"columns":[]})", Msg(34378)},
            {R"({"columns":[{"name":"code"}]})", CMcpText::Format(34379, QStringLiteral("code")).toStdString()},
            {R"({"columns":[{"name":"id","visible":false}]})",
             CMcpText::Format(34380, QStringLiteral("id")).toStdString()},
            {R"({"columns":[{"name":"name","width":90}]})",
             CMcpText::Format(34381, QStringLiteral("name")).toStdString()},
            {R"({"columns":[{"name":"code","visible":false,"width":90}]})",
             CMcpText::Format(34381, QStringLiteral("code")).toStdString()},
            // A valid first entry does not run before a refused second one.
            {R"({"columns":[{"name":"code","visible":false},{"name":"team","width":9}]})",
             CMcpText::Format(34376, QStringLiteral("gantt"), QStringLiteral("team")).toStdString()},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strArguments, c.strMessage,
                                         Run(McpViewColumnsApply, fx.doc, c.strArguments.c_str()));
            CPPUNIT_ASSERT_MESSAGE(c.strArguments, list.m_log.isEmpty());
        }
        // The unchanged order posts nothing; the visibility a column already has is no change.
        CPPUNIT_ASSERT_EQUAL(std::string(),
                             Run(McpViewColumnsApply, fx.doc, (R"({"order":)" + strOrder + "}").c_str()));
        CPPUNIT_ASSERT_EQUAL(std::string(),
                             Run(McpViewColumnsApply, fx.doc, R"({"columns":[{"name":"id","visible":true}]})"));
        CPPUNIT_ASSERT(list.m_log.isEmpty());
        // visible and width in one entry: shown, then sized.
        CPPUNIT_ASSERT_EQUAL(std::string(), Run(McpViewColumnsApply, fx.doc,
                                                R"({"columns":[{"name":"name","visible":true,"width":80}]})", &result));
        CPPUNIT_ASSERT_EQUAL(std::string("toggle 3,width 3 120"), Std(list.m_log.join(u',')));
        CPPUNIT_ASSERT_EQUAL(80, result.at("columns").at(3).at("width").as_integer());
        list.m_bBrokenWidths = true;
        CPPUNIT_ASSERT_EQUAL(Msg(34373), Run(McpViewColumnsGet, fx.doc, "{}"));
    }

    void testColumnWidthBounds()
    {
        CDocumentFixture fx;
        CViewWindowScope scope;
        CRecordingColumnList list(93);
        scope.window.pList = &list;
        fx.Base()->m_typeControl = 2;
        const double dSavedStep = g_settings.Editor.dScaleStep, dSavedDpi = g_settings.dDpiFactor;
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.25;
        // Lower bound min(trunc(40 x 1 x 1.25), created width 60) = 50 px; upper round(1024 x 1.5).
        struct SCase {
            double dWidth;
            int nPixels;
        };
        const SCase cases[] = {{1, 50}, {33, 50}, {34, 51}, {100, 150}, {100.4, 151}, {1024, 1536}, {5000, 1536}};
        for (const SCase& c : cases) {
            list.m_log.clear();
            const std::string strArguments = R"({"columns":[{"name":"id","width":)" + std::to_string(c.dWidth) + "}]}";
            CPPUNIT_ASSERT_EQUAL(std::string(), Run(McpViewColumnsApply, fx.doc, strArguments.c_str()));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("width 0 %1").arg(c.nPixels).toStdString(), Std(list.m_log.join(u',')));
        }
        g_settings.Editor.dScaleStep = dSavedStep;
        g_settings.dDpiFactor = dSavedDpi;
    }

    void testOutlineStateNames()
    {
        // Rows as (level, open) pairs.
        struct SCase {
            std::vector<std::pair<int, bool>> rows;
            const char* pszName;
        };
        const SCase cases[] = {
            {{}, "collapsed"},
            {{{0, false}, {0, false}}, "collapsed"},
            {{{0, true}, {1, false}, {0, true}, {1, false}}, "level_1"},
            {{{0, true}, {1, true}, {2, false}}, "level_2"},
            {{{0, true}, {1, true}, {2, true}, {3, false}}, "level_3"},
            {{{0, true}, {1, true}, {2, true}, {3, true}, {4, false}}, "mixed"},
            {{{0, true}, {1, true}, {0, true}, {1, false}}, "mixed"},
            {{{0, true}, {0, false}}, "mixed"},
            {{{0, true}, {1, true}}, "expanded"},
            {{{0, true}}, "expanded"},
        };
        for (const SCase& c : cases) {
            QList<SMcpGroupRow> rows;
            for (const auto& [nLevel, bOpen] : c.rows) {
                SMcpGroupRow row;
                row.nLevel = nLevel;
                row.bOpen = bOpen;
                rows.append(row);
            }
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszName), Std(McpOutlineStateName(rows)));
        }
    }

    // Random visible row lists: the name agrees with a plain reading of the rule (all rows of
    // the first k levels open, nothing open below that).
    void testGeneratedOutlineStatesAgainstPlainCount()
    {
        std::mt19937 random(58);
        for (int nRound = 0; nRound < 3000; ++nRound) {
            QList<SMcpGroupRow> rows;
            const int nRows = int(random() % 12);
            for (int i = 0; i < nRows; ++i) {
                SMcpGroupRow row;
                row.nLevel = int(random() % 5);
                row.bOpen = random() % 3 != 0;
                rows.append(row);
            }
            CPPUNIT_ASSERT_EQUAL(PlainName(rows), Std(McpOutlineStateName(rows)));
        }
    }

private:
    static std::string PlainName(const QList<SMcpGroupRow>& rows)
    {
        if (rows.isEmpty())
            return "collapsed";
        int nMax = 0;
        for (const SMcpGroupRow& row : rows)
            nMax = std::max(nMax, row.nLevel);
        const auto levelAllOpen = [&](int nLevel) {
            bool bAny = false;
            for (const SMcpGroupRow& row : rows) {
                if (row.nLevel != nLevel)
                    continue;
                bAny = true;
                if (!row.bOpen)
                    return false;
            }
            return bAny;
        };
        const auto levelSomeOpen = [&](int nLevel) {
            for (const SMcpGroupRow& row : rows)
                if (row.nLevel == nLevel && row.bOpen)
                    return true;
            return false;
        };
        int k = 0;
        while (k <= nMax && levelAllOpen(k))
            ++k;
        if (k > nMax)
            return "expanded";
        if (levelSomeOpen(k))
            return "mixed";
        if (k == 0)
            return "collapsed";
        return k <= 3 ? "level_" + std::to_string(k) : "mixed";
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpViewHandlersTest, "McpLayer");
