#include "Main/StartProgressWindow.h"

#include "Main/MainFrm.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StartPhases.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QThread>

#include <algorithm>

namespace
{
constexpr unsigned nIdsProgramName = 24900;

struct SPhaseStep {
    const char16_t* pszName;
    int nPosition; // where the bar stands when the phase begins
    unsigned nIdsText;
};

// The phases of an open at start in their order, placed by their share of the time of a
// large project's open.
constexpr SPhaseStep s_phases[] = {
    {u"window build", 0, 26556},    {u"file read", 5, 26557},    {u"model build", 30, 26558},
    {u"passes at load", 48, 26559}, {u"view set-up", 87, 26560}, {u"list rows", 92, 26560},
    {u"chart shapes", 96, 26560},
};

const SPhaseStep* FindPhase(QStringView strName)
{
    for (const SPhaseStep& step : s_phases)
        if (strName == QStringView(step.pszName))
            return &step;
    return nullptr;
}

bool s_bShownWithoutScreen = false;
CStartProgressWindow* s_pCurrent = nullptr;
} // namespace

bool CStartProgressWindow::IsWanted(const SStart& start)
{
    return start.nFileBytes >= nLargeFileBytes && !start.bSelfTest && (start.bScreen || IsShownWithoutScreen());
}

bool CStartProgressWindow::HasScreen()
{
    const QString strPlatform = QGuiApplication::platformName();
    return strPlatform != QLatin1String("offscreen") && strPlatform != QLatin1String("minimal");
}

void CStartProgressWindow::SetShownWithoutScreen(bool bShown)
{
    s_bShownWithoutScreen = bShown;
}

bool CStartProgressWindow::IsShownWithoutScreen()
{
    return s_bShownWithoutScreen || qEnvironmentVariableIntValue("VELM_START_WINDOW") == 1;
}

int CStartProgressWindow::PhasePosition(QStringView strPhase)
{
    const SPhaseStep* pStep = FindPhase(strPhase);
    return pStep ? pStep->nPosition : -1;
}

CStartProgressWindow* CStartProgressWindow::Current()
{
    return s_pCurrent;
}

CStartProgressWindow::CStartProgressWindow(const QString& strPath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_strFile(QFileInfo(strPath).fileName()), m_strPhase(LoadResourceString(s_phases[0].nIdsText))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(LoadResourceString(nIdsProgramName));
    const int nLine = fontMetrics().height();
    resize(std::max(440, 30 * nLine), 8 * nLine);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        QRect rect = geometry();
        rect.moveCenter(pScreen->availableGeometry().center());
        move(rect.topLeft());
    }
    s_pCurrent = this;
    CStartPhases::SetEnteredListener(&CStartProgressWindow::OnPhaseEntered);
    qApp->installEventFilter(this);
    show();
    repaint();
}

CStartProgressWindow::~CStartProgressWindow()
{
    Finish();
}

void CStartProgressWindow::Finish()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    qApp->removeEventFilter(this);
    if (s_pCurrent == this) {
        CStartPhases::SetEnteredListener(nullptr);
        s_pCurrent = nullptr;
    }
    hide();
}

// Phases entered on other threads (work of the passes) are not shown: painting belongs to
// the user-interface thread.
void CStartProgressWindow::OnPhaseEntered(QStringView strName)
{
    if (s_pCurrent && QThread::currentThread() == qApp->thread())
        s_pCurrent->EnterPhase(strName);
}

void CStartProgressWindow::EnterPhase(QStringView strName)
{
    const SPhaseStep* pStep = FindPhase(strName);
    // A phase entered again (the rows of a second view, say) leaves the bar where it is.
    if (!pStep || m_bFinished || pStep->nPosition <= m_nPosition)
        return;
    m_nPosition = pStep->nPosition;
    m_strPhase = LoadResourceString(pStep->nIdsText);
    repaint();
}

bool CStartProgressWindow::IsOtherWindow(const QObject* pObject) const
{
    if (!pObject->isWidgetType())
        return false;
    const QWidget* pWindow = static_cast<const QWidget*>(pObject)->window();
    return pWindow != this;
}

// Another window of the program that shows or paints ends this one first: the main frame
// paints its first picture on a clear screen, and a question of the open (a locked file,
// say) is never hidden behind it. The main frame's showing alone keeps it on top, as the
// frame has nothing to show until it paints.
bool CStartProgressWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if ((type == QEvent::Show || type == QEvent::Paint) && !m_bFinished && IsOtherWindow(pWatched)) {
        const QWidget* pWidget = static_cast<const QWidget*>(pWatched);
        if (type == QEvent::Show && pWidget->isWindow() && dynamic_cast<const CMainFrame*>(pWidget)) {
            if (HasScreen())
                raise();
            repaint();
        } else if (type == QEvent::Paint || pWidget->isWindow()) {
            Finish();
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CStartProgressWindow::paintEvent(QPaintEvent*)
{
    m_listPainted.push_back(m_nPosition);
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    painter.setPen(colours.mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const int nLine = fontMetrics().height();
    const int nMargin = nLine;
    const int nWidth = width() - 2 * nMargin;
    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(colours.windowText().color());
    const int nTitle = QFontMetrics(title).height();
    painter.drawText(QRect(nMargin, nMargin, nWidth, nTitle), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());

    painter.setFont(font());
    int nTop = nMargin + nTitle + nLine / 2;
    painter.drawText(QRect(nMargin, nTop, nWidth, nLine), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_strFile, Qt::ElideMiddle, nWidth));
    nTop += nLine;
    painter.drawText(QRect(nMargin, nTop, nWidth, nLine), Qt::AlignLeft | Qt::AlignVCenter, m_strPhase);
    nTop += nLine + nLine / 2;

    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    bar.rect = QRect(nMargin, nTop, nWidth, nLine + nLine / 2);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = m_nPosition;
    bar.textVisible = false;
    bar.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, this);
}
