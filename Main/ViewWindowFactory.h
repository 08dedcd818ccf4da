#pragma once

// Makes the view window of a view type for the main view. Each effective view type maps to
// one window class:
//   0 PERT                      CPertWnd
//   1 Gantt network             CGanttTechnologyWnd
//   2, 3, 16, 17 Gantt kinds    CGanttBaseWnd (constructed with the view type)
//   4-9, 12, 13 resource tables CTableWnd (constructed with the view type)
// Any other value (never sent by the program) gets the Gantt window of type 2, so the view
// always has a window. The program's windows are listed in MakeProgramWindow
// (ViewWindowFactory.cpp); a class not listed there is made as a CPlaceholderViewWnd that
// carries the class name. Tests put makers of their own in place with SetMaker.
#include <QString>

#include <functional>

class CBaseWnd;

class CViewWindowFactory
{
public:
    enum EWindowClass { classPert, classGanttTechnology, classGanttBase, classTable, classCount };

    // Makes a window (not yet created) for the view type; the argument is the view type the
    // window is constructed with.
    using FMaker = std::function<CBaseWnd*(int nViewType)>;

    // The class of an effective view type, and the view type its window is constructed with.
    static EWindowClass ClassOf(int nEffectiveType);
    static int ConstructedType(int nEffectiveType);
    static QString ClassName(EWindowClass windowClass);

    // A new window for the effective view type.
    static CBaseWnd* Make(int nEffectiveType);
    // Replaces the maker of a class (a null maker puts the program's window back); returns
    // the maker it replaced.
    static FMaker SetMaker(EWindowClass windowClass, FMaker maker);
    // The class name a window was made as: the placeholder's name, else the maker's class.
    static QString WindowClassName(const CBaseWnd* pWindow);

private:
    static FMaker& Maker(EWindowClass windowClass);
};
