#include "BaseCalss/draw/SignatureFieldCodes.h"
#include "controls/UnattendedAnswers.h"
#include "controls/VelmoraxHyperEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxRichEditCtrl.h"
#include "dialogs/ColorPage.h"
#include "dialogs/FormatPage.h"
#include "dialogs/NotesPage.h"
#include "dialogs/PackSignaturePage.h"
#include "foundation/DefaultFolders.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RtfText.h"
#include "foundation/UnattendedMode.h"
#include "tests/AssignmentFixture.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

namespace
{
// The next common dialog ends by itself: with OK and the path, or cancelled for none.
class CDialogAnswer
{
public:
    explicit CDialogAnswer(const QString& strPath)
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = strPath.isEmpty() ? 0 : 1;
        CUnattendedAnswers::Clear();
        if (!strPath.isEmpty())
            CUnattendedAnswers::PushPath(strPath);
    }
    ~CDialogAnswer()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_nTestModeDialogOk = m_nOk;
        g_nTestModeDialogDelayMs = m_nDelay;
        CUnattendedAnswers::Clear();
    }
    CDialogAnswer(const CDialogAnswer&) = delete;
    CDialogAnswer& operator=(const CDialogAnswer&) = delete;

private:
    bool m_bDialogs = g_bTestModeDialogs;
    int m_nOk = g_nTestModeDialogOk;
    int m_nDelay = g_nTestModeDialogDelayMs;
};

// Brings the page to the front of the panel's sheet.
template <class T> T* ShowPage(CPanelProject& p, T* pPage)
{
    const int nIndex = p.Panel()->GetSheet()->GetPageIndex(pPage);
    CPPUNIT_ASSERT_MESSAGE("the page is in the sheet", nIndex >= 0);
    p.Panel()->SetActivePage(nIndex);
    p.Settle();
    CPPUNIT_ASSERT(p.Panel()->GetActivePage() == pPage);
    return pPage;
}

// A part filled with plain letters whose RTF is exactly nLength characters long.
void FillPartToRtfLength(CVelmoraxRichEditCtrl& part, qsizetype nLength)
{
    qsizetype nLetters = nLength;
    for (int nTry = 0; nTry < 20; ++nTry) {
        part.setPlainText(QString(nLetters, QLatin1Char('a')));
        const qsizetype nNow = part.GetRtf().size();
        if (nNow == nLength)
            break;
        nLetters += nLength - nNow;
    }
    CPPUNIT_ASSERT_EQUAL(nLength, part.GetRtf().size());
    part.document()->setModified(true);
}
} // namespace

