#include "Main/ViewWindowFactory.h"

#include "Main/PlaceholderViewWnd.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttTechnologyWnd.h"
#include "views/PertWnd.h"
#include "views/TableWnd.h"

CViewWindowFactory::EWindowClass CViewWindowFactory::ClassOf(int nEffectiveType)
{
    switch (nEffectiveType) {
    case 0:
        return classPert;
    case 1:
        return classGanttTechnology;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
        return classTable;
    default:
        return classGanttBase;
    }
}

int CViewWindowFactory::ConstructedType(int nEffectiveType)
{
    switch (nEffectiveType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 16:
    case 17:
        return nEffectiveType;
    default:
        return 2;
    }
}

QString CViewWindowFactory::ClassName(EWindowClass windowClass)
{
    switch (windowClass) {
    case classPert:
        return QStringLiteral("CPertWnd");
    case classGanttTechnology:
        return QStringLiteral("CGanttTechnologyWnd");
    case classTable:
        return QStringLiteral("CTableWnd");
    default:
        return QStringLiteral("CGanttBaseWnd");
    }
}

namespace
{
// The view windows the program has; a class that answers null here is shown by the
// placeholder. A new window class goes in as one case: `return new CGanttBaseWnd(nType);`.
CBaseWnd* MakeProgramWindow(CViewWindowFactory::EWindowClass windowClass, int nType)
{
    switch (windowClass) {
    case CViewWindowFactory::classPert:
        return new CPertWnd;
    case CViewWindowFactory::classGanttTechnology:
        return new CGanttTechnologyWnd;
    case CViewWindowFactory::classGanttBase:
        return new CGanttBaseWnd(nType);
    case CViewWindowFactory::classTable:
        return new CTableWnd(nType);
    default:
        return nullptr;
    }
}
} // namespace

CViewWindowFactory::FMaker& CViewWindowFactory::Maker(EWindowClass windowClass)
{
    static FMaker makers[classCount];
    return makers[windowClass];
}

CBaseWnd* CViewWindowFactory::Make(int nEffectiveType)
{
    const EWindowClass windowClass = ClassOf(nEffectiveType);
    const int nType = ConstructedType(nEffectiveType);
    if (const FMaker& maker = Maker(windowClass)) {
        if (CBaseWnd* pWindow = maker(nType)) {
            if (pWindow->objectName().isEmpty())
                pWindow->setObjectName(ClassName(windowClass));
            return pWindow;
        }
    } else if (CBaseWnd* pWindow = MakeProgramWindow(windowClass, nType)) {
        if (pWindow->objectName().isEmpty())
            pWindow->setObjectName(ClassName(windowClass));
        return pWindow;
    }
    return new CPlaceholderViewWnd(ClassName(windowClass), nType);
}

CViewWindowFactory::FMaker CViewWindowFactory::SetMaker(EWindowClass windowClass, FMaker maker)
{
    FMaker previous = std::move(Maker(windowClass));
    Maker(windowClass) = std::move(maker);
    return previous;
}

QString CViewWindowFactory::WindowClassName(const CBaseWnd* pWindow)
{
    return pWindow ? pWindow->objectName() : QString();
}
