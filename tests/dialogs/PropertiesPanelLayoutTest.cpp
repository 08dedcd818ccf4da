#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/TaskInfo.h"
#include "Main/MainFrm.h"
#include "controls/SupperBar.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace
{
constexpr char kScaleChild[] = "VELM_PANEL_LAYOUT_SCALED";

QString Name(const QWidget* pItem)
{
    const int nId = ::GetDlgCtrlID(pItem);
    QString strText;
    if (auto* pLabel = qobject_cast<const QLabel*>(pItem))
        strText = pLabel->text();
    else if (auto* pButton = qobject_cast<const QAbstractButton*>(pItem))
        strText = pButton->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(pItem->metaObject()->className()))
        .arg(nId)
        .arg(strText);
}

// What of a control's text does not fit its rectangle, by the control's own font metrics.
QString TextDoesNotFit(const QWidget* pItem)
{
    const QFontMetrics fm(pItem->font());
    QSize sizeNeed;
    QSize sizeHave = pItem->size();
    if (auto* pLabel = qobject_cast<const QLabel*>(pItem)) {
        if (pLabel->text().isEmpty() || pLabel->wordWrap())
            return QString();
        sizeNeed = QSize(fm.horizontalAdvance(pLabel->text()), fm.height());
        sizeHave = pLabel->contentsRect().size();
    } else if (qobject_cast<const QCheckBox*>(pItem) || qobject_cast<const QRadioButton*>(pItem)) {
        const auto* pButton = static_cast<const QAbstractButton*>(pItem);
        if (pButton->text().isEmpty())
            return QString();
        // The indicator and its spacing, then the text.
        sizeNeed = QSize(pButton->sizeHint().width(), fm.height());
    } else if (auto* pButton = qobject_cast<const QAbstractButton*>(pItem)) {
        if (pButton->text().isEmpty())
            return QString();
        sizeNeed = QSize(fm.horizontalAdvance(pButton->text()) + 8, fm.height() + 4);
    } else if (auto* pCombo = qobject_cast<const QComboBox*>(pItem)) {
        if (pCombo->currentText().isEmpty())
            return QString();
        QStyleOptionComboBox option;
        option.initFrom(pCombo);
        option.editable = pCombo->isEditable();
        option.frame = pCombo->hasFrame();
        const QRect rectField =
            pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo);
        sizeNeed = QSize(fm.horizontalAdvance(pCombo->currentText()), fm.height());
        sizeHave = rectField.size();
    } else {
        return QString();
    }
    if (sizeNeed.width() <= sizeHave.width() && sizeNeed.height() <= sizeHave.height())
        return QString();
    return QStringLiteral("%1 needs %2x%3, has %4x%5")
        .arg(Name(pItem))
        .arg(sizeNeed.width())
        .arg(sizeNeed.height())
        .arg(sizeHave.width())
        .arg(sizeHave.height());
}

// The shown controls of a container: each one's text fits, no two overlap, all lie inside.
QStringList CheckControls(const QString& strWhere, const QList<QWidget*>& controls, const QRect& rectInside)
{
    QStringList problems;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* pItem = controls[i];
        if (const QString strText = TextDoesNotFit(pItem); !strText.isEmpty())
            problems.append(strWhere + QStringLiteral(": ") + strText);
        if (!rectInside.contains(pItem->geometry()))
            problems.append(strWhere + QStringLiteral(": %1 at (%2,%3 %4x%5) leaves (%6x%7)")
                                           .arg(Name(pItem))
                                           .arg(pItem->x())
                                           .arg(pItem->y())
                                           .arg(pItem->width())
                                           .arg(pItem->height())
                                           .arg(rectInside.width())
                                           .arg(rectInside.height()));
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (pItem->geometry().intersects(controls[j]->geometry()))
                problems.append(strWhere + QStringLiteral(": %1 overlaps %2").arg(Name(pItem), Name(controls[j])));
        }
    }
    return problems;
}