// The project's header and footer, notes, format and colour pages.
class CProjectPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProjectPagesTest);
    CPPUNIT_TEST(testHeaderPartOkIsOneUndoStepCancelChangesNothing);
    CPPUNIT_TEST(testHeaderPartLimit);
    CPPUNIT_TEST(testLoadRtfFile);
    CPPUNIT_TEST(testHeaderFieldListAndFormatting);
    CPPUNIT_TEST(testNotesLengthAndLineBreaks);
    CPPUNIT_TEST(testNotesLinks);
    CPPUNIT_TEST(testFormatTextsOfATaskAndOfTheProject);
    CPPUNIT_TEST(testColourChoices);
    CPPUNIT_TEST(testColourOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    void testHeaderPartOkIsOneUndoStepCancelChangesNothing()
    {
        for (const bool bOk : {true, false}) {
            CPanelProject p(1);
            p.pDoc->DialogPack(p.Root());
            CPPUNIT_ASSERT_EQUAL(1, p.Panel()->GetType());
            auto* pPage = ShowPage(p, p.Panel()->GetPackSignaturePage());
            auto* pPart = p.Control<CVelmoraxRichEditCtrl>(CPackSignaturePage::IDC_PART_FIRST + 4);
            CPPUNIT_ASSERT(pPart != nullptr);
            const QByteArray before = p.Bytes();
            pPart->setFocus();
            p.Settle();
            CPPUNIT_ASSERT_EQUAL(4, pPage->GetCurrentPart());
            QTest::keyClicks(pPart, QStringLiteral("Page "));
            auto* pFields = p.Control<QComboBox>(CPackSignaturePage::IDC_FIELD);
            pFields->setCurrentIndex(67);
            p.Click(CPackSignaturePage::IDC_ADD_FIELD);
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Page %print_page%"), pPart->toPlainText());
            if (bOk) {
                p.PressOk();
                CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("Page %print_page%"),
                                     RtfToPlainText(p.Root()->m_strSignature[4]).trimmed());
                CPPUNIT_ASSERT_MESSAGE("the other parts stay", p.Root()->m_strSignature[3].isEmpty());
            } else {
                p.PressCancel();
                CPPUNIT_ASSERT(p.Bytes() == before);
                CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
            }
        }
    }

    // 205,823 characters of RTF are saved; 205,824 give message 26630 with 201, the part
    // keeps its text and nothing is saved, also not another part changed with it.
    void testHeaderPartLimit()
    {
        CPanelProject p(1);
        p.pDoc->DialogPack(p.Root());
        ShowPage(p, p.Panel()->GetPackSignaturePage());
        auto* pLeft = p.Control<CVelmoraxRichEditCtrl>(CPackSignaturePage::IDC_PART_FIRST);
        auto* pRight = p.Control<CVelmoraxRichEditCtrl>(CPackSignaturePage::IDC_PART_FIRST + 2);
        FillPartToRtfLength(*pLeft, 205823);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(qsizetype(205823), p.Root()->m_strSignature[0].size());
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());

        p.pDoc->DialogPack(p.Root());
        ShowPage(p, p.Panel()->GetPackSignaturePage());
        CRecordingMessageBoxPresenter boxes;
        const QByteArray before = p.Bytes();
        pRight->setPlainText(QStringLiteral("right"));
        pRight->document()->setModified(true);
        FillPartToRtfLength(*pLeft, 205824);
        const QString strKept = pLeft->toPlainText();
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("26630"), MessageIds(boxes));
        CPPUNIT_ASSERT_MESSAGE(qPrintable(boxes.m_requests.front().strText),
                               boxes.m_requests.front().strText.contains(QStringLiteral("201")));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the text stays for the user", strKept, pLeft->toPlainText());
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(1, p.Panel()->GetType());
    }

    // Load RTF: a file that cannot be read gives 25700 with its path and leaves the part and
    // the project as they were (OK then records nothing); a readable file becomes the current
    // part's content, which OK saves as one step.
    void testLoadRtfFile()
    {
        QTemporaryDir folder;
        const QString strGood = folder.filePath(QStringLiteral("header.rtf"));
        {
            QFile file(strGood);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi Loaded header}");
        }
        const struct {
            const char* pszName;
            QString strPath;
            bool bRead;
        } cases[] = {
            {"missing file", folder.filePath(QStringLiteral("gone.rtf")), false},
            {"a folder", folder.path(), false},
            {"readable file", strGood, true},
        };
        for (const auto& c : cases) {
            CPanelProject p(1);
            p.pDoc->DialogPack(p.Root());
            auto* pPage = ShowPage(p, p.Panel()->GetPackSignaturePage());
            auto* pLeft = p.Control<CVelmoraxRichEditCtrl>(CPackSignaturePage::IDC_PART_FIRST);
            pLeft->setPlainText(QStringLiteral("Kept"));
            pLeft->document()->setModified(false);
            pLeft->setFocus();
            p.Settle();
            const QString strBefore = pLeft->toPlainText();
            const QByteArray before = p.Bytes();
            CRecordingMessageBoxPresenter boxes;
            {
                const CDialogAnswer answer(c.strPath);
                auto* pButton = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CPackSignaturePage::IDC_LOAD_RTF));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton != nullptr);
                pButton->click();
                p.Settle();
            }
            p.PressOk();
            if (c.bRead) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString(), MessageIds(boxes));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("Loaded header"),
                                             RtfToPlainText(p.Root()->m_strSignature[0]).trimmed());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 1, p.UndoCount());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QStringLiteral("25700"), MessageIds(boxes));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, boxes.m_requests.front().strText.contains(c.strPath));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strBefore, pLeft->toPlainText());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, p.Bytes() == before);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, p.UndoCount());
            }
        }
    }

    void testHeaderFieldListAndFormatting()
    {
        CPanelProject p(1);
        p.pDoc->DialogPack(p.Root());
        auto* pPage = ShowPage(p, p.Panel()->GetPackSignaturePage());
        auto* pFields = p.Control<QComboBox>(CPackSignaturePage::IDC_FIELD);
        CPPUNIT_ASSERT_EQUAL(69, pFields->count());
        CPPUNIT_ASSERT_EQUAL(0, pFields->currentIndex());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26043).replace(QStringLiteral("%d"), QStringLiteral("2")),
                             pFields->itemText(14));
        for (int k = 0; k < 69; ++k)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(k), !pFields->itemText(k).isEmpty());
        auto* pSizes = p.Control<QComboBox>(CPackSignaturePage::IDC_FONT_SIZE);
        CPPUNIT_ASSERT_EQUAL(16, pSizes->count());

        auto* pPart = p.Control<CVelmoraxRichEditCtrl>(CPackSignaturePage::IDC_PART_FIRST + 1);
        pPart->setFocus();
        p.Settle();
        pPart->setPlainText(QStringLiteral("abcdef"));
        // Bold on a selection that is partly bold: all bold; again: none.
        QTextCursor cursor(pPart->document());
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        cursor.setPosition(0);
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        pPart->setTextCursor(cursor);
        auto boldAt = [pPart](int nAt) {
            QTextCursor probe(pPart->document());
            probe.setPosition(nAt);
            probe.setPosition(nAt + 1, QTextCursor::KeepAnchor);
            return probe.charFormat().fontWeight() >= QFont::Bold;
        };
        p.Click(CPackSignaturePage::IDC_BOLD);
        CPPUNIT_ASSERT(boldAt(0) && boldAt(5));
        p.Click(CPackSignaturePage::IDC_BOLD);
        CPPUNIT_ASSERT(!boldAt(0) && !boldAt(5));
        // Size 14 on the selection.
        pSizes->setCurrentIndex(pSizes->findData(14));
        Q_EMIT pSizes->activated(pSizes->currentIndex());
        QTextCursor probe(pPart->document());
        probe.setPosition(2);
        CPPUNIT_ASSERT_EQUAL(280, qRound(probe.charFormat().fontPointSize() * 20));
        // The format controls follow the caret.
        pPage->UpdateFont();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("14"), pSizes->currentText());
    }

    void testNotesLengthAndLineBreaks()
    {
        const struct {
            qsizetype nLength;
            bool bStored;
        } lengths[] = {{2000, true}, {2001, false}};
        for (const auto& c : lengths) {
            CPanelProject p(1);
            p.pDoc->DialogTask(p.Task(0));
            auto* pPage = ShowPage(p, p.Panel()->GetNotesPage());
            CRecordingMessageBoxPresenter boxes;
            const QByteArray before = p.Bytes();
            pPage->GetEditor()->setPlainText(QString(c.nLength, QLatin1Char('n')));
            p.PressOk();
            if (c.bStored) {
                CPPUNIT_ASSERT_EQUAL(c.nLength, p.Task(0)->m_strNotes.size());
                CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
            } else {
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("25791"), MessageIds(boxes));
                CPPUNIT_ASSERT(p.Bytes() == before);
                CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
            }
        }
        const struct {
            const char* pszTyped;
            const char* pszStored;
        } breaks[] = {{"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\n\nb", "a\r\n\r\nb"}};
        for (const auto& c : breaks)
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(c.pszStored),
                                 CNotesPage::WithCrLf(QString::fromLatin1(c.pszTyped)));
        // Through the page: stored CR LF comes back undoubled.
        CPanelProject p(1);
        p.pDoc->DialogPack(p.Root());
        auto* pPage = ShowPage(p, p.Panel()->GetNotesPage());
        pPage->GetEditor()->setPlainText(QStringLiteral("first\nsecond"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("first\r\nsecond"), p.Root()->m_strNotes);
        p.pDoc->DialogPack(p.Root());
        ShowPage(p, p.Panel()->GetNotesPage());
        const QByteArray before = p.Bytes();
        p.PressOk();
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("first\r\nsecond"), p.Root()->m_strNotes);
    }

    void testNotesLinks()
    {
        CPanelProject p(1);
        const QString strDocuments = g_strPathDocuments;
        g_strPathDocuments = QStringLiteral("/tmp/velm-documents");
        CNotesPage::LastFolder().clear();
        p.pDoc->DialogTask(p.Task(0));
        auto* pPage = ShowPage(p, p.Panel()->GetNotesPage());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("/tmp/velm-documents"), CNotesPage::LastFolder());
        {
            CDialogAnswer answer(QStringLiteral("/tmp/My Files/a b.txt"));
            CPPUNIT_ASSERT(pPage->OnCommand(CNotesPage::ID_INSERT_FILE_LINK));
        }
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("file:///tmp/My%20Files/a%20b.txt"), pPage->GetEditor()->toPlainText());
        {
            CDialogAnswer answer{QString()};
            pPage->OnCommand(CNotesPage::ID_INSERT_FOLDER_LINK);
        }
        CPPUNIT_ASSERT_MESSAGE("a cancelled dialog inserts nothing",
                               pPage->GetEditor()->toPlainText() == QStringLiteral("file:///tmp/My%20Files/a%20b.txt"));
        pPage->GetEditor()->clear();
        {
            CDialogAnswer answer(QStringLiteral("/tmp/Work Folder"));
            pPage->OnCommand(CNotesPage::ID_INSERT_FOLDER_LINK);
        }
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("folder:///tmp/Work%20Folder"), pPage->GetEditor()->toPlainText());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("/tmp/Work Folder"), CNotesPage::LastFolder());
        g_strPathDocuments = strDocuments;
        CNotesPage::LastFolder().clear();
        // A link opens only as an address with a scheme or as an existing file or folder;
        // anything else is refused before the desktop service sees it, never run.
        const auto& shellOpen = CVelmoraxHyperEdit::ShellOpen();
        for (const char* pszLink : {"file:///tmp/velm-none/plan%20a.pdf", "folder:///tmp/velm-none/dir"})
            CPPUNIT_ASSERT_MESSAGE(pszLink, !CVelmoraxHyperEdit::OpenLink(QString::fromLatin1(pszLink)));
        for (const char* pszTarget : {"calc.exe", "rm -rf /tmp/x", "\"/tmp/velm-none/x.txt\"", "cmd /c dir"})
            CPPUNIT_ASSERT_MESSAGE(pszTarget, !shellOpen(QString::fromLatin1(pszTarget)));
    }

    // A task's empty texts stay empty (the defaults keep applying); the project edits its
    // fourteen defaults; a double-clicked code is appended to the selected text.
    void testFormatTextsOfATaskAndOfTheProject()
    {
        CPanelProject p(1);
        p.Root()->m_strTextDefaultPosition[0][2] = QStringLiteral("%name%");
        p.pDoc->DialogTask(p.Task(0));
        ShowPage(p, p.Panel()->GetFormatPage());
        auto* pFormats = p.Control<CVelmoraxListCtrlExt>(CFormatPage::IDC_FORMATS);
        auto* pFields = p.Control<CVelmoraxListCtrlExt>(CFormatPage::IDC_FIELDS);
        CPPUNIT_ASSERT_EQUAL(7, pFormats->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(64, pFields->GetRowCount());
        for (int nRow = 0; nRow < 7; ++nRow)
            CPPUNIT_ASSERT_EQUAL(QString(), pFormats->GetItemString(nRow, 2));
        CPPUNIT_ASSERT_EQUAL(CFormatPage::GetFieldDescription(28),
                             LoadResourceString(26330).replace(QStringLiteral("%d"), QStringLiteral("1")));
        const QByteArray before = p.Bytes();
        p.PressOk();
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(QString(), p.Task(0)->GetTextPosition(2, true));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%name%"), p.Task(0)->GetTextPosition(2, false));

        p.pDoc->DialogPack(p.Root());
        auto* pPage = ShowPage(p, p.Panel()->GetFormatPage());
        pFormats = p.Control<CVelmoraxListCtrlExt>(CFormatPage::IDC_FORMATS);
        pFields = p.Control<CVelmoraxListCtrlExt>(CFormatPage::IDC_FIELDS);
        CPPUNIT_ASSERT_EQUAL(14, pFormats->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26236), pFormats->GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26235), pFormats->GetItemString(7, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%name%"), pFormats->GetItemString(2, 2));
        pFormats->SetItemString(8, 2, QStringLiteral("Lot: "));
        pFormats->SetSelectedItem(8);
        pFields->SetSelectedItem(int(CFormatPage::GetFieldCodes().indexOf(QStringLiteral("%code%"))));
        pPage->OnTextAddField();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Lot: %code%"), pFormats->GetItemString(8, 2));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Lot: %code%"), p.Root()->m_strTextDefaultPosition[1][1]);
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
    }

    // The chooser keeps hue and saturation at luminance 180 (black and white become the grey
    // 191); Automatic spreads the hues in list order.
    void testColourChoices()
    {
        const struct {
            COLORREF chosen;
            COLORREF kept;
        } cases[] = {{0x000000, 0xBFBFBF}, {0xFFFFFF, 0xBFBFBF}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.kept, CColorPage::ChosenColor(c.chosen));
        for (COLORREF colour : {COLORREF(0x0000FF), COLORREF(0x20A040), COLORREF(0x804000)}) {
            quint8 h1 = 0, l1 = 0, s1 = 0, h2 = 0, l2 = 0, s2 = 0;
            RgbToHls(colour, h1, l1, s1);
            RgbToHls(CColorPage::ChosenColor(colour), h2, l2, s2);
            CPPUNIT_ASSERT(std::abs(int(h1) - int(h2)) <= 2 && std::abs(int(l2) - 180) <= 2);
        }
        CPanelProject p(1);
        p.pDoc->DialogPack(p.Root());
        auto* pPage = ShowPage(p, p.Panel()->GetColorPage());
        CPPUNIT_ASSERT(!p.Control<QWidget>(CColorPage::IDC_UP)->isEnabled());
        // A project without resources: empty list, and Save empties a stored list.
        CPPUNIT_ASSERT_EQUAL(0, p.Control<CVelmoraxListCtrlExt>(CColorPage::IDC_LIST)->GetRowCount());
        for (int n = 0; n < 3; ++n)
            pPage->AddResurce(0, n + 1, CColorPage::colorNone, nullptr);
        p.Click(CColorPage::IDC_AUTOMATIC);
        const int arrHues[] = {0, 60, 120};
        for (int n = 0; n < 3; ++n)
            CPPUNIT_ASSERT_EQUAL(HlsToRgb(arrHues[n], 180, 240), pPage->GetRowColor(n));
    }

    // Coloured resources first in the stored order, then the others by kind and name; a
    // colour of a resource no longer used disappears with the next save.
    void testColourOrder()
    {
        CPanelProject p(2);
        AddTestAssignment(p.Task(0), 1, 11003, 8 * 3600);
        AddTestAssignment(p.Task(1), 0, 11001, 8 * 3600, 0.5);
        p.Root()->m_resourceColors.AddTail(new CResourceColor(1, 11003, 0x0000C0));
        p.Root()->m_resourceColors.AddTail(new CResourceColor(2, 9999, 0x00C000));
        p.Root()->m_resourceColors.AddTail(new CResourceColor(0, 11001, 0xC00000));
        p.fx.RetakePanel();
        p.pDoc->DialogPack(p.Root());
        auto* pPage = ShowPage(p, p.Panel()->GetColorPage());
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CColorPage::IDC_LIST);
        const auto rows = pPage->GetRows();
        CPPUNIT_ASSERT(rows.size() >= 2);
        CPPUNIT_ASSERT_EQUAL(11003, rows[0][1]);
        CPPUNIT_ASSERT_EQUAL(0x0000C0, rows[0][2]);
        CPPUNIT_ASSERT_EQUAL(11001, rows[1][1]);
        CPPUNIT_ASSERT_EQUAL(0, rows[1][0]);
        for (qsizetype i = 2; i < rows.size(); ++i) {
            CPPUNIT_ASSERT_EQUAL(int(CColorPage::colorNone), rows[i][2]);
            CPPUNIT_ASSERT_MESSAGE("never the same resource twice", !(rows[i][0] == 1 && rows[i][1] == 11003) &&
                                                                        !(rows[i][0] == 0 && rows[i][1] == 11001));
            if (i > 2) {
                CPPUNIT_ASSERT(rows[i - 1][0] <= rows[i][0]);
                if (rows[i - 1][0] == rows[i][0])
                    CPPUNIT_ASSERT(QString::compare(pList->GetItemString(int(i - 1), 2),
                                                    pList->GetItemString(int(i), 2), Qt::CaseInsensitive) <= 0);
            }
        }
        // Moving a row keeps its colour; the saved order is the list order.
        pList->SetSelectedItem(1);
        pPage->OnListResourceSelect();
        CPPUNIT_ASSERT(p.Control<QWidget>(CColorPage::IDC_UP)->isEnabled());
        p.Click(CColorPage::IDC_UP);
        CRecordingMessageBoxPresenter boxes;
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QString(), MessageIds(boxes));
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        QList<std::array<int, 3>> stored;
        for (const CResourceColor* pColor : p.Root()->m_resourceColors)
            stored.append({pColor->m_nKind, pColor->m_nId, pColor->m_nColor});
        CPPUNIT_ASSERT(stored == (QList<std::array<int, 3>>{{0, 11001, 0xC00000}, {1, 11003, 0x0000C0}}));
        // Reset then Save leaves the list empty.
        p.pDoc->DialogPack(p.Root());
        ShowPage(p, p.Panel()->GetColorPage());
        p.Click(CColorPage::IDC_RESET);
        p.PressOk();
        CPPUNIT_ASSERT(p.Root()->m_resourceColors.IsEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProjectPagesTest, "PropertiesPanel");
