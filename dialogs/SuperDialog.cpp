#include "dialogs/SuperDialog.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ClipboardPayload.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/FileDialog.h"
#include "controls/IconTable.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxHyperEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertySheet.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/BasePage.h"
#include "dialogs/ColorPage.h"
#include "dialogs/DBDocumentPage.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/FormatPage.h"
#include "dialogs/GlobalPortfolioNotice.h"
#include "dialogs/IncompatiblPage.h"
#include "dialogs/InfoConflictBalancePage.h"
#include "dialogs/InfoConflictConsictecyPage.h"
#include "dialogs/InfoConflictPercentPage.h"
#include "dialogs/InfoConflictResourceLossPage.h"
#include "dialogs/InfoConflictResourceOverloadPage.h"
#include "dialogs/InfoDBLinkPage.h"
#include "dialogs/InfoExternalLinksPage.h"
#include "dialogs/InfoGeneralPage.h"
#include "dialogs/InfoPortfolioPage.h"
#include "dialogs/NotesPage.h"
#include "dialogs/PackGeneralPage.h"
#include "dialogs/PackMachinePage.h"
#include "dialogs/PackMachineRolePage.h"
#include "dialogs/PackSignaturePage.h"
#include "dialogs/PackTeamPage.h"
#include "dialogs/PlanCostPage.h"
#include "dialogs/PlanGeneralPage.h"
#include "dialogs/PlanPackMachinePage.h"
#include "dialogs/PlanPackMachineRolePage.h"
#include "dialogs/PlanTaskEmployeePage.h"
#include "dialogs/PlanTaskEmployeeRolePage.h"
#include "dialogs/PlanTaskMachinePage.h"
#include "dialogs/PlanTaskMachineRolePage.h"
#include "dialogs/PlanTaskMaterialPage.h"
#include "dialogs/PlanTaskTeamPage.h"
#include "dialogs/SerialPage.h"
#include "dialogs/TaskEmployeePage.h"
#include "dialogs/TaskEmployeeRolePage.h"
#include "dialogs/TaskGeneralPage.h"
#include "dialogs/TaskLinksPage.h"
#include "dialogs/TaskMachinePage.h"
#include "dialogs/TaskMachineRolePage.h"
#include "dialogs/TaskMaterialPage.h"
#include "dialogs/TaskTeamPage.h"
#include "dialogs/TaskTimeSheetPage.h"
#include "dialogs/UseEmployeeCalendarPage.h"
#include "dialogs/UseEmployeePage.h"
#include "dialogs/UseEmployeeRolePage.h"
#include "dialogs/UseEmployeeTeamPage.h"
#include "dialogs/UseMachinePage.h"
#include "dialogs/UseMachineRolePage.h"
#include "dialogs/UseMachineTeamPage.h"
#include "dialogs/UseMaterialPage.h"
#include "dialogs/UseTasksEmployeePage.h"
#include "dialogs/UseTasksEmployeeRolePage.h"
#include "dialogs/UseTasksMachinePage.h"
#include "dialogs/UseTasksMachineRolePage.h"
#include "dialogs/UseTasksMaterialPage.h"
#include "dialogs/UseTasksTeamPage.h"
#include "dialogs/UseTeamPage.h"
#include "dialogs/UseTimeSheetPage.h"
#include "dialogs/UserFieldPage.h"
#include "foundation/CommandTrail.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "views/ViewMessages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

CSuperDialog* g_pSuperDialog = nullptr;
bool g_bConflictCheckSlow = false;

namespace
{
constexpr int nImageNone = 999;
constexpr int nKindIconSize = 32;
constexpr unsigned nKindImageList = 15216;
constexpr unsigned nTabImageList = 15217;
constexpr int nTabImageSize = 16;

// The header groups of Part "header": which controls each shows.
const QList<int> g_groupNumber = {CSuperDialog::IDC_NUMBER};
const QList<int> g_groupName = {CSuperDialog::IDC_NAME_LABEL, CSuperDialog::IDC_NAME};
const QList<int> g_groupCode = {CSuperDialog::IDC_CODE_LABEL, CSuperDialog::IDC_CODE};
const QList<int> g_groupPlan = {CSuperDialog::IDC_PLAN_LABEL, CSuperDialog::IDC_PLAN};
const QList<int> g_groupPortfolio = {CSuperDialog::IDC_PORTFOLIO_LABEL, CSuperDialog::IDC_PORTFOLIO,
                                     CSuperDialog::IDC_PORTFOLIO_ADD, CSuperDialog::IDC_PORTFOLIO_RELOAD,
                                     CSuperDialog::IDC_PORTFOLIO_REMOVE};
const QList<int> g_groupPhysical = {CSuperDialog::IDC_PHYSICAL_LABEL, CSuperDialog::IDC_PHYSICAL_UNIT,
                                    CSuperDialog::IDC_NORM_LABEL,     CSuperDialog::IDC_NORM,
                                    CSuperDialog::IDC_NORM_UNIT,      CSuperDialog::IDC_VOLUME_LABEL,
                                    CSuperDialog::IDC_VOLUME};
const QList<int> g_groupEffort = {CSuperDialog::IDC_TYPE_FIXED_LABEL, CSuperDialog::IDC_TYPE_FIXED,
                                  CSuperDialog::IDC_EFFORT_LABEL, CSuperDialog::IDC_EFFORT,
                                  CSuperDialog::IDC_EFFORT_UNIT};
const QList<int> g_groupDuration = {CSuperDialog::IDC_DURATION_LABEL, CSuperDialog::IDC_DURATION,
                                    CSuperDialog::IDC_DURATION_UNIT};
const QList<int> g_groupOkCancel = {CSuperDialog::IDC_OK, CSuperDialog::IDC_CANCEL};
const QList<int> g_groupDelete = {CSuperDialog::IDC_DELETE};

// The step time's name for the rounding notice; empty for another step.
QString StepName(qint64 nStep)
{
    static constexpr std::pair<qint64, unsigned> arrSteps[] = {{60, 25380},  {300, 25390},  {600, 25400},
                                                               {900, 25410}, {1800, 25420}, {3600, 25430}};
    for (const auto& [nSeconds, nId] : arrSteps) {
        if (nSeconds == nStep)
            return LoadResourceString(nId);
    }
    return QString();
}

// Names of the duration units 0-4 and of the effort units 0-4.
QString DurationUnitName(int nCode)
{
    return nCode >= 0 && nCode <= 4 ? LoadResourceString(25251 + unsigned(nCode)) : QString();
}

QString EffortUnitName(int nCode)
{
    static constexpr unsigned arrIds[] = {25236, 25246, 25248, 25249, 25250};
    return nCode >= 0 && nCode <= 4 ? LoadResourceString(arrIds[nCode]) : QString();
}

// A number edit's text for a value; the caret goes to the end.
void SetEditNumber(QLineEdit* pEdit, double dValue, bool bCaretToEnd)
{
    if (!pEdit)
        return;
    pEdit->setText(DoubleToText(dValue));
    if (bCaretToEnd)
        pEdit->setCursorPosition(int(pEdit->text().size()));
}

void Cut(CTask* pCopy)
{
    // The copy shares the original's group, links and parent: cut them before it goes.
    pCopy->m_pIncompatibl = nullptr;
    pCopy->m_serialsPrevious.RemoveAll();
    pCopy->m_serialsNext.RemoveAll();
    pCopy->m_pParent = nullptr;
}
} // namespace

CSuperDialog::CSuperDialog(QWidget* pParent) : CVelmoraxDialog(nTemplateId, pParent, -1)
{
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("CSuperDialog"));
    m_pTaskGeneralPage = std::make_unique<CTaskGeneralPage>();
    m_pTaskLinksPage = std::make_unique<CTaskLinksPage>();
    m_pTaskResourcePages[0] = std::make_unique<CTaskEmployeeRolePage>();
    m_pTaskResourcePages[1] = std::make_unique<CTaskTeamPage>();
    m_pTaskResourcePages[2] = std::make_unique<CTaskEmployeePage>();
    m_pTaskTimeSheetPage = std::make_unique<CTaskTimeSheetPage>();
    m_pTaskResourcePages[3] = std::make_unique<CTaskMaterialPage>();
    m_pTaskResourcePages[4] = std::make_unique<CTaskMachineRolePage>();
    m_pTaskResourcePages[5] = std::make_unique<CTaskMachinePage>();
    m_pPackGeneralPage = std::make_unique<CPackGeneralPage>();
    m_pPackTeamPage = std::make_unique<CPackTeamPage>();
    m_pPackTeamPage->SetTypeResource(1);
    m_pPackMachineRolePage = std::make_unique<CPackMachineRolePage>();
    m_pPackMachineRolePage->SetTypeResource(4);
    m_pPackMachinePage = std::make_unique<CPackMachinePage>();
    m_pPackMachinePage->SetTypeResource(5);
    m_pSerialPage = std::make_unique<CSerialPage>();
    m_pUserFieldPage = std::make_unique<CUserFieldPage>();
    m_pPackSignaturePage = std::make_unique<CPackSignaturePage>();
    m_pFormatPage = std::make_unique<CFormatPage>();
    m_pColorPage = std::make_unique<CColorPage>();
    m_pNotesPage = std::make_unique<CNotesPage>();
    m_pDBDocumentPage = std::make_unique<CDBDocumentPage>();
    m_pConflictPages[0] = std::make_unique<CInfoConflictPercentPage>();
    m_pConflictPages[1] = std::make_unique<CInfoConflictResourceOverloadPage>();
    m_pConflictPages[2] = std::make_unique<CInfoConflictResourceLossPage>();
    m_pConflictPages[3] = std::make_unique<CInfoConflictBalancePage>();
    m_pConflictPages[4] = std::make_unique<CInfoConflictConsictecyPage>();
    m_pInfoGeneralPage = std::make_unique<CInfoGeneralPage>();
    m_pInfoPortfolioPage = std::make_unique<CInfoPortfolioPage>();
    m_pInfoDBLinkPage = std::make_unique<CInfoDBLinkPage>();
    m_pInfoExternalLinksPage = std::make_unique<CInfoExternalLinksPage>();
    m_pIncompatiblPage = std::make_unique<CIncompatiblPage>();
    m_pPlanGeneralPage = std::make_unique<CPlanGeneralPage>();
    m_pPlanCostPage = std::make_unique<CPlanCostPage>();
    m_pPlanTaskResourcePages[0] = std::make_unique<CPlanTaskEmployeeRolePage>();
    m_pPlanTaskResourcePages[1] = std::make_unique<CPlanTaskTeamPage>();
    m_pPlanTaskResourcePages[2] = std::make_unique<CPlanTaskEmployeePage>();
    m_pPlanTaskResourcePages[3] = std::make_unique<CPlanTaskMaterialPage>();
    m_pPlanTaskResourcePages[4] = std::make_unique<CPlanTaskMachineRolePage>();
    m_pPlanTaskResourcePages[5] = std::make_unique<CPlanTaskMachinePage>();
    m_pPlanPackResourcePages[0] = std::make_unique<CPlanPackMachineRolePage>();
    m_pPlanPackResourcePages[1] = std::make_unique<CPlanPackMachinePage>();
    m_pUseTasksPages[0] = std::make_unique<CUseTasksEmployeeRolePage>();
    m_pUseTasksPages[1] = std::make_unique<CUseTasksTeamPage>();
    m_pUseTasksPages[2] = std::make_unique<CUseTasksEmployeePage>();
    m_pUseTasksPages[3] = std::make_unique<CUseTasksMaterialPage>();
    m_pUseTasksPages[4] = std::make_unique<CUseTasksMachineRolePage>();
    m_pUseTasksPages[5] = std::make_unique<CUseTasksMachinePage>();
    m_pUseTasksPages[6] = std::make_unique<CUseTasksPage>();
    m_pUseResourcePages[useEmployeeRole] = std::make_unique<CUseEmployeeRolePage>();
    m_pUseResourcePages[useTeam] = std::make_unique<CUseTeamPage>();
    m_pUseResourcePages[useEmployee] = std::make_unique<CUseEmployeePage>();
    m_pUseResourcePages[useEmployeeTeam] = std::make_unique<CUseEmployeeTeamPage>();
    m_pUseResourcePages[useMaterial] = std::make_unique<CUseMaterialPage>();
    m_pUseResourcePages[useMachineRole] = std::make_unique<CUseMachineRolePage>();
    m_pUseResourcePages[useMachine] = std::make_unique<CUseMachinePage>();
    m_pUseResourcePages[useMachineTeam] = std::make_unique<CUseMachineTeamPage>();
    m_pUseEmployeeCalendarPage = std::make_unique<CUseEmployeeCalendarPage>();
    m_pUseEmployeeCalendarPage->SetSuperDialog(this);
    m_pUseTimeSheetPage = std::make_unique<CUseTimeSheetPage>();
    m_pUseTimeSheetPage->SetSuperDialog(this);
    m_pTaskTimeSheetPage->SetSuperDialog(this);
    m_pInfoDBLinkPage->SetSuperDialog(this);
    for (CBasePage* pPage : std::initializer_list<CBasePage*>{
             m_pTaskGeneralPage.get(), m_pTaskLinksPage.get(), m_pPackGeneralPage.get(), m_pSerialPage.get(),
             m_pUserFieldPage.get(), m_pPackSignaturePage.get(), m_pFormatPage.get(), m_pColorPage.get(),
             m_pNotesPage.get(), m_pDBDocumentPage.get(), m_pInfoGeneralPage.get(), m_pInfoPortfolioPage.get(),
             m_pInfoExternalLinksPage.get(), m_pIncompatiblPage.get(), m_pPackTeamPage.get(),
             m_pPackMachineRolePage.get(), m_pPackMachinePage.get(), m_pPlanGeneralPage.get(), m_pPlanCostPage.get()})
        pPage->SetSuperDialog(this);
    for (const auto& pPlanTask : m_pPlanTaskResourcePages)
        pPlanTask->SetSuperDialog(this);
    for (const auto& pPlanPack : m_pPlanPackResourcePages)
        pPlanPack->SetSuperDialog(this);
    for (const auto& pConflict : m_pConflictPages)
        pConflict->SetSuperDialog(this);
    for (const auto& pUseTasks : m_pUseTasksPages)
        pUseTasks->SetSuperDialog(this);
    for (const auto& pUseResource : m_pUseResourcePages)
        pUseResource->SetSuperDialog(this);
    for (int nKind = 0; nKind < int(m_pTaskResourcePages.size()); ++nKind) {
        m_pTaskResourcePages[size_t(nKind)]->SetSuperDialog(this);
        m_pTaskResourcePages[size_t(nKind)]->SetTypeResource(nKind);
    }
    g_pSuperDialog = this;
}

