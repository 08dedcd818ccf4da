// The MCP suite's box tests: the message box answering itself by timer in both self-answer
// modes and reporting to the observer, and the unattended mode's own one-second OK.
#include "BaseTestCase/McpTestCase.h"

#include "foundation/MessageBox.h"
#include "foundation/MessageBoxObserver.h"
#include "foundation/UnattendedMode.h"
#include "platform/TickCount.h"

#include <iterator>

namespace
{
std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// Records what the message-box layer reports.
struct SKastenBeobachter : public CMessageBoxObserver {
    int nShown = 0;
    int nClosed = 0;
    QString strTitle;
    QString strMessage;
    QList<quint32> arrIds;
    QStringList arrLabels;
    int nSeconds = 0;
    int nResult = 0;
    int bByTimer = 0;
    quint32 dwShownMs = 0;

    int OnShow(const QString& strCaption, const QString& strText, const QList<quint32>& buttonIds,
               const QStringList& buttonCaptions, int nAutoCloseSeconds) override
    {
        ++nShown;
        strTitle = strCaption;
        strMessage = strText;
        arrIds = buttonIds;
        arrLabels = buttonCaptions;
        nSeconds = nAutoCloseSeconds;
        return 0;
    }
    void OnClose(int nAnswer, bool bClosedByTimer, quint32 nShownMilliseconds) override
    {
        ++nClosed;
        nResult = nAnswer;
        bByTimer = bClosedByTimer ? 1 : 0;
        dwShownMs = nShownMilliseconds;
    }
};

// Puts the box settings of before back and uninstalls the observer, also when a check ends
// the test early.
class CKastenEinstellungen
{
public:
    CKastenEinstellungen()
        : m_bDialogs(g_bTestModeDialogs), m_nMode(g_nMessageBoxAutoCloseMode),
          m_nSeconds(g_nMessageBoxAutoCloseSeconds), m_pObserver(g_pMessageBoxObserver)
    {
    }
    ~CKastenEinstellungen()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_nMessageBoxAutoCloseMode = m_nMode;
        g_nMessageBoxAutoCloseSeconds = m_nSeconds;
        g_pMessageBoxObserver = m_pObserver;
    }

private:
    bool m_bDialogs;
    int m_nMode;
    int m_nSeconds;
    CMessageBoxObserver* m_pObserver;
};

const struct {
    quint32 nTyp;
    int nAntwort1;
    int nAntwort2;
    int nButtons;
} s_faelle[] = {
    {MB_OK, IDOK, IDOK, 1},
    {MB_YESNO, IDNO, IDYES, 2},
    {MB_YESNOCANCEL, IDCANCEL, IDYES, 3},
    {MB_OKCANCEL, IDCANCEL, IDOK, 2},
};
} // namespace

void CMcpTestCase::testZeitgeberKasten()
{
    SKastenBeobachter beobachter;
    CKastenEinstellungen einstellungen;
    g_bTestModeDialogs = false;
    g_pMessageBoxObserver = &beobachter;

    for (int nSpielart = 1; nSpielart <= 2; ++nSpielart) {
        g_nMessageBoxAutoCloseMode = nSpielart;
        g_nMessageBoxAutoCloseSeconds = 1;
        for (int n = 0; n < (int)std::size(s_faelle); ++n) {
            const int nErwartet = nSpielart == 2 ? s_faelle[n].nAntwort2 : s_faelle[n].nAntwort1;
            const quint32 dwVorher = GetTickCount();
            const int nAntwort = (int)VelmMessageBox(QStringLiteral("Plan 130: Kasten %d, Spielart %d"),
                                                     s_faelle[n].nTyp | MB_ICONQUESTION, n, nSpielart);
            const quint32 dwDauer = GetTickCount() - dwVorher;
            const std::string strMessage = Narrow(QStringLiteral("Typ 0x%1, Spielart %2: Antwort %3 statt %4 nach %5 ms")
                                                      .arg(s_faelle[n].nTyp, 0, 16)
                                                      .arg(nSpielart)
                                                      .arg(nAntwort)
                                                      .arg(nErwartet)
                                                      .arg(dwDauer));
            CPPUNIT_ASSERT_MESSAGE(strMessage, nAntwort == nErwartet);
            CPPUNIT_ASSERT_MESSAGE(strMessage, dwDauer >= 900 && dwDauer < 5000);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nShown == nSpielart * (int)std::size(s_faelle)
                                                                        - (int)std::size(s_faelle) + n + 1);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nClosed == beobachter.nShown);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nResult == nErwartet);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.bByTimer);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.nSeconds == 1);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.dwShownMs >= 900 && beobachter.dwShownMs < 5000);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.arrIds.size() == s_faelle[n].nButtons);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.arrLabels.size() == s_faelle[n].nButtons);
            CPPUNIT_ASSERT_MESSAGE(strMessage, beobachter.strMessage.indexOf(QStringLiteral("Plan 130: Kasten")) == 0);
            CPPUNIT_ASSERT_MESSAGE(strMessage, !beobachter.strTitle.isEmpty());
            for (qsizetype k = 0; k < beobachter.arrLabels.size(); ++k)
                CPPUNIT_ASSERT_MESSAGE(strMessage, !beobachter.arrLabels.at(k).isEmpty());
        }
    }

    g_nMessageBoxAutoCloseMode = 0;
    g_bTestModeDialogs = true;
    CPPUNIT_ASSERT(VelmMessageBox(QStringLiteral("Plan 130: ohne Spielart"), MB_ICONINFORMATION | MB_OK) == IDOK);
    CPPUNIT_ASSERT(beobachter.nSeconds == 0);
    CPPUNIT_ASSERT(beobachter.bByTimer);
}