QList<QWidget*> ShownChildren(const QWidget* pParent, const QWidget* pSkip = nullptr)
{
    QList<QWidget*> shown;
    for (QWidget* pChild : pParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild != pSkip && pChild->isVisibleTo(pParent) && !pChild->isWindow())
            shown.append(pChild);
    }
    return shown;
}

// Every page the panel shows for the kind, and its header, at the panel's size.
QStringList CheckShownKind(CPanelProject& p, const QString& strKind)
{
    QStringList problems;
    CSuperDialog* pPanel = p.Panel();
    problems +=
        CheckControls(strKind + QStringLiteral(" header"), ShownChildren(pPanel, pPanel->GetSheet()), pPanel->rect());
    QWidget* pSheet = pPanel->GetSheet();
    if (!pPanel->rect().contains(pSheet->geometry()))
        problems.append(strKind + QStringLiteral(": the sheet leaves the panel"));
    for (int i = 0; i < pPanel->GetPageCount(); ++i) {
        pPanel->SetActivePage(i);
        CPanelProject::Settle();
        CBasePage* pPage = pPanel->GetPage(i);
        const QString strPage = QStringLiteral("%1 page %2 (%3)").arg(strKind).arg(i).arg(pPage->windowTitle());
        // The page fills the sheet's page area, whatever size its template has.
        if (pPage->geometry() != pPanel->GetSheet()->GetPageRect())
            problems.append(strPage +
                            QStringLiteral(": the page (%1,%2 %3x%4) does not fill the page area (%5,%6 %7x%8)")
                                .arg(pPage->x())
                                .arg(pPage->y())
                                .arg(pPage->width())
                                .arg(pPage->height())
                                .arg(pPanel->GetSheet()->GetPageRect().x())
                                .arg(pPanel->GetSheet()->GetPageRect().y())
                                .arg(pPanel->GetSheet()->GetPageRect().width())
                                .arg(pPanel->GetSheet()->GetPageRect().height()));
        // The page's whole template area shows inside the sheet.
        if (!pSheet->rect().contains(pPage->geometry()))
            problems.append(strPage + QStringLiteral(": the page (%1x%2) leaves the sheet (%3x%4)")
                                          .arg(pPage->width())
                                          .arg(pPage->height())
                                          .arg(pSheet->width())
                                          .arg(pSheet->height()));
        problems += CheckControls(strPage, ShownChildren(pPage), pPage->rect());
    }
    return problems;
}