CSuperDialog::~CSuperDialog()
{
    if (GetPropertiesPanel() == this)
        SetPropertiesPanel(nullptr);
    if (g_pSuperDialog == this)
        g_pSuperDialog = nullptr;
    // The pages go before the sheet hands them back; then the copies.
    while (m_pSheet && m_pSheet->GetPageCount() > 0)
        m_pSheet->RemovePage(m_pSheet->GetPageCount() - 1);
    DropCopies();
    // The link copy must never unhook itself from the real tasks' lists.
    m_serial.m_pStart = nullptr;
    m_serial.m_pFinish = nullptr;
}

// --- set-up ---

bool CSuperDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    // The panel never ends itself, not even in the unattended mode.
    KillTimer(kTestModeTimerId);
    m_bWindow = true;
    m_typeSuperDialog = 5;
    RecordLastDialog(5);
    m_imageKind = QPixmap(QStringLiteral(":/kalmoro/images/%1.png").arg(nKindImageList));
    m_imageTab = QPixmap(QStringLiteral(":/kalmoro/images/%1.png").arg(nTabImageList));

    m_pSheet = new CVelmoraxPropertySheet(this, true);
    m_pSheet->SetNoButtons();
    m_pSheet->Create();
    QRect rectPlace = Control(IDC_SHEET_PLACE) ? Control(IDC_SHEET_PLACE)->geometry() : QRect(7, 48, 1010, 180);
    rectPlace.adjust(-7, -7, 0, 0);
    m_pSheet->setGeometry(rectPlace);
    AddInitialInfoPages();
    m_pSheet->show();
    if (QWidget* pPlace = Control(IDC_SHEET_PLACE))
        pPlace->hide();

    // The alternative header controls share the row of the name field.
    if (QWidget* pNameLabel = Control(IDC_NAME_LABEL)) {
        for (int nId : {int(IDC_PORTFOLIO_LABEL), int(IDC_PORTFOLIO), int(IDC_PORTFOLIO_ADD), int(IDC_PORTFOLIO_RELOAD),
                        int(IDC_PORTFOLIO_REMOVE), int(IDC_PLAN_LABEL), int(IDC_PLAN)}) {
            if (QWidget* pItem = Control(nId))
                pItem->move(pItem->x(), pNameLabel->y());
        }
    }
    if (auto* pPortfolio = qobject_cast<QLineEdit*>(Control(IDC_PORTFOLIO)))
        pPortfolio->setReadOnly(true);
    // Keys and the wheel of every control of the panel pass the panel first.
    qApp->installEventFilter(this);
    AnchorHeader();
    // Docked in the panel bar: the bar decides the size.
    setMinimumSize(0, 0);

    if (QLineEdit* pEdit = Edit(IDC_DURATION))
        connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangeDuration(); });
    if (QLineEdit* pEdit = Edit(IDC_EFFORT))
        connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangeLabourIntensity(); });
    for (int nId : {int(IDC_NORM), int(IDC_VOLUME)}) {
        if (QLineEdit* pEdit = Edit(nId))
            connect(pEdit, &QLineEdit::textChanged, this, [this] { OnChangePhysical(); });
    }
    if (auto* pCombo = qobject_cast<QComboBox*>(Control(IDC_TYPE_FIXED)))
        connect(pCombo, &QComboBox::currentIndexChanged, this, [this] { OnSelectTypeFixed(); });
    ShowCtrl(5);
    return true;
}

void CSuperDialog::AnchorHeader()
{
    CResize::Init();
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int nId = ::GetDlgCtrlID(pChild);
        if (pChild == m_pSheet)
            AddItem(pChild, pChild->geometry(), 0, 0, 1, 1);
        else if (nId == IDC_SHEET_PLACE)
            SetAnchor(nId, 0, 0, 1, 1);
        else if (nId == IDC_NAME || nId == IDC_PORTFOLIO)
            SetAnchor(nId, 0, 0, 1, 0);
        else if (nId == IDC_KIND_ICON || nId == IDC_NUMBER || nId == IDC_NAME_LABEL || nId == IDC_PORTFOLIO_LABEL)
            continue; // the labels of the stretching fields stay left of them
        else if (nId != 0)
            SetAnchor(nId, 1, 0, 1, 0);
    }
}

CPack* CSuperDialog::GetRootPack() const
{
    if (m_pMainPack)
        return m_pMainPack;
    return m_pDoc && m_pDoc->m_pBase ? m_pDoc->m_pBase->m_pMainPack : nullptr;
}

CPack* CSuperDialog::GetLiveMainPack() const
{
    if (m_pDoc && m_pDoc->m_pBase && m_pDoc->m_pBase->m_pMainPack)
        return m_pDoc->m_pBase->m_pMainPack;
    return m_pMainPack;
}

QWidget* CSuperDialog::Control(int nId) const
{
    return ::GetDlgItem(this, nId);
}

CVelmoraxDigitEdit* CSuperDialog::Edit(int nId) const
{
    return dynamic_cast<CVelmoraxDigitEdit*>(Control(nId));
}

bool CSuperDialog::IsBarVisible() const
{
    const QWidget* pBar = parentWidget();
    while (pBar && !pBar->inherits("QDockWidget"))
        pBar = pBar->parentWidget();
    return pBar ? pBar->isVisible() : isVisible();
}

void CSuperDialog::SetRootFocus()
{
    QWidget* pName = Control(IDC_NAME);
    if (pName && pName->isVisible())
        pName->setFocus();
    else if (CBasePage* pPage = GetActivePage())
        pPage->setFocus();
    m_bFocusFromSelection = true;
}

// --- context and working copies ---

void CSuperDialog::SetContext(const SPropertiesContext& context)
{
    m_context = context;
    m_pDoc = context.pDocument;
    m_pMainPack = context.pMainPack;
    m_pStatusDateLine = context.pLineControl;
    m_pPack = context.pPack;
    m_pTask = context.pTask;
    m_pSerial = context.pSerial;
    m_pIncompatibl = context.pIncompatibl;
    m_pPlanShape = context.pPlanShape;
    m_pCurrentShape = context.pCurrentShape;
    m_typeResource = context.nResourceKind;
    m_nResourceId = context.nValue;
    m_timeFrom = context.timeStart;
    m_timeTo = context.timeFinish;
    m_bNotPortfolio = context.bNoPortfolio;
    m_bGrouping = context.bGroupingActive ? 1 : 0;
    // A new context names its elements while they are live.
    m_nElementId = context.pTask ? context.pTask->m_nId : context.pPack ? context.pPack->m_nId : 0;
}

void CSuperDialog::SetPlanPair(CShape* pPlanShape, CShape* pCurrentShape)
{
    m_pPlanShape = pPlanShape;
    m_pCurrentShape = pCurrentShape;
    m_context.pPlanShape = pPlanShape;
    m_context.pCurrentShape = pCurrentShape;
    if (m_typeSuperDialog != 6 && m_typeSuperDialog != 7)
        return;
    // The baseline kinds take their pack and task from the pair, each where its kind belongs.
    CPack* pPack = nullptr;
    CTask* pTask = nullptr;
    for (CShape* pShape : {pPlanShape, pCurrentShape}) {
        if (pShape && pShape->IsPack() && !pPack)
            pPack = static_cast<CPack*>(pShape);
        else if (pShape && !pShape->IsPack() && !pTask)
            pTask = static_cast<CTask*>(pShape);
    }
    m_pPack = pPack;
    m_pTask = pTask;
    m_context.pPack = pPack;
    m_context.pTask = pTask;
    m_nElementId = pTask ? pTask->m_nId : pPack ? pPack->m_nId : 0;
}

void CSuperDialog::TakeTask(CTask* pTask)
{
    m_pTask = pTask;
    m_context.pTask = pTask;
    if (!pTask)
        return;
    m_nElementId = pTask->m_nId;
    if (!m_pTaskCopy) {
        // The copy enters no tree: the charts keep their row index.
        CRowLayoutEdits::CWorkingCopies copies;
        m_pTaskCopy = new CTask;
    }
    m_pTaskCopy->Copy(*pTask);
    // A copy taken anew starts from the task's own start again (staffing changes place the
    // copy from there).
    if (m_typeSuperDialog == 0)
        m_timeFrom = pTask->m_timeStart;
}

