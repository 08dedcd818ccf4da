// The review prompt's answers and the feedback dialog: OK only with a text, the e-mail
// address check with message 31214, and the answers through the document's review.
#include "dialogs/FeedbackDialog.h"
#include "dialogs/ReviewDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// Records the boxes and answers OK.
class CBoxes : public CMessageBoxPresenter
{
public:
    CBoxes() : m_pPrevious(GetMessageBoxPresenter()) { SetMessageBoxPresenter(this); }
    ~CBoxes() override { SetMessageBoxPresenter(m_pPrevious); }
    qint64 Present(const SMessageBoxRequest& request) override
    {
        m_ids << request.nMessageId;
        m_flags << request.nFlags;
        return 1;
    }
    QList<int> m_ids;
    QList<quint32> m_flags;

private:
    CMessageBoxPresenter* m_pPrevious;
};

template <class T> T* Item(const CVelmoraxDialog& dialog, int nId)
{
    return dynamic_cast<T*>(dialog.GetDlgItem(nId));
}

// The address rule written out plainly.
bool PlainAccepted(const QString& str)
{
    int nAt = 0;
    int nAtPos = -1;
    for (int i = 0; i < str.size(); ++i) {
        if (str[i] == u' ' || str[i] == u'\t')
            return false;
        if (str[i] == u'@') {
            ++nAt;
            nAtPos = i;
        }
    }
    if (nAt != 1 || nAtPos == 0)
        return false;
    for (int i = nAtPos + 1; i < str.size(); ++i)
        if (str[i] == u'.')
            return i > nAtPos + 1 && i < str.size() - 1;
    return false;
}
} // namespace

class CReviewFeedbackTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CReviewFeedbackTest);
    CPPUNIT_TEST(testReviewAnswers);
    CPPUNIT_TEST(testOkNeedsText);
    CPPUNIT_TEST(testAddresses);
    CPPUNIT_TEST(testGeneratedAddressesAgainstPlainRule);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReviewAnswers()
    {
        for (const int nId :
             {int(CReviewDialog::IDC_RATE), int(CReviewDialog::IDC_FEEDBACK), int(CReviewDialog::IDC_LATER)}) {
            CReviewDialog dialog;
            CPPUNIT_ASSERT(dialog.Create());
            QTest::mouseClick(Item<QAbstractButton>(dialog, nId), Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL(nId, dialog.GetEndResult());
        }
        CReviewDialog dialog;
        CPPUNIT_ASSERT(dialog.Create());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetEndResult());
    }

    void testOkNeedsText()
    {
        CFeedbackDialog dialog;
        CPPUNIT_ASSERT(dialog.Create());
        QWidget* pOk = dialog.GetDlgItem(1);
        auto* pText = Item<QPlainTextEdit>(dialog, CFeedbackDialog::IDC_TEXT);
        CPPUNIT_ASSERT(pText);
        CPPUNIT_ASSERT(!pText->placeholderText().isEmpty());
        CPPUNIT_ASSERT(!pOk->isEnabled());
        QTest::keyClicks(pText->viewport(), QStringLiteral("G"));
        CPPUNIT_ASSERT(pOk->isEnabled());
        QTest::keyClick(pText->viewport(), Qt::Key_Backspace);
        CPPUNIT_ASSERT(!pOk->isEnabled());
        pText->setPlainText(QStringLiteral("Good program."));
        Item<QLineEdit>(dialog, CFeedbackDialog::IDC_NAME)->setText(QStringLiteral("Ann"));
        Item<QLineEdit>(dialog, CFeedbackDialog::IDC_EMAIL)->setText(QStringLiteral("  ann@example.org "));
        QTest::mouseClick(Item<QAbstractButton>(dialog, 1), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Ann"), dialog.m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("ann@example.org"), dialog.m_strEmail.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Good program."), dialog.m_strText.toStdString());
    }

    void testAddresses()
    {
        const struct {
            const char* address;
            bool bAccepted;
        } cases[] = {
            {"", true},         {"   ", true},       {"a@b.c", true},    {"first.last@mail.example.org", true},
            {"@b.c", false},    {"a@bc", false},     {"a@.bc", false},   {"a@bc.", false},
            {"a b@c.d", false}, {"a\tb@c.d", false}, {"a@b@c.d", false}, {"ab.c", false},
        };
        for (const auto& c : cases) {
            CBoxes boxes;
            CFeedbackDialog dialog;
            CPPUNIT_ASSERT(dialog.Create());
            Item<QPlainTextEdit>(dialog, CFeedbackDialog::IDC_TEXT)->setPlainText(QStringLiteral("x"));
            Item<QLineEdit>(dialog, CFeedbackDialog::IDC_EMAIL)->setText(QString::fromLatin1(c.address));
            QTest::mouseClick(Item<QAbstractButton>(dialog, 1), Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.address, c.bAccepted, dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.address, c.bAccepted ? 0 : 1, int(boxes.m_ids.size()));
            if (!c.bAccepted) {
                CPPUNIT_ASSERT_EQUAL(31214, boxes.m_ids[0]);
                CPPUNIT_ASSERT_EQUAL(MB_ICONEXCLAMATION, boxes.m_flags[0] & 0xF0u);
            }
        }
    }

    void testGeneratedAddressesAgainstPlainRule()
    {
        QRandomGenerator random(105);
        const QString strAlphabet = QStringLiteral("ab.@ \t");
        for (int i = 0; i < 3000; ++i) {
            QString str;
            const int nLength = random.bounded(9);
            for (int k = 0; k < nLength; ++k)
                str += strAlphabet[random.bounded(strAlphabet.size())];
            CPPUNIT_ASSERT_EQUAL_MESSAGE(str.toStdString(), PlainAccepted(str),
                                         CFeedbackDialog::IsAddressAccepted(str));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CReviewFeedbackTest, "ShellDialogs");
