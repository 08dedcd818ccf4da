// The ColumnWidth suite: the columns the list pane of each view type makes, with their
// widths in design pixels, against the view type's default layout (CControlConfig::Default),
// and the bound of that layout: the visible default columns fit a list 640 pixels wide, a
// third of a screen 1920 pixels wide, and the default list width is exactly their sum.
// The first test needs the running main window: it switches the main view through every
// view type with a list on the left and reads the live list.
#include "BaseCalss/config/ControlConfig.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/TextSplit.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QStringList>

#include <cmath>

namespace
{
constexpr int MAX_LIST_WIDTH = 640;
constexpr unsigned nMsgChangeControl = 1025;
constexpr int nViewGantt = 2;
// The view types with a list on the left, in the order the tests go through them.
constexpr int arrViewTypes[] = {2, 3, 16, 17, 4, 5, 6, 7, 8, 9, 12, 13};

bool IsTableView(int nViewType)
{
    return (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
}

// The C library's atoi: leading blanks and a sign, then digits; 0 without digits.
int LeadingInt(const QString& strText)
{
    int i = 0;
    while (i < strText.size() && strText[i].isSpace())
        ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'-' || strText[i] == u'+'))
        bNegative = strText[i++] == u'-';
    qint64 nValue = 0;
    while (i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9' && nValue < 0x7FFFFFFF)
        nValue = nValue * 10 + (strText[i++].unicode() - u'0');
    return int(bNegative ? -nValue : nValue);
}
} // namespace

class CColumnWidthTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CColumnWidthTestCase);
    CPPUNIT_TEST(testDesignWidthsMatchConfig);
    CPPUNIT_TEST(testVisibleSumWithinThird);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CSimulationTestCase::PumpMessages();
        m_pMainFrame = CSimulationTestCase::FindMainFrame();
        m_pKalmoroView = m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
    }

    void testDesignWidthsMatchConfig()
    {
        for (int n : arrViewTypes) {
            CControlConfig config;
            config.Default(n);
            const QString strDesign = GetDesignWidths(n);
            const std::string strMessage = QStringLiteral("Ansicht %1: AddColumn = %2\r\ncColumnWidths = %3")
                                               .arg(n)
                                               .arg(strDesign, config.m_strColumnWidths)
                                               .toStdString();
            CPPUNIT_ASSERT_MESSAGE(strMessage, strDesign == config.m_strColumnWidths);
        }
        SwitchView(nViewGantt);
    }

    void testVisibleSumWithinThird()
    {
        for (int n : arrViewTypes) {
            CControlConfig config;
            config.Default(n);
            int nCount = 0;
            const int nSum = SumVisibleWidths(config.m_strColumnWidths, config.m_strColumnVisibles, nCount);
            const int nSchema = IsTableView(n) ? 49 : 93;
            CPPUNIT_ASSERT_MESSAGE(QStringLiteral("Ansicht %1: %2 Spalten in der Tabelle, %3 im Schema")
                                       .arg(n)
                                       .arg(nCount)
                                       .arg(nSchema)
                                       .toStdString(),
                                   nCount == nSchema);
            const std::string strSum = QStringLiteral("Ansicht %1: sichtbare Standardbreiten %2 px, erlaubt %3 px")
                                           .arg(n)
                                           .arg(nSum)
                                           .arg(MAX_LIST_WIDTH)
                                           .toStdString();
            CPPUNIT_ASSERT_MESSAGE(strSum, nSum <= MAX_LIST_WIDTH);
            CPPUNIT_ASSERT_MESSAGE(strSum, config.m_nWidthLeft == nSum);
        }
    }

private:
    void SwitchView(int nViewType)
    {
        CSimulationTestCase::PumpMessages();
        if (m_pKalmoroView)
            SendWindowMessage(m_pKalmoroView, nMsgChangeControl, quintptr(nViewType), 0);
        CSimulationTestCase::PumpMessages();
    }

    // The widths the live list's columns were added with, in column-index order, each divided
    // by the list's scale factor and rounded (halves away from zero), joined by ",". (The pane
    // lays its columns out by the view's layout record afterwards; the width a column was
    // added with is kept as its default width.)
    QString GetDesignWidths(int nViewType)
    {
        SwitchView(nViewType);
        CBaseWnd* pWindow = m_pKalmoroView ? m_pKalmoroView->GetViewWindow() : nullptr;
        auto* pList = dynamic_cast<CBaseListCtrl*>(pWindow ? pWindow->GetListCtrl() : nullptr);
        CPPUNIT_ASSERT_MESSAGE("Ansicht ohne Liste links", pList != NULL);
        const CVelmoraxListCtrlExt& list = pList->GetList();
        QStringList widths;
        for (int i = 0; i < list.GetColumnCountExt(); ++i)
            widths += QString::number(std::lround(double(list.GetColumn(i)->m_nDefaultWidth) / list.m_dWidthFactor));
        return widths.join(u',');
    }

    static int SumVisibleWidths(const QString& strWidths, const QString& strVisibles, int& nCount)
    {
        STextTokenizer widthText{strWidths, u','};
        STextTokenizer visibleText{strVisibles, u','};
        QStringList strarrWidths;
        QStringList strarrVisibles;
        SplitTextToArray(widthText, strarrWidths, false);
        SplitTextToArray(visibleText, strarrVisibles, false);
        CPPUNIT_ASSERT_MESSAGE("cColumnWidths und cColumnVisibles haben verschiedene Laengen",
                               strarrWidths.size() == strarrVisibles.size());
        nCount = int(strarrWidths.size());
        int nSum = 0;
        for (qsizetype i = 0; i < strarrWidths.size(); ++i) {
            if (LeadingInt(strarrVisibles[i]) != 0)
                nSum += LeadingInt(strarrWidths[i]);
        }
        return nSum;
    }

    CMainFrame* m_pMainFrame = nullptr;
    CKalmoroView* m_pKalmoroView = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CColumnWidthTestCase, "ColumnWidth");