void CSuperDialog::TakePack(CPack* pPack)
{
    m_pPack = pPack;
    m_context.pPack = pPack;
    if (!pPack)
        return;
    m_nElementId = pPack->m_nId;
    if (!m_pPackCopy) {
        CRowLayoutEdits::CWorkingCopies copies;
        m_pPackCopy = new CPack;
    }
    m_pPackCopy->Copy(pPack);
}

void CSuperDialog::DropCopies()
{
    CRowLayoutEdits::CWorkingCopies copies;
    if (m_pTaskCopy) {
        Cut(m_pTaskCopy);
        delete m_pTaskCopy;
        m_pTaskCopy = nullptr;
    }
    if (m_pPackCopy) {
        m_pPackCopy->m_pParent = nullptr;
        delete m_pPackCopy;
        m_pPackCopy = nullptr;
    }
    m_serial.m_pStart = nullptr;
    m_serial.m_pFinish = nullptr;
    m_bSerialTaken = false;
    m_incompatiblTasks.clear();
}

void CSuperDialog::TakeCopies(int nType)
{
    DropCopies();
    // An undo or a tool call may have replaced the project since the context was given: an
    // element is taken only while the project still holds it under the id it had.
    const CPack* pRoot = m_pMainPack;
    if (m_pDoc && m_pDoc->m_pBase)
        pRoot = m_pDoc->m_pBase->m_pMainPack;
    if (nType == 0 && m_pTask) {
        if (!pRoot || m_nElementId == 0 || pRoot->GetTaskById(m_nElementId) == m_pTask) {
            TakeTask(m_pTask);
            m_timeFrom = m_pTask->m_timeStart;
        }
    } else if (nType >= 1 && nType <= 4 && m_pPack) {
        if (!pRoot || m_nElementId == 0 || m_pPack == pRoot || pRoot->GetPackById(m_nElementId) == m_pPack)
            TakePack(m_pPack);
    } else if (nType == 8 && m_pSerial) {
        m_serial.Copy(*m_pSerial);
        m_bSerialTaken = true;
    } else if (nType == 9 && m_pIncompatibl) {
        for (CTask* pTask : m_pIncompatibl->m_tasks)
            m_incompatiblTasks.append(pTask);
    }
}

// --- kinds and pages ---

void CSuperDialog::SetType(int nType, int nTypeSource, int nPage)
{
    if (m_bInSetType)
        return;
    m_bInSetType = true;
    CTraceScope trace(u"CSuperDialog::SetType");
    m_nTypeSource = nTypeSource;
    m_nTimeMode = 0;
    TakeCopies(nType);
    // The rows of the tasks pages name use items: they go with them.
    for (const auto& pUseTasks : m_pUseTasksPages)
        pUseTasks->ClearRows();
    m_useItems.RemoveAll();
    if (!m_bWindow) {
        m_typeSuperDialog = nType;
        RecordLastDialog(nType);
        m_bInSetType = false;
        return;
    }
    const bool bPortfolioInfo = nType == 5 && m_typeSuperDialog == 5 && m_pMainPack && m_pMainPack->m_bPortfolio &&
                                m_pSheet->GetPageCount() != 2;
    if (nType != m_typeSuperDialog || bPortfolioInfo) {
        RebuildPages(nType, nPage);
    } else if (nPage != -1 && m_pSheet->GetPageCount() > 0) {
        // The pages show the old copy: none of them saves into the new one on the way.
        for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
            if (CBasePage* pPage = GetPage(i))
                pPage->SetLoadPending(true);
        }
        g_bSwitchingPages = true;
        m_pSheet->SetActivePage(std::min(nPage, m_pSheet->GetPageCount() - 1));
        g_bSwitchingPages = false;
    }
    ShowCtrl(nType);
    if (isHidden())
        show();
    Load();
    m_bInSetType = false;
}

void CSuperDialog::RebuildPages(int nType, int nPage)
{
    const int nOld = m_typeSuperDialog;
    if (nOld >= 0 && nOld < nKinds && m_pSheet->GetActiveIndex() >= 0)
        m_nActivePage[size_t(nOld)] = m_pSheet->GetActiveIndex();
    m_pSheet->hide();
    g_bSwitchingPages = true;
    while (m_pSheet->GetPageCount() > 0 && m_pSheet->GetActiveIndex() != m_pSheet->GetPageCount() - 1)
        m_pSheet->RemovePage(m_pSheet->GetPageCount() - 1);
    while (m_pSheet->GetPageCount() > 0)
        m_pSheet->RemovePage(0);
    g_bSwitchingPages = false;
    m_typeSuperDialog = nType;
    RecordLastDialog(nType);
    const bool bKnownKind = nType >= 0 && nType < nKinds;
    if (nPage != -1 && bKnownKind)
        m_nActivePage[size_t(nType)] = nPage;
    AddPagesOf(nType);
    for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
        if (auto* pPage = dynamic_cast<CBasePage*>(m_pSheet->GetPage(i)))
            pPage->SetCreated(false);
    }
    if (m_pSheet->GetPageCount() > 0) {
        const int nRemembered = bKnownKind ? m_nActivePage[size_t(nType)] : 0;
        // Nothing loads while the new set comes up: Load below does it for the active page.
        g_bSwitchingPages = true;
        m_pSheet->SetActivePage(std::clamp(nRemembered, 0, m_pSheet->GetPageCount() - 1));
        g_bSwitchingPages = false;
    }
    m_pSheet->show();
}

void CSuperDialog::AddPagesOf(int nType)
{
    const bool* pTask = g_settings.bShowDialogTask;
    const bool* pPack = g_settings.bShowDialogPack;
    switch (nType) {
    case 0:
        m_pSheet->AddPage(m_pTaskGeneralPage.get());
        // Switches T1-T3 and T5-T7: the assignment pages of kinds 0-2 and 3-5.
        for (int nKind = 0; nKind < 6; ++nKind) {
            if (pTask[nKind < 3 ? nKind + 1 : nKind + 2])
                m_pSheet->AddPage(m_pTaskResourcePages[size_t(nKind)].get());
            // Switch T4: the timesheet, for projects stored on the server.
            if (nKind == 2 && pTask[4] && m_nTypeSource == 6)
                m_pSheet->AddPage(m_pTaskTimeSheetPage.get());
        }
        if (pTask[8])
            m_pSheet->AddPage(m_pTaskLinksPage.get());
        if (pTask[9])
            m_pSheet->AddPage(m_pFormatPage.get());
        if (pTask[10])
            m_pSheet->AddPage(m_pUserFieldPage.get());
        if (pTask[11])
            m_pSheet->AddPage(m_pNotesPage.get());
        AddDocumentsPage();
        break;
    case 1:
    case 2: {
        m_pSheet->AddPage(m_pPackGeneralPage.get());
        if (pPack[1])
            m_pSheet->AddPage(m_pPackTeamPage.get());
        if (pPack[2])
            m_pSheet->AddPage(m_pPackMachineRolePage.get());
        if (pPack[3])
            m_pSheet->AddPage(m_pPackMachinePage.get());
        const CPack* pMain = GetRootPack();
        if (nType == 1 && pPack[4] && pMain && !pMain->m_bPortfolio)
            m_pSheet->AddPage(m_pPackSignaturePage.get());
        if (pPack[5])
            m_pSheet->AddPage(m_pFormatPage.get());
        if (nType == 1 && pPack[5])
            m_pSheet->AddPage(m_pColorPage.get());
        if (pPack[7])
            m_pSheet->AddPage(m_pUserFieldPage.get());
        if (pPack[8])
            m_pSheet->AddPage(m_pNotesPage.get());
        AddDocumentsPage();
        break;
    }
    case 3:
        m_pSheet->AddPage(m_pPackGeneralPage.get());
        if (pPack[4])
            m_pSheet->AddPage(m_pPackSignaturePage.get());
        break;
    case 4:
        m_pSheet->AddPage(m_pPackGeneralPage.get());
        break;
    case 5:
        if (const CPack* pMain = m_pMainPack ? GetLiveMainPack() : nullptr)
            AddInfoPages(pMain);
        break;
    case 6:
        m_pSheet->AddPage(m_pPlanGeneralPage.get());
        m_pSheet->AddPage(m_pPlanCostPage.get());
        // Switches T1-T3 and T5-T7, as for the task's own pages.
        for (int nKind = 0; nKind < 6; ++nKind) {
            if (pTask[nKind < 3 ? nKind + 1 : nKind + 2])
                m_pSheet->AddPage(m_pPlanTaskResourcePages[size_t(nKind)].get());
        }
        break;
    case 7:
        m_pSheet->AddPage(m_pPlanGeneralPage.get());
        m_pSheet->AddPage(m_pPlanCostPage.get());
        if (pPack[2])
            m_pSheet->AddPage(m_pPlanPackResourcePages[0].get());
        if (pPack[3])
            m_pSheet->AddPage(m_pPlanPackResourcePages[1].get());
        break;
    case 8:
        m_pSheet->AddPage(m_pSerialPage.get());
        break;
    case 9:
        m_pSheet->AddPage(m_pIncompatiblPage.get());
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 23: {
        if (CUseTasksPage* pUseTasks = GetUseTasksPage(m_typeResource))
            m_pSheet->AddPage(pUseTasks);
        if (nType == 23 && m_nTypeSource == 6)
            m_pSheet->AddPage(m_pUseTimeSheetPage.get());
        static const std::vector<int> arrPages[] = {
            {useEmployeeRole}, {useTeam, useEmployeeTeam}, {useEmployee, useEmployeeTeam},
            {useMaterial},     {useMachineRole},           {useMachine, useMachineTeam}};
        const int nKind = nType == 23 ? 2 : nType - 10;
        for (const int nPage : arrPages[nKind]) {
            m_pSheet->AddPage(m_pUseResourcePages[size_t(nPage)].get());
            if (nPage == useEmployee)
                m_pSheet->AddPage(m_pUseEmployeeCalendarPage.get());
        }
        break;
    }
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: {
        static constexpr int arrPages[] = {useEmployeeRole, useTeam, useEmployee, useMachineRole, useMachine};
        m_pSheet->AddPage(m_pUseResourcePages[size_t(arrPages[nType - 24])].get());
        break;
    }
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        m_pSheet->AddPage(m_pUseTasksPages[size_t(nType - 16)].get());
        break;
    case 22:
        m_pSheet->AddPage(m_pUseTasksPages[6].get());
        break;
    default:
        break;
    }
}

void CSuperDialog::AddDocumentsPage()
{
    // Switch T12, for a project stored on the server whose documents the user may read.
    if (g_settings.bShowDialogTask[12] && m_nTypeSource == 6 && m_pDoc &&
        m_pDoc->HasPermission(QStringLiteral("ROLE_DMS_DOCUMENT_READ")))
        m_pSheet->AddPage(m_pDBDocumentPage.get());
}

void CSuperDialog::AddInfoPages(const CPack* pMain)
{
    const bool* pConflict = g_settings.bShowDialogConflict;
    for (int nKind = 1; nKind <= 5; ++nKind) {
        if (pConflict[nKind])
            m_pSheet->AddPage(m_pConflictPages[size_t(nKind - 1)].get());
    }
    if (!pMain || !pMain->m_bPortfolio)
        m_pSheet->AddPage(m_pInfoGeneralPage.get());
    m_pSheet->AddPage(m_pInfoPortfolioPage.get());
    if (m_nTypeSource == 6)
        m_pSheet->AddPage(m_pInfoDBLinkPage.get());
    if (!pMain || (m_nTypeSource != 6 && m_nTypeSource != 7))
        m_pSheet->AddPage(m_pInfoExternalLinksPage.get());
}