// The panel at the bar's default size with a task, a link, the project, a subproject and the
// information, each kind's header and pages checked.
QStringList CheckEveryKind()
{
    QStringList problems;
    CPanelProject p(2);
    CPack* pRoot = p.Root();
    pRoot->NewPack(pRoot, 3, QPoint(), pRoot->m_timeStart, pRoot->m_timeStart + 2 * CPanelProject::nDaySeconds);
    auto* pLink = new CSerial(p.Task(0), p.Task(1), 0);
    pRoot->m_serials.AddTail(pLink);
    pRoot->RebuildTime(3, true);
    p.fx.RetakePanel();
    CMainFrame* pFrame = p.fx.Frame();
    CSuperDialog* pPanel = p.Panel();
    const int nDefaultHeight = int(CMainFrame::nSupperBarHeight * pFrame->GetSizeFactor());
    if (pPanel->height() < nDefaultHeight)
        problems.append(QStringLiteral("the bar gives the panel %1 px of its default %2")
                            .arg(pPanel->height())
                            .arg(nDefaultHeight));
    // Exactly the default height, as a first start shows it.
    pFrame->resizeDocks({pFrame->GetSupperBar()},
                        {pFrame->GetSupperBar()->height() - pPanel->height() + nDefaultHeight}, Qt::Vertical);
    CPanelProject::Settle();

    p.pDoc->DialogTask(p.Task(0));
    problems += CheckShownKind(p, QStringLiteral("task"));
    p.Config().m_bEditPhysicalVolume = 1;
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(1));
    problems += CheckControls(QStringLiteral("task with physical volume header"),
                              ShownChildren(pPanel, pPanel->GetSheet()), pPanel->rect());
    p.Config().m_bEditPhysicalVolume = 0;
    p.Config().m_bEditLabourIntensity = 0;
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(1));
    problems += CheckControls(QStringLiteral("task without effort header"), ShownChildren(pPanel, pPanel->GetSheet()),
                              pPanel->rect());
    // The header at the panel's default width (where the frame can be that narrow).
    const int nWidthBefore = pFrame->width();
    pFrame->resize(pFrame->width() - pPanel->width() + CMainFrame::nSupperBarWidth, pFrame->height());
    CPanelProject::Settle();
    p.Config().m_bEditLabourIntensity = 1;
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(0));
    problems += CheckControls(QStringLiteral("task header at %1 px").arg(pPanel->width()),
                              ShownChildren(pPanel, pPanel->GetSheet()), pPanel->rect());
    pFrame->resize(nWidthBefore, pFrame->height());
    CPanelProject::Settle();
    p.pDoc->DialogSerial(pLink);
    problems += CheckShownKind(p, QStringLiteral("link"));
    p.pDoc->DialogPack(pRoot);
    problems += CheckShownKind(p, QStringLiteral("project"));
    p.pDoc->DialogPack(pRoot->m_packs.GetHead());
    problems += CheckShownKind(p, QStringLiteral("subproject"));
    p.pDoc->DialogInfo(0);
    problems += CheckShownKind(p, QStringLiteral("information"));
    // A server project: the task's timesheet page, the cross-project links of its
    // information, and an employee with its tasks, pool records, calendars and timesheet.
    const bool bShowTimeSheet = g_settings.bShowDialogTask[4];
    g_settings.bShowDialogTask[4] = true;
    p.pDoc->m_pBase->m_typeSource = 6;
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(0));
    problems += CheckShownKind(p, QStringLiteral("server task"));
    p.pDoc->DialogInfo(0);
    problems += CheckShownKind(p, QStringLiteral("server information"));
    CTaskInfos infos;
    infos.AddTail(new CTaskInfo(p.Task(0)));
    SPropertiesContext context;
    context.pDocument = p.pDoc;
    context.pMainPack = pRoot;
    context.pPack = pRoot;
    context.pTaskInfos = &infos;
    context.nResourceKind = 2;
    context.nValue = 1101;
    pPanel->SetContext(context);
    pPanel->SetType(23, 6, -1);
    CPanelProject::Settle();
    problems += CheckShownKind(p, QStringLiteral("employee"));
    pPanel->SetType(5, 0, -1);
    p.pDoc->m_pBase->m_typeSource = 0;
    g_settings.bShowDialogTask[4] = bShowTimeSheet;
    return problems;
}
} // namespace

// The panel's header and pages at the bar's default size: every text fits its control, no
// two controls overlap and every control lies inside its page, at 96 and at 144 dpi.
class CPropertiesPanelLayoutTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertiesPanelLayoutTest);
    CPPUNIT_TEST(testEveryPageFitsAtThisScale);
    CPPUNIT_TEST(testEveryPageFitsAt144Dpi);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEveryPageFitsAtThisScale()
    {
        const QStringList problems = CheckEveryKind();
        CPPUNIT_ASSERT_MESSAGE(problems.join(QLatin1Char('\n')).toStdString(), problems.isEmpty());
    }

    // The scale is fixed when the application starts: a second test process runs this suite
    // with the screen scaled by 1.5.
    void testEveryPageFitsAt144Dpi()
    {
        if (qEnvironmentVariableIsSet(kScaleChild))
            return;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kScaleChild), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("PropertiesPanel"), QStringLiteral("CPropertiesPanelLayoutTest")});
        CPPUNIT_ASSERT_MESSAGE("the scaled test process starts", child.waitForStarted(60000));
        // Generous: the machine may be busy.
        const bool bFinished = child.waitForFinished(900000);
        const QString strOutput = QString::fromUtf8(child.readAll());
        if (!bFinished)
            child.kill();
        CPPUNIT_ASSERT_MESSAGE(strOutput.toStdString(), bFinished);
        CPPUNIT_ASSERT_MESSAGE(strOutput.toStdString(),
                               child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertiesPanelLayoutTest, "PropertiesPanel");