void CSuperDialog::AddInitialInfoPages()
{
    // The information kind shows from the first paint on; the first SetType(5) finds the kind
    // unchanged and keeps these pages.
    AddInfoPages(nullptr);
    if (m_pSheet->GetPageCount() > 0) {
        g_bSwitchingPages = true;
        m_pSheet->SetActivePage(0);
        g_bSwitchingPages = false;
    }
}

CUseTasksPage* CSuperDialog::GetUseTasksPage(int nKind) const
{
    return nKind >= 0 && nKind <= 6 ? m_pUseTasksPages[size_t(nKind)].get() : nullptr;
}

CUseResourcePage* CSuperDialog::GetUseResourcePage(int nPage) const
{
    return nPage >= 0 && nPage < useResourcePages ? m_pUseResourcePages[size_t(nPage)].get() : nullptr;
}

QList<SPropertiesUseItem> CSuperDialog::GetUseItems() const
{
    QList<SPropertiesUseItem> items;
    for (const CUseTaskItem* pItem : m_useItems.m_items) {
        if (pItem->m_pCopy)
            items.append(SPropertiesUseItem{&pItem->m_pCopy->GetResource(), &pItem->m_pTask->GetResource()});
    }
    return items;
}

int CSuperDialog::GetPageCount() const
{
    return m_pSheet ? m_pSheet->GetPageCount() : 0;
}

CBasePage* CSuperDialog::GetPage(int nIndex) const
{
    return m_pSheet ? dynamic_cast<CBasePage*>(m_pSheet->GetPage(nIndex)) : nullptr;
}

CBasePage* CSuperDialog::GetActivePage() const
{
    return m_pSheet ? dynamic_cast<CBasePage*>(m_pSheet->GetActivePage()) : nullptr;
}

int CSuperDialog::GetActiveIndex() const
{
    return m_pSheet ? m_pSheet->GetActiveIndex() : -1;
}

bool CSuperDialog::SetActivePage(int nIndex)
{
    return m_pSheet && m_pSheet->SetActivePage(nIndex);
}

void CSuperDialog::ShowAllPage()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        SetActivePage(i);
        QCoreApplication::processEvents();
    }
}

void CSuperDialog::GetPageTable(QStringList& keys, QList<CBasePage*>& pages) const
{
    keys.clear();
    pages.clear();
    // The table's other pages are not part of this panel: their entries name no page.
    const std::pair<const char*, CBasePage*> arrTable[] = {
        {"allgemein", m_pTaskGeneralPage.get()},
        {"rollen", m_pTaskResourcePages[0].get()},
        {"teams", m_pTaskResourcePages[1].get()},
        {"personal", m_pTaskResourcePages[2].get()},
        {"zeiterfassung", m_pTaskTimeSheetPage.get()},
        {"material", m_pTaskResourcePages[3].get()},
        {"maschinenarten", m_pTaskResourcePages[4].get()},
        {"maschinenpark", m_pTaskResourcePages[5].get()},
        {"verknuepfungen", m_pTaskLinksPage.get()},
        {"allgemein", m_pPackGeneralPage.get()},
        {"bevorzugte_teams", m_pPackTeamPage.get()},
        {"gemeinsame_maschinenarten", m_pPackMachineRolePage.get()},
        {"gemeinsamer_maschinenpark", m_pPackMachinePage.get()},
        {"kopf_und_fusszeile", m_pPackSignaturePage.get()},
        {"farbe", m_pColorPage.get()},
        {"format", m_pFormatPage.get()},
        {"benutzerfelder", m_pUserFieldPage.get()},
        {"notizen", m_pNotesPage.get()},
        {"dokumente", m_pDBDocumentPage.get()},
        {"verspaetete_vorgaenge", m_pConflictPages[0].get()},
        {"ueberlastete_ressourcen", m_pConflictPages[1].get()},
        {"ausgefallene_ressourcen", m_pConflictPages[2].get()},
        {"nicht_zugeordnete_ressourcen", m_pConflictPages[3].get()},
        {"teilweise_zugeordnete_ressourcen", m_pConflictPages[4].get()},
        {"projektueberblick", m_pInfoGeneralPage.get()},
        {"portfolioueberblick", m_pInfoPortfolioPage.get()},
        {"projektuebergreifende_verknuepfungen", m_pInfoDBLinkPage.get()},
        {"externe_dokumente", m_pInfoExternalLinksPage.get()},
    };
    for (const auto& [pszKey, pPage] : arrTable) {
        keys.append(QString::fromLatin1(pszKey));
        pages.append(pPage);
    }
}

QStringList CSuperDialog::GetVisiblePageKeys() const
{
    QStringList keys;
    QList<CBasePage*> pages;
    GetPageTable(keys, pages);
    QStringList visible;
    for (int i = 0; i < GetPageCount(); ++i) {
        const qsizetype nEntry = pages.indexOf(GetPage(i));
        if (GetPage(i) && nEntry >= 0)
            visible.append(keys[nEntry]);
    }
    return visible;
}

QString CSuperDialog::GetActivePageKey() const
{
    QStringList keys;
    QList<CBasePage*> pages;
    GetPageTable(keys, pages);
    CBasePage* pActive = GetActivePage();
    const qsizetype nEntry = pActive ? pages.indexOf(pActive) : -1;
    return nEntry >= 0 ? keys[nEntry] : QString();
}

// --- loading and saving ---

void CSuperDialog::Load()
{
    if (!m_bWindow)
        return;
    CTraceScope trace(u"CSuperDialog::Load");
    auto setText = [this](int nId, const QString& strText) {
        if (auto* pEdit = qobject_cast<QLineEdit*>(Control(nId))) {
            const QSignalBlocker block(pEdit);
            pEdit->setText(strText);
        } else if (auto* pLabel = qobject_cast<QLabel*>(Control(nId))) {
            pLabel->setText(strText);
        }
    };
    const int nType = m_typeSuperDialog;
    if (nType == 0 && m_pTaskCopy) {
        setText(IDC_NUMBER, m_pTaskCopy->GetNumberText());
        setText(IDC_NAME, m_pTaskCopy->m_strName);
        setText(IDC_CODE, m_pTaskCopy->m_strCode);
        const CResource& resource = m_pTaskCopy->GetResource();
        setText(IDC_PHYSICAL_UNIT, resource.GetPhysicalMetric());
        for (const auto& [nId, dValue] :
             {std::pair{int(IDC_VOLUME), RoundDouble(resource.GetPhysicalVolume(), 7)},
              std::pair{int(IDC_NORM), RoundDouble(resource.GetPhysicalNorm() / 3600.0, 7)}}) {
            if (QLineEdit* pEdit = Edit(nId)) {
                const QSignalBlocker block(pEdit);
                pEdit->setText(DoubleToText(dValue));
            }
        }
        SetDuration();
        SetLabourIntensity();
        if (auto* pCombo = qobject_cast<QComboBox*>(Control(IDC_TYPE_FIXED)))
            CBasePage::LoadTypeFixed(pCombo, resource.GetTypeFixed());
    } else if (nType >= 1 && nType <= 4 && m_pPackCopy) {
        setText(IDC_NUMBER, m_pPackCopy->GetNumberText());
        setText(IDC_NAME, m_pPackCopy->m_strName);
        setText(IDC_CODE, m_pPackCopy->m_strCode);
    } else if (nType == 5) {
        setText(IDC_PORTFOLIO, GetPortfolioText());
        const bool bSet = !GetPortfolioText().isEmpty();
        for (int nId : {int(IDC_PORTFOLIO_RELOAD), int(IDC_PORTFOLIO_REMOVE)}) {
            if (QWidget* pButton = Control(nId))
                pButton->setEnabled(bSet);
        }
    } else if ((nType == 6 || nType == 7) && (m_pCurrentShape || m_pPlanShape)) {
        setText(IDC_PLAN, GetPlanName());
        const CShape* pShown = m_pCurrentShape ? m_pCurrentShape : m_pPlanShape;
        setText(IDC_NUMBER, pShown->GetNumberText());
        setText(IDC_NAME, pShown->m_strName);
        setText(IDC_CODE, pShown->m_strCode);
    } else if (nType >= 10 && nType <= 28 && m_typeResource == 6 && m_pPack) {
        setText(IDC_NUMBER, m_pPack->GetNumberText());
        setText(IDC_NAME, m_pPack->m_strName);
        setText(IDC_CODE, m_pPack->m_strCode);
    } else if (nType >= 10 && nType <= 28 && m_typeResource >= 0 && m_typeResource < 6 && m_nResourceId != 0 &&
               m_pMainPack) {
        if (CResourceReference* pPool = GetLiveMainPack()->GetReference()) {
            setText(IDC_NUMBER, FormatResourceId(m_nResourceId, pPool->m_nStep[m_typeResource]));
            setText(IDC_NAME, pPool->GetResourceName(m_typeResource, m_nResourceId, 0, 0));
            setText(IDC_CODE, pPool->GetResourceCode(m_typeResource, m_nResourceId));
        }
    }
    if (auto* pIcon = qobject_cast<QLabel*>(Control(IDC_KIND_ICON))) {
        pIcon->setPixmap(KindIcon(nType));
        pIcon->update();
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CBasePage* pPage = GetPage(i))
            pPage->SetLoadPending(true);
    }
    SetTabImage();
    CBasePage* pActive = GetActivePage();
    if (pActive && pActive->IsLoadPending()) {
        if (!pActive->IsPageCreated())
            pActive->OnSetActive();
        else
            pActive->Load();
    }
}

QPixmap CSuperDialog::KindIcon(int nKind) const
{
    if (m_imageKind.isNull() || nKind < 0 || (nKind + 1) * nKindIconSize > m_imageKind.width())
        return QPixmap();
    const QPixmap pixmapOwn = m_imageKind.copy(nKind * nKindIconSize, 0, nKindIconSize, nKindIconSize);
    const QIcon icon = CIconTable::Icon(nKindImageList, nKind, pixmapOwn.toImage());
    if (icon.isNull())
        return pixmapOwn;
    return icon.pixmap(QSize(nKindIconSize, nKindIconSize), devicePixelRatioF());
}

QIcon CSuperDialog::TabIcon(int nImage) const
{
    if (nImage == nImageNone || m_imageTab.isNull() || nImage < 0 || (nImage + 1) * nTabImageSize > m_imageTab.width())
        return QIcon();
    const QPixmap pixmapOwn = m_imageTab.copy(nImage * nTabImageSize, 0, nTabImageSize, nTabImageSize);
    const QIcon icon = CIconTable::Icon(nTabImageList, nImage, pixmapOwn.toImage());
    return icon.isNull() ? QIcon(pixmapOwn) : icon;
}

bool CSuperDialog::Save()
{
    CTraceScope trace(u"CSuperDialog::Save");
    const int nType = m_typeSuperDialog;
    auto text = [this](int nId) {
        auto* pEdit = qobject_cast<QLineEdit*>(Control(nId));
        return pEdit ? pEdit->text() : QString();
    };
    QList<CBasePage*> order;
    if (nType == 0 && m_pTaskCopy) {
        CTask& task = *m_pTaskCopy;
        task.m_strName = text(IDC_NAME);
        task.m_strCode = text(IDC_CODE);
        m_nTimeMode = 0;
        CResource& resource = task.GetResource();
        resource.SetPhysicalMetric(text(IDC_PHYSICAL_UNIT));
        // The header's quantities where they differ from the copy; no message while saving.
        if (CVelmoraxDigitEdit* pVolume = Edit(IDC_VOLUME);
            pVolume && RoundDouble(resource.GetPhysicalVolume(), 7) != pVolume->GetDouble()) {
            resource.SetPhysicalVolume(pVolume->GetDouble());
            if (resource.GetPhysicalNorm() > 0 && resource.GetPhysicalVolume() > 0) {
                resource.SetLabourIntensity(
                    qint64(RoundDouble(resource.GetPhysicalNorm() * resource.GetPhysicalVolume(), 0)));
                resource.DistributeLabourIntensity(task.GetStepTime());
            }
        }
        if (CVelmoraxDigitEdit* pNorm = Edit(IDC_NORM);
            pNorm && RoundDouble(resource.GetPhysicalNorm() / 3600.0, 7) != pNorm->GetDouble())
            task.SetPhysicalNorm(pNorm->GetDouble() * 3600.0);
        if (CVelmoraxDigitEdit* pDuration = Edit(IDC_DURATION);
            pDuration && !pDuration->IsEmpty() && task.GetDurationInUnits() != pDuration->GetDouble())
            task.SetDurationInUnits(pDuration->GetDouble());
        if (CVelmoraxDigitEdit* pEffort = Edit(IDC_EFFORT);
            pEffort && !pEffort->IsEmpty() && task.GetLabourIntensityInUnits() != pEffort->GetDouble())
            task.SetLabourIntensityInUnits(pEffort->GetDouble());
        order = {m_pTaskGeneralPage.get()};
        for (const auto& pPage : m_pTaskResourcePages) {
            order.append(pPage.get());
            if (pPage == m_pTaskResourcePages[2])
                order.append(m_pTaskTimeSheetPage.get());
        }
        order << m_pTaskLinksPage.get() << m_pFormatPage.get() << m_pUserFieldPage.get() << m_pNotesPage.get()
              << m_pDBDocumentPage.get();
    } else if (nType >= 1 && nType <= 3 && m_pPackCopy) {
        m_pPackCopy->m_strName = text(IDC_NAME);
        m_pPackCopy->m_strCode = text(IDC_CODE);
        order = {m_pPackGeneralPage.get(), m_pPackMachineRolePage.get(), m_pPackMachinePage.get(),
                 m_pPackTeamPage.get(),    m_pPackSignaturePage.get(),   m_pFormatPage.get(),
                 m_pColorPage.get(),       m_pUserFieldPage.get(),       m_pNotesPage.get(),
                 m_pDBDocumentPage.get()};
    } else if (nType == 8) {
        order = {m_pSerialPage.get()};
    } else if (nType == 9) {
        order = {m_pIncompatiblPage.get()};
    } else if ((nType >= 10 && nType <= 21) || nType == 23) {
        order = {GetUseTasksPage(m_typeResource)};
        if (nType == 23)
            order.append(m_pUseTimeSheetPage.get());
    }
    for (CBasePage* pPage : order) {
        if (m_pSheet->GetPageIndex(pPage) < 0 || !pPage->IsPageCreated() || pPage->IsLoadPending())
            continue;
        if (!pPage->Save()) {
            PostToMainView(nMsgSuperDialogShow);
            return false;
        }
    }
    return true;
}

void CSuperDialog::ClearResource()
{
    CEnabledListCache::ClearAll();
    QList<CBaseResourcePage*> pages;
    for (const auto& pPage : m_pTaskResourcePages)
        pages.append(pPage.get());
    pages << m_pPackTeamPage.get() << m_pPackMachineRolePage.get() << m_pPackMachinePage.get();
    for (CBaseResourcePage* pPage : pages) {
        if (CVelmoraxListCtrlExt* pEnable = pPage->IsPageCreated() ? pPage->GetEnableList() : nullptr) {
            pEnable->EndEdit(false);
            pEnable->DeleteAllItems();
            pEnable->SetItemCountEx(0);
        }
    }
}

CPackResourcePage* CSuperDialog::GetPackResourcePage(int nKind) const
{
    switch (nKind) {
    case 1:
        return m_pPackTeamPage.get();
    case 4:
        return m_pPackMachineRolePage.get();
    case 5:
        return m_pPackMachinePage.get();
    default:
        return nullptr;
    }
}

CPlanTaskResourcePage* CSuperDialog::GetPlanTaskResourcePage(int nKind) const
{
    return nKind >= 0 && nKind < 6 ? m_pPlanTaskResourcePages[size_t(nKind)].get() : nullptr;
}

CPlanPackResourcePage* CSuperDialog::GetPlanPackResourcePage(int nKind) const
{
    return nKind == 4 || nKind == 5 ? m_pPlanPackResourcePages[size_t(nKind - 4)].get() : nullptr;
}

CTaskResourcePage* CSuperDialog::GetTaskResourcePage(int nKind) const
{
    return nKind >= 0 && nKind < int(m_pTaskResourcePages.size()) ? m_pTaskResourcePages[size_t(nKind)].get() : nullptr;
}

// --- header ---

void CSuperDialog::ShowCtrl(int nKind)
{
    QList<int> shown;
    bool bEditable = false;
    const CConfig* pConfig = m_pTaskCopy ? m_pTaskCopy->GetConfig() : nullptr;
    const bool bPortfolio = m_pMainPack && m_pMainPack->m_bPortfolio;
    if (nKind >= 0 && nKind <= 28)
        shown.append(IDC_KIND_ICON);
    switch (nKind) {
    case 0:
        shown << g_groupNumber << g_groupName << g_groupCode << g_groupDuration << g_groupOkCancel;
        if (pConfig && pConfig->m_bEditPhysicalVolume)
            shown << g_groupPhysical;
        if (!pConfig || pConfig->m_bEditLabourIntensity)
            shown << g_groupEffort;
        bEditable = true;
        break;
    case 1:
        shown << g_groupName << g_groupCode << g_groupOkCancel;
        if (bPortfolio)
            shown << g_groupNumber;
        bEditable = true;
        break;
    case 2:
        shown << g_groupNumber << g_groupName << g_groupCode << g_groupOkCancel;
        bEditable = true;
        break;
    case 3:
        shown << g_groupName << g_groupOkCancel;
        break;
    case 4:
        shown << g_groupName;
        break;
    case 5:
        if (!bPortfolio)
            shown << g_groupPortfolio;
        break;
    case 6:
    case 7:
        shown << g_groupNumber << g_groupName << g_groupCode << g_groupPlan;
        break;
    case 8:
    case 9:
        shown << g_groupOkCancel << g_groupDelete;
        break;
    default:
        if (nKind >= 10 && nKind <= 23)
            shown << g_groupNumber << g_groupName << g_groupCode << g_groupOkCancel;
        else if (nKind >= 24 && nKind <= 28)
            shown << g_groupNumber << g_groupName << g_groupCode;
        break;
    }
    const QList<int> all = QList<int>{IDC_KIND_ICON} + g_groupNumber + g_groupName + g_groupCode + g_groupPlan +
                           g_groupPortfolio + g_groupPhysical + g_groupEffort + g_groupDuration + g_groupOkCancel +
                           g_groupDelete;
    for (int nId : all) {
        if (QWidget* pItem = Control(nId))
            pItem->setVisible(shown.contains(nId));
    }
    for (int nId : {int(IDC_NAME), int(IDC_CODE)}) {
        if (auto* pEdit = qobject_cast<QLineEdit*>(Control(nId)))
            pEdit->setReadOnly(!bEditable);
    }
    if (auto* pPortfolio = qobject_cast<QLineEdit*>(Control(IDC_PORTFOLIO)))
        pPortfolio->setReadOnly(true);

    // One row: the name after the number, the code just left of the first right-hand group.
    QWidget* pNumber = Control(IDC_NUMBER);
    QWidget* pNameLabel = Control(IDC_NAME_LABEL);
    QWidget* pName = Control(IDC_NAME);
    QWidget* pCodeLabel = Control(IDC_CODE_LABEL);
    QWidget* pCode = Control(IDC_CODE);
    if (pNumber && pNameLabel && pName && pCodeLabel && pCode) {
        const int nLabelLeft = shown.contains(IDC_NUMBER) ? pNumber->geometry().right() + 1 + 8 : pNumber->x();
        pNameLabel->move(nLabelLeft, pNameLabel->y());
        int nRightLimit = m_pSheet ? m_pSheet->geometry().right() + 1 + 2 : width();
        for (int nFirst :
             {int(IDC_PHYSICAL_LABEL), int(IDC_TYPE_FIXED_LABEL), int(IDC_DURATION_LABEL), int(IDC_PLAN_LABEL)}) {
            if (shown.contains(nFirst) && Control(nFirst)) {
                nRightLimit = Control(nFirst)->x();
                break;
            }
        }
        const int nCodeRight = nRightLimit - 8;
        pCode->move(nCodeRight - pCode->width(), pCode->y());
        pCodeLabel->move(pCode->x() - 4 - pCodeLabel->width(), pCodeLabel->y());
        const int nNameLeft = pNameLabel->geometry().right() + 1 + 8;
        const int nNameRight = (shown.contains(IDC_CODE) ? pCodeLabel->x() : nRightLimit) - 8;
        pName->setGeometry(nNameLeft, pName->y(), std::max(20, nNameRight - nNameLeft), pName->height());
    }
    RefreshItemRects();
}

namespace
{
// The tab image of an assignment page of the kind: 1 when the kind leads its group (staff:
// employee over team over role; machines: machine over machine role), 0 when the task has
// assignments of the kind, none otherwise.
int AssignmentTabImage(const CResource& resource, int nKind)
{
    auto has = [&resource](int n) { return !resource.GetResourceVirtuals(n).IsEmpty(); };
    if (!has(nKind))
        return 999;
    if (nKind == 3)
        return 1;
    static constexpr int arrStaff[] = {2, 1, 0};
    static constexpr int arrMachines[] = {5, 4};
    int nLead = -1;
    if (nKind <= 2) {
        for (const int n : arrStaff) {
            if (nLead < 0 && has(n))
                nLead = n;
        }
    } else {
        for (const int n : arrMachines) {
            if (nLead < 0 && has(n))
                nLead = n;
        }
    }
    return nLead == nKind ? 1 : 0;
}

// Whether an assignment of the record, of any kind, has timesheet bookings.
bool HasTimeSheetBookings(const CResource& resource)
{
    for (int nKind = 0; nKind < 6; ++nKind) {
        for (const CResourceVirtual* pAssignment : resource.GetResourceVirtuals(nKind)) {
            if (pAssignment->HasTimeSheets())
                return true;
        }
    }
    return false;
}
} // namespace

void CSuperDialog::SetTabImage()
{
    QElapsedTimer timer;
    timer.start();
    m_tabImages.clear();
    m_conflictTabsPending.fill(false);
    const bool bMain = m_pMainPack && GetLiveMainPack();
    const CShape* pWorking = m_typeSuperDialog == 0 ? static_cast<const CShape*>(m_pTaskCopy)
                             : (m_typeSuperDialog >= 1 && m_typeSuperDialog <= 3) ? m_pPackCopy
                                                                                  : nullptr;
    for (int i = 0; i < GetPageCount(); ++i) {
        int nImage = nImageNone;
        bool bPending = false;
        const CBasePage* pPage = GetPage(i);
        if (pPage == m_pUserFieldPage.get() && pWorking) {
            for (int n = 0; n < CShape::nUserFields; ++n) {
                if (!pWorking->m_strUserField[n].isEmpty()) {
                    nImage = 1;
                    break;
                }
            }
        } else if (pPage == m_pNotesPage.get() && pWorking && !pWorking->m_strNotes.isEmpty()) {
            nImage = 1;
        } else if (pPage == m_pDBDocumentPage.get() && pWorking && pWorking->GetDocuments().GetSize() > 0) {
            nImage = 1;
        } else if (pPage == m_pPackTeamPage.get() && m_pPackCopy) {
            if (!m_pPackCopy->GetResourceShareds(1).IsEmpty())
                nImage = 1;
        } else if (pPage == m_pPackMachineRolePage.get() && m_pPackCopy) {
            if (!m_pPackCopy->GetResourceShareds(4).IsEmpty())
                nImage = m_pPackCopy->GetResourceShareds(5).IsEmpty() ? 1 : 0;
        } else if (pPage == m_pPackMachinePage.get() && m_pPackCopy) {
            if (!m_pPackCopy->GetResourceShareds(5).IsEmpty())
                nImage = 1;
        } else if (const auto itTask =
                       std::find_if(m_pTaskResourcePages.begin(), m_pTaskResourcePages.end(),
                                    [pPage](const auto& pTaskPage) { return pTaskPage.get() == pPage; });
                   itTask != m_pTaskResourcePages.end()) {
            if (m_typeSuperDialog == 0 && m_pTaskCopy)
                nImage = AssignmentTabImage(m_pTaskCopy->GetResource(), int(itTask - m_pTaskResourcePages.begin()));
        } else if (pPage == m_pTaskTimeSheetPage.get()) {
            if (m_typeSuperDialog == 0 && m_pTaskCopy && HasTimeSheetBookings(m_pTaskCopy->GetResource()))
                nImage = 1;
        } else if (const CPlanTaskResourcePage* pPlanTask = dynamic_cast<const CPlanTaskResourcePage*>(pPage)) {
            const CShape* pShape = m_pCurrentShape ? m_pCurrentShape : m_pPlanShape;
            if (m_typeSuperDialog == 6 && pShape && !pShape->IsPack())
                nImage =
                    AssignmentTabImage(static_cast<const CTask*>(pShape)->GetResource(), pPlanTask->GetTypeResource());
        } else {
            for (int nKind = 1; nKind <= 6 && bMain; ++nKind) {
                if (pPage != GetConflictTabPage(nKind))
                    continue;
                // A slow check of the project is not repeated for the resource kinds.
                if (nKind >= 2 && g_bConflictCheckSlow)
                    nImage = 3;
                else
                    bPending = m_conflictTabsPending[size_t(nKind)] = true;
            }
        }
        m_tabImages.append(nImage);
        if (QTabBar* pTabs = m_pSheet->GetTabCtrl(); pTabs && !bPending)
            pTabs->setTabIcon(i, TabIcon(nImage));
    }
    // The conflict states walk every task of the project: asked once for the calls that come
    // together (the panel loads more than once while a project opens), when the events of
    // this turn have been handled or when a tab image is asked for.
    // A pass over 300 ms switches the expensive conflict checks off for the rest of the run.
    m_nTabImagePassMs = timer.elapsed();
    const bool bWalkPending =
        std::find(m_conflictTabsPending.begin(), m_conflictTabsPending.end(), true) != m_conflictTabsPending.end();
    if (!bWalkPending && m_nTabImagePassMs > 300)
        g_bConflictCheckSlow = true;
    if (bWalkPending && !m_bConflictTabsPosted) {
        m_bConflictTabsPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bConflictTabsPosted = false;
                FinishConflictTabImages();
            },
            Qt::QueuedConnection);
    }
    if (QTabBar* pTabs = m_pSheet->GetTabCtrl())
        pTabs->update();
}

void CSuperDialog::FinishConflictTabImages()
{
    if (std::find(m_conflictTabsPending.begin(), m_conflictTabsPending.end(), true) == m_conflictTabsPending.end())
        return;
    QElapsedTimer timer;
    timer.start();
    const std::array<bool, 7> pending = m_conflictTabsPending;
    m_conflictTabsPending.fill(false);
    // One walk answers every kind asked: a kind is tested on the tasks up to its first
    // conflict, as a walk per kind would.
    std::array<bool, 7> found{};
    int nOpen = int(std::count(pending.begin(), pending.end(), true));
    if (const CPack* pMain = m_pMainPack ? GetLiveMainPack() : nullptr) {
        std::vector<const CPack*> packs{pMain};
        while (nOpen > 0 && !packs.empty()) {
            // Depth first, each pack's tasks before its sub-packs: the project's task order.
            const CPack* pPack = packs.back();
            packs.pop_back();
            for (const CTask* pTask : pPack->m_tasks) {
                for (int nKind = 1; nKind <= 6 && nOpen > 0; ++nKind) {
                    if (pending[size_t(nKind)] && !found[size_t(nKind)] && pTask->GetConflictState(nKind) == nKind) {
                        found[size_t(nKind)] = true;
                        --nOpen;
                    }
                }
                if (nOpen == 0)
                    break;
            }
            const size_t nFirst = packs.size();
            for (const CPack* pChild : pPack->m_packs)
                packs.push_back(pChild);
            std::reverse(packs.begin() + qsizetype(nFirst), packs.end());
        }
    }
    QTabBar* pTabs = m_pSheet ? m_pSheet->GetTabCtrl() : nullptr;
    for (int nKind = 1; nKind <= 6; ++nKind) {
        if (!pending[size_t(nKind)])
            continue;
        const int nTab = m_pSheet ? m_pSheet->GetPageIndex(GetConflictTabPage(nKind)) : -1;
        if (nTab < 0 || nTab >= m_tabImages.size())
            continue;
        m_tabImages[nTab] = found[size_t(nKind)] ? 2 : nImageNone;
        if (pTabs)
            pTabs->setTabIcon(nTab, TabIcon(m_tabImages[nTab]));
    }
    if (m_nTabImagePassMs + timer.elapsed() > 300)
        g_bConflictCheckSlow = true;
    if (pTabs)
        pTabs->update();
}

int CSuperDialog::GetTabImage(int nTab) const
{
    const_cast<CSuperDialog*>(this)->FinishConflictTabImages();
    return nTab >= 0 && nTab < m_tabImages.size() ? m_tabImages[nTab] : nImageNone;
}

void CSuperDialog::UpdateResource(CBasePage* pCaller)
{
    if (m_typeSuperDialog < 0 || m_typeSuperDialog > 4)
        return;
    if (m_typeSuperDialog == 0) {
        SetLabourIntensity();
        SetDuration();
        SetPhysical();
    }
    SetTabImage();
    if (m_typeSuperDialog == 0) {
        // The personnel pages show effort and duration: the active one refills, the others reload.
        for (int nKind = 0; nKind <= 2; ++nKind) {
            CTaskResourcePage* pPage = m_pTaskResourcePages[size_t(nKind)].get();
            if (m_pSheet->GetPageIndex(pPage) < 0)
                continue;
            if (GetActivePage() != pPage)
                pPage->SetLoadPending(true);
            else if (pPage != pCaller)
                pPage->ReloadItemsSelected();
        }
    }
    if (m_typeSuperDialog == 0)
        m_pTaskTimeSheetPage->SetLoadPending(true);
    if (m_typeSuperDialog == 0 && pCaller != m_pTaskGeneralPage.get()) {
        if (GetActivePage() == m_pTaskGeneralPage.get())
            m_pTaskGeneralPage->UpdateMilestone();
        else
            m_pTaskGeneralPage->SetLoadPending(true);
    }
}

// --- task fields ---

void CSuperDialog::SetDuration()
{
    if (!m_pTaskCopy)
        return;
    const CConfig* pConfig = m_pTaskCopy->GetConfig();
    const int nCode = pConfig ? pConfig->m_nScalePosDuration : 3;
    double dHours = -1;
    if (nCode == 2)
        dHours = RoundDouble(8, 2);
    else if (nCode == 3)
        dHours = RoundDouble(double(m_pTaskCopy->GetWorkSecondsPerDay()) / 3600.0, 2);
    else if (nCode == 4)
        dHours = RoundDouble(double(m_pTaskCopy->GetWorkSecondsPerWeek()) / 3600.0, 2);
    QString strLabel = DurationUnitName(nCode);
    if (dHours >= 0)
        strLabel += LoadResourceString(25972).replace(QStringLiteral("%s"), DoubleToText(dHours));
    if (auto* pLabel = qobject_cast<QLabel*>(Control(IDC_DURATION_UNIT))) {
        pLabel->setText(strLabel);
        pLabel->update();
    }
    CVelmoraxDigitEdit* pEdit = Edit(IDC_DURATION);
    const double dUnits = m_pTaskCopy->GetDurationInUnits();
    if (!pEdit || (!pEdit->IsEmpty() && pEdit->GetDouble() == dUnits))
        return;
    SetEditNumber(pEdit, dUnits, true);
}

void CSuperDialog::SetLabourIntensity()
{
    if (!m_pTaskCopy)
        return;
    const CConfig* pConfig = m_pTaskCopy->GetConfig();
    if (auto* pLabel = qobject_cast<QLabel*>(Control(IDC_EFFORT_UNIT))) {
        pLabel->setText(EffortUnitName(pConfig ? pConfig->m_nScalePosVolume : 3));
        pLabel->update();
    }
    CVelmoraxDigitEdit* pEdit = Edit(IDC_EFFORT);
    const double dUnits = m_pTaskCopy->GetLabourIntensityInUnits();
    if (!pEdit || (!pEdit->IsEmpty() && pEdit->GetDouble() == dUnits))
        return;
    SetEditNumber(pEdit, dUnits, true);
}

void CSuperDialog::SetPhysical()
{
    if (!m_pTaskCopy)
        return;
    const CResource& resource = m_pTaskCopy->GetResource();
    for (const auto& [nId, dValue] : {std::pair{int(IDC_NORM), RoundDouble(resource.GetPhysicalNorm() / 3600.0, 7)},
                                      std::pair{int(IDC_VOLUME), RoundDouble(resource.GetPhysicalVolume(), 7)}}) {
        CVelmoraxDigitEdit* pEdit = Edit(nId);
        if (!pEdit || (!pEdit->IsEmpty() && pEdit->GetDouble() == dValue))
            continue;
        const QSignalBlocker block(pEdit);
        pEdit->setText(DoubleToText(dValue));
    }
}

namespace
{
bool FocusIn(const QWidget* pItem)
{
    const QWidget* pFocus = QApplication::focusWidget();
    return pItem && pFocus && (pFocus == pItem || pItem->isAncestorOf(pFocus));
}
} // namespace

void CSuperDialog::ShowDurationRounded(double dTyped, double dNow, int nFocusId)
{
    if (dNow == dTyped)
        return;
    VelmMessageBoxId(25945, 0x1000040, StepName(m_pTaskCopy->GetStepTime()));
    if (QWidget* pEdit = Control(nFocusId))
        pEdit->setFocus();
}

void CSuperDialog::OnChangeDuration()
{
    CVelmoraxDigitEdit* pEdit = Edit(IDC_DURATION);
    if (m_typeSuperDialog != 0 || !m_pTaskCopy || !FocusIn(pEdit) || pEdit->IsEmpty())
        return;
    const double dTyped = pEdit->GetDouble();
    if (dTyped == m_pTaskCopy->GetDurationInUnits())
        return;
    m_pTaskCopy->SetDurationInUnits(dTyped);
    ShowDurationRounded(dTyped, m_pTaskCopy->GetDurationInUnits(), IDC_DURATION);
    UpdateResource(nullptr);
}

void CSuperDialog::OnChangeLabourIntensity()
{
    CVelmoraxDigitEdit* pEdit = Edit(IDC_EFFORT);
    if (m_typeSuperDialog != 0 || !m_pTaskCopy || !FocusIn(pEdit) || pEdit->IsEmpty())
        return;
    const double dTyped = pEdit->GetDouble();
    if (dTyped == m_pTaskCopy->GetLabourIntensityInUnits())
        return;
    m_pTaskCopy->SetLabourIntensityInUnits(dTyped);
    ShowDurationRounded(dTyped, m_pTaskCopy->GetLabourIntensityInUnits(), IDC_EFFORT);
    UpdateResource(nullptr);
}

void CSuperDialog::OnChangePhysical()
{
    CVelmoraxDigitEdit* pNorm = Edit(IDC_NORM);
    CVelmoraxDigitEdit* pVolume = Edit(IDC_VOLUME);
    if (m_typeSuperDialog != 0 || !m_pTaskCopy || !pNorm || !pVolume || (!FocusIn(pNorm) && !FocusIn(pVolume)))
        return;
    CTask& task = *m_pTaskCopy;
    task.SetPhysicalNorm(pNorm->GetDouble() * 3600.0);
    CResource& resource = task.GetResource();
    resource.SetPhysicalVolume(pVolume->GetDouble());
    if (resource.GetPhysicalNorm() > 0 && resource.GetPhysicalVolume() > 0) {
        resource.SetLabourIntensity(qint64(RoundDouble(resource.GetPhysicalNorm() * resource.GetPhysicalVolume(), 0)));
        resource.DistributeLabourIntensity(task.GetStepTime());
    }
    UpdateResource(nullptr);
}

void CSuperDialog::OnSelectTypeFixed()
{
    auto* pCombo = qobject_cast<QComboBox*>(Control(IDC_TYPE_FIXED));
    if (m_typeSuperDialog != 0 || !m_pTaskCopy || !pCombo || pCombo->currentIndex() < 0)
        return;
    m_pTaskCopy->GetResource().SetTypeFixed(int(pCombo->currentData().toLongLong()));
}

// --- buttons and keys ---

bool CSuperDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode != 0)
        return false;
    switch (nId) {
    case IDC_OK:
        OnOK();
        return true;
    case IDC_CANCEL:
        OnCancel();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    case IDC_REPORT:
        OnReport();
        return true;
    case IDC_PORTFOLIO_ADD:
        OnPortfolioAdd();
        return true;
    case IDC_PORTFOLIO_RELOAD:
        OnPortfolioReload();
        return true;
    case IDC_PORTFOLIO_REMOVE:
        OnPortfolioRemove();
        return true;
    case kHelpCommandId:
        OnHelp();
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}

void CSuperDialog::OnOK()
{
    PostToMainView(nMsgSaveChange);
    if (g_settings.Editor.bDialogHideOnOk)
        PostToMainView(nMsgSuperDialogHide);
}

void CSuperDialog::OnCancel()
{
    PostToMainView(nMsgDialogInfo);
    if (g_settings.Editor.bDialogHideOnCancel)
        PostToMainView(nMsgSuperDialogHide);
}

void CSuperDialog::OnDelete()
{
    // The link or group is named by its tasks' ids: what runs before the request arrives may
    // delete it, and another may then stand at its address.
    CDocumentView* pView = m_pDoc ? m_pDoc->GetFirstView() : nullptr;
    quint64 wParam = 0;
    quint64 lParam = 0;
    if (m_typeSuperDialog == 8 && m_pSerial && pView &&
        ElementParams::SerialParams(*m_pSerial, m_pSerial->m_nTypeLink, wParam, lParam))
        pView->PostMessage(nMsgDeleteSerial, wParam, lParam);
    else if (m_typeSuperDialog == 9 && m_pIncompatibl && pView &&
             ElementParams::GroupParams(*m_pIncompatibl, wParam, lParam))
        pView->PostMessage(nMsgDeleteIncompatibl, wParam, lParam);
    if (g_settings.Editor.bDialogHideOnDelete)
        PostToMainView(nMsgSuperDialogHide);
}

void CSuperDialog::OnReport()
{
    PostToMainView(nMsgReportTask);
    if (g_settings.Editor.bDialogHideOnDelete)
        PostToMainView(nMsgSuperDialogHide);
}

void CSuperDialog::OnHelp()
{
    CBasePage* pPage = GetActivePage();
    if (!pPage)
        return;
    // The panel's Help is always there: a page without a help id names the program's help.
    OpenHelpTarget(std::max(pPage->GetHelpId(), 0));
}

void CSuperDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape was routed on its way in (RouteKey); here it only ends.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        return;
    }
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        OnOK();
        pEvent->accept();
        return;
    }
    CVelmoraxDialog::keyPressEvent(pEvent);
}

namespace
{
bool IsKey(const QKeyEvent* pKey, Qt::KeyboardModifiers modifiers, int nKey)
{
    return pKey->key() == nKey && (pKey->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

bool IsPasteKey(const QKeyEvent* pKey)
{
    return IsKey(pKey, Qt::ShiftModifier, Qt::Key_Insert) || IsKey(pKey, Qt::ControlModifier, Qt::Key_V);
}

bool IsCutOrCopyKey(const QKeyEvent* pKey)
{
    return IsKey(pKey, Qt::ShiftModifier, Qt::Key_Delete) || IsKey(pKey, Qt::ControlModifier, Qt::Key_Insert) ||
           IsKey(pKey, Qt::ControlModifier, Qt::Key_X) || IsKey(pKey, Qt::ControlModifier, Qt::Key_C);
}

// Keys the frame's command keys are made of: with Ctrl or Alt, or a function key. Typing,
// Delete and the moving keys always stay with the focused control.
bool IsCommandKey(const QKeyEvent* pKey)
{
    const int nKey = pKey->key();
    if (nKey == Qt::Key_Control || nKey == Qt::Key_Shift || nKey == Qt::Key_Alt || nKey == Qt::Key_Meta)
        return false;
    return (pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F35);
}

// Select All in a text field the user can type into is the field's own key: the whole
// text is selected there, never every element of the chart (which would take the panel
// away and lose what is typed next).
bool IsTextFieldSelectAll(const QKeyEvent* pKey)
{
    if (!pKey->matches(QKeySequence::SelectAll))
        return false;
    QWidget* pFocus = QApplication::focusWidget();
    if (const auto* pLine = qobject_cast<const QLineEdit*>(pFocus))
        return !pLine->isReadOnly();
    if (const auto* pText = qobject_cast<const QTextEdit*>(pFocus))
        return !pText->isReadOnly();
    if (const auto* pPlain = qobject_cast<const QPlainTextEdit*>(pFocus))
        return !pPlain->isReadOnly();
    if (const auto* pSpin = qobject_cast<const QAbstractSpinBox*>(pFocus))
        return !pSpin->isReadOnly();
    return false;
}

// A control that takes Delete for its own text or rows; a date picker empties its value.
bool TakesDeleteItself(const QWidget* pFocus)
{
    if (const auto* pCombo = qobject_cast<const QComboBox*>(pFocus))
        return pCombo->isEditable();
    for (const QWidget* pWidget = pFocus; pWidget; pWidget = pWidget->parentWidget())
        if (dynamic_cast<const CDateTimeCtrl*>(pWidget))
            return true;
    return qobject_cast<const QLineEdit*>(pFocus) || qobject_cast<const QTextEdit*>(pFocus) ||
           qobject_cast<const QPlainTextEdit*>(pFocus) || qobject_cast<const QAbstractSpinBox*>(pFocus) ||
           qobject_cast<const QAbstractItemView*>(pFocus);
}

// The main view's message that deletes the selected elements (the Delete key in a pane).
constexpr int nMsgDeleteGroup = 1034;

// An open cell editor of a list: Escape there is the list's own key and only closes the editor.
bool IsInOpenCellEditor(const QWidget* pFocus)
{
    for (const QWidget* pWidget = pFocus; pWidget; pWidget = pWidget->parentWidget())
        if (const auto* pList = dynamic_cast<const CVelmoraxListCtrlExt*>(pWidget))
            return pList->GetEditingColumn() != nullptr;
    return false;
}

bool IsModifierKey(const QKeyEvent* pKey)
{
    const int nKey = pKey->key();
    return nKey == Qt::Key_Control || nKey == Qt::Key_Shift || nKey == Qt::Key_Alt || nKey == Qt::Key_Meta;
}

bool ClipboardHoldsElements()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasFormat(QString::fromLatin1(CClipboardPayload::pszMimeType));
}
} // namespace

QWidget* CSuperDialog::GetMainViewWidget() const
{
    return m_pDoc ? dynamic_cast<QWidget*>(m_pDoc->GetFirstView()) : nullptr;
}

bool CSuperDialog::FrameTakesKey(const QKeyEvent* pKey) const
{
    QWidget* pView = GetMainViewWidget();
    QWidget* pFrame = pView ? pView->window() : nullptr;
    if (!pFrame)
        return false;
    const QKeySequence sequence(pKey->keyCombination());
    for (QAction* pAction : pFrame->findChildren<QAction*>()) {
        if (!pAction->isEnabled() || !pAction->shortcuts().contains(sequence))
            continue;
        // A key of the panel's own controls is no key of the frame.
        const QWidget* pOwner = qobject_cast<const QWidget*>(pAction->parent());
        if (pOwner && (pOwner == this || isAncestorOf(pOwner)))
            continue;
        return true;
    }
    return false;
}

bool CSuperDialog::RouteShortcutOverride(QKeyEvent* pKey)
{
    // A control that claims a key keeps the frame's key from running: the keys the frame is
    // to have are kept away from the control, so that the frame's key runs (and takes the
    // key) or, without one, the control gets it as usual.
    bool bFrame = false;
    // The clipboard keys in the notes work on the note text.
    const QWidget* pNotes = m_pNotesPage ? static_cast<const QWidget*>(m_pNotesPage->GetEditor()) : nullptr;
    if ((IsPasteKey(pKey) || IsCutOrCopyKey(pKey)) && pNotes && QApplication::focusWidget() == pNotes)
        return false;
    if (IsTextFieldSelectAll(pKey))
        return false;
    if (IsPasteKey(pKey))
        bFrame = ClipboardHoldsElements() && FrameTakesKey(pKey);
    else if (IsCutOrCopyKey(pKey))
        bFrame = m_typeSuperDialog == 5 && FrameTakesKey(pKey);
    else
        bFrame = IsCommandKey(pKey) && FrameTakesKey(pKey);
    if (!bFrame)
        return false;
    pKey->ignore();
    return true;
}

bool CSuperDialog::RouteKey(QKeyEvent* pKey)
{
    if (IsKey(pKey, Qt::ControlModifier, Qt::Key_F4)) {
        if (QWidget* pView = GetMainViewWidget())
            QMetaObject::invokeMethod(pView->window(), &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    if (pKey->key() == Qt::Key_Escape) {
        if (IsInOpenCellEditor(QApplication::focusWidget()))
            return false;
        if (m_typeSuperDialog != 5)
            PostToMainView(nMsgDialogInfo);
        else if (g_settings.Editor.bDialogHideOnEscape)
            PostToMainView(nMsgSuperDialogHide);
        return false;
    }
    // Delete on the selection: where no control takes the key (a page, a button), and in the
    // name field while the focus is there only because a click on a bar or a row selected
    // (the selection gives the panel the focus): the selected elements go, as with Delete in
    // the chart or the list. Any other key is the user's own in the panel.
    const bool bFromSelection = m_bFocusFromSelection;
    if (!IsModifierKey(pKey))
        m_bFocusFromSelection = false;
    if (pKey->key() == Qt::Key_Delete && (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (bFromSelection || !TakesDeleteItself(QApplication::focusWidget()))) {
        PostToMainView(nMsgDeleteGroup);
        return true;
    }
    // Up, Down, Page Up and Page Down in the name or portfolio field move the view's selection.
    static constexpr std::pair<int, quint64> arrKeys[] = {
        {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_Up, 0x26}, {Qt::Key_Down, 0x28}};
    for (const auto& [nQtKey, nVirtualKey] : arrKeys) {
        if (pKey->key() != nQtKey || pKey->modifiers() != Qt::NoModifier)
            continue;
        const QWidget* pFocus = QApplication::focusWidget();
        for (int nId : {int(IDC_NAME), int(IDC_PORTFOLIO)}) {
            if (QWidget* pField = Control(nId); pField && pField == pFocus && pField->isVisible()) {
                SendToMainView(nMsgSelectItem, nVirtualKey);
                return true;
            }
        }
    }
    // Alt alone: the frame takes the focus (its key tips follow on the release).
    if (pKey->key() == Qt::Key_Alt && !pKey->isAutoRepeat() && (pKey->modifiers() & ~Qt::AltModifier) == 0) {
        if (QWidget* pView = GetMainViewWidget())
            pView->setFocus(Qt::ShortcutFocusReason);
        return false;
    }
    // Ctrl+Tab and Ctrl+Shift+Tab bring the next or the previous page to the front.
    const bool bNext = IsKey(pKey, Qt::ControlModifier, Qt::Key_Tab);
    const bool bPrevious = IsKey(pKey, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab) ||
                           IsKey(pKey, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab);
    if ((bNext || bPrevious) && !FrameTakesKey(pKey)) {
        const int nCount = GetPageCount();
        if (nCount > 1)
            SetActivePage((GetActiveIndex() + (bNext ? 1 : nCount - 1)) % nCount);
        return true;
    }
    return false;
}

bool CSuperDialog::RouteWheel(QWheelEvent* pWheel)
{
    // The wheel scrolls the main view unless the focus is in a list.
    const QWidget* pFocus = QApplication::focusWidget();
    QWidget* pView = GetMainViewWidget();
    if (!pFocus || !pView || qobject_cast<const QAbstractItemView*>(pFocus))
        return false;
    QWheelEvent wheel(pView->mapFromGlobal(pWheel->globalPosition()), pWheel->globalPosition(), pWheel->pixelDelta(),
                      pWheel->angleDelta(), pWheel->buttons(), pWheel->modifiers(), pWheel->phase(), pWheel->inverted(),
                      pWheel->source());
    QCoreApplication::sendEvent(pView, &wheel);
    return true;
}

bool CSuperDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The panel sees the keys and the wheel of its controls before they do. A key travels
    // from the focused control up its parents; it is routed once, at the focused control.
    const QEvent::Type type = pEvent->type();
    // A click into the panel makes its focus the user's own.
    if (type == QEvent::MouseButtonPress && pWatched->isWidgetType() &&
        (pWatched == this || isAncestorOf(static_cast<QWidget*>(pWatched))))
        m_bFocusFromSelection = false;
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Wheel) ||
        !pWatched->isWidgetType())
        return CVelmoraxDialog::eventFilter(pWatched, pEvent);
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (pWidget != this && !isAncestorOf(pWidget))
        return CVelmoraxDialog::eventFilter(pWatched, pEvent);
    if (type == QEvent::Wheel)
        return RouteWheel(static_cast<QWheelEvent*>(pEvent));
    const QWidget* pFocus = QApplication::focusWidget();
    if (pWidget != pFocus && !(pWidget == this && (!pFocus || !isAncestorOf(pFocus))))
        return CVelmoraxDialog::eventFilter(pWatched, pEvent);
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    return type == QEvent::ShortcutOverride ? RouteShortcutOverride(pKey) : RouteKey(pKey);
}

// --- global portfolio and baseline name ---

std::function<bool(int& nId, QString& strName)> CSuperDialog::s_chooseServerPortfolio;

QString CSuperDialog::GetPortfolioText()
{
    const SGlobalPortfolio& portfolio = g_globalPortfolio;
    if (g_reference.IsDB() && g_reference.m_nClientId == portfolio.nServerClientId && portfolio.nServerId != -1)
        return portfolio.strServerName;
    return portfolio.strFile;
}

QString CSuperDialog::GetPortfolioStartFolder(const QString& strProjectPath)
{
    if (QFileInfo(g_strPathPortfolios).isDir() || strProjectPath.isEmpty())
        return g_strPathPortfolios;
    const QFileInfo project(strProjectPath);
    return project.absoluteDir().exists() ? project.absolutePath() : g_strPathPortfolios;
}

void CSuperDialog::OnPortfolioAdd()
{
    if (!g_strWebUrl.isEmpty()) {
        int nId = -1;
        QString strName;
        if (!s_chooseServerPortfolio || !s_chooseServerPortfolio(nId, strName))
            return;
        g_globalPortfolio.nServerClientId = g_nClientId;
        g_globalPortfolio.nServerId = nId;
        g_globalPortfolio.strServerName = strName;
    } else {
        CFileDialog dialog(true, QStringLiteral(".kpp"), QString(), CFileDialog::OFN_OVERWRITEPROMPT,
                           QStringLiteral("Velmorax Project Portfolio (*.kpp)|*.kpp||"), this);
        dialog.SetInitialFolder(GetPortfolioStartFolder(m_pDoc ? m_pDoc->GetPathName() : QString()));
        if (dialog.DoModal() != IDOK || !CGlobalPortfolioNotice::AcceptChoice(dialog.GetPathName()))
            return;
        g_globalPortfolio.strFile = dialog.GetPathName();
    }
    Load();
    // A confirmed choice enables Reload and Remove even while the header shows no text (a
    // server portfolio beside a file pool).
    for (int nId : {int(IDC_PORTFOLIO_RELOAD), int(IDC_PORTFOLIO_REMOVE)}) {
        if (QWidget* pButton = Control(nId))
            pButton->setEnabled(true);
    }
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->ReloadGlobalPortfolio(false);
    ReloadPortfolioPage();
    SendToMainView(nMsgReloadCtrl);
    CGlobalPortfolioNotice::ReportLoad();
}

void CSuperDialog::OnPortfolioReload()
{
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->ReloadGlobalPortfolio(true);
    ReloadPortfolioPage();
    SendToMainView(nMsgReloadCtrl);
    CGlobalPortfolioNotice::ReportLoad();
}

void CSuperDialog::OnPortfolioRemove()
{
    g_globalPortfolio = SGlobalPortfolio();
    Load();
    RemoveGlobalPortfolio();
    ReloadPortfolioPage();
    SendToMainView(nMsgReloadCtrl);
}

void CSuperDialog::ReloadPortfolioPage()
{
    CInfoPortfolioPage* pPage = m_pInfoPortfolioPage.get();
    if (pPage->IsPageCreated() && m_pSheet && m_pSheet->GetPageIndex(pPage) >= 0)
        pPage->Load();
    else
        pPage->SetLoadPending(true);
}

CBaseInfoConflictPage* CSuperDialog::GetConflictPage(int nKind) const
{
    return nKind >= 1 && nKind <= 5 ? m_pConflictPages[size_t(nKind - 1)].get() : nullptr;
}

CBasePage* CSuperDialog::GetConflictTabPage(int nKind) const
{
    if (nKind == 6)
        return m_pInfoDBLinkPage.get();
    return GetConflictPage(nKind);
}

void CSuperDialog::SetPageTabImage(const CBasePage* pPage, int nImage)
{
    const int nTab = m_pSheet ? m_pSheet->GetPageIndex(pPage) : -1;
    if (nTab < 0)
        return;
    // The page's own answer stands over the project's state still to be asked.
    for (int nKind = 1; nKind <= 6; ++nKind) {
        if (pPage == GetConflictTabPage(nKind))
            m_conflictTabsPending[size_t(nKind)] = false;
    }
    while (m_tabImages.size() <= nTab)
        m_tabImages.append(nImageNone);
    m_tabImages[nTab] = nImage;
    if (QTabBar* pTabs = m_pSheet->GetTabCtrl()) {
        pTabs->setTabIcon(nTab, TabIcon(nImage));
        pTabs->update();
    }
}

QString CSuperDialog::GetPlanName() const
{
    const CPack* pMain = m_pMainPack;
    if (!pMain)
        return QString();
    for (const CPlan* pPlan : pMain->m_plans) {
        if (pPlan->m_nId == pMain->m_nPlanSelect)
            return pPlan->m_strName;
    }
    // Without a compared baseline: the baseline whose project copy holds the row's shape.
    const CPack* pParent = m_pPlanShape ? m_pPlanShape->m_pParent : nullptr;
    const CPack* pProject = pParent && !pParent->m_bPortfolio && !pParent->m_bCombine ? pParent->GetProject() : nullptr;
    if (!pProject)
        return QString();
    QList<const CPack*> owners = {pMain};
    if (pMain->m_bPortfolio) {
        for (const CPack* pChild : pMain->m_packs)
            owners.append(pChild);
    }
    for (const CPack* pOwner : owners) {
        for (const CPlan* pPlan : pOwner->m_plans) {
            if (&pPlan->m_pack == pProject)
                return pPlan->m_strName;
        }
    }
    return QString();
}

void CSuperDialog::GoToShape(qint64 nId)
{
    SendToMainView(nMsgPromptSaveChange);
    CPack* pRoot = m_pDoc && m_pDoc->m_pBase ? m_pDoc->m_pBase->m_pMainPack : m_pMainPack;
    const CShape* pShape = pRoot ? pRoot->GetShapeById(nId) : nullptr;
    if (!pShape)
        return;
    // The project itself has the id 0, which names no shape to the view: it is asked for as
    // the project, taken as it stands when the request arrives.
    if (pShape == pRoot) {
        if (CDocumentView* pView = m_pDoc ? m_pDoc->GetFirstView() : nullptr)
            pView->PostMessage(nMsgEditPack, 0, quint64(VIEW_EDITPACK_PROJECT));
        return;
    }
    // Named by its id: a command or an undo may take the shape away before the request
    // arrives, and the view looks it up then.
    PostToMainView(pShape->IsPack() ? nMsgEditPack : nMsgEditTask, quint64(nId));
}

// --- messages ---

void CSuperDialog::PostToMainView(int nMessage, quint64 wParam, qint64 lParam) const
{
    CDocumentView* pView = m_pDoc ? m_pDoc->GetFirstView() : nullptr;
    if (!pView)
        return;
    if (lParam == 0)
        pView->PostMessage(nMessage, wParam);
    else
        pView->SendMessageParams(nMessage, wParam, quint64(lParam));
}

qintptr CSuperDialog::SendToMainView(int nMessage, quint64 wParam, qint64 lParam) const
{
    CDocumentView* pView = m_pDoc ? m_pDoc->GetFirstView() : nullptr;
    if (!pView)
        return 0;
    pView->SendMessageParams(nMessage, wParam, quint64(lParam));
    return 1;
}

void CSuperDialog::PostToMainFrame(int nMessage, quint64 wParam, qint64 lParam) const
{
    if (QWidget* pFrame = window(); pFrame && pFrame != this)
        PostWindowMessage(pFrame, unsigned(nMessage), quintptr(wParam), qintptr(lParam));
}
