#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "Main/KalmoroView.h"
#include "platform/ui/WindowMessage.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QAbstractButton>

#include <string>

namespace
{
// What runs between the Delete button and the arrival of its request.
enum class EBetween { nothing, deletedAndAnotherMade, anotherStepUndone };

enum class EElement { link, group };

// Whether a link runs from the task with id nStart to the one with id nFinish.
bool HasLink(const CPack* pRoot, qint64 nStart, qint64 nFinish)
{
    const CTask* pStart = pRoot->GetTaskById(nStart);
    if (!pStart)
        return false;
    for (const CSerial* pSerial : pStart->m_serialsNext) {
        if (pSerial->m_pFinish && pSerial->m_pFinish->m_nId == nFinish)
            return true;
    }
    return false;
}

// Whether the two tasks are in one incompatibility group.
bool InOneGroup(const CPack* pRoot, qint64 nFirst, qint64 nSecond)
{
    const CTask* pFirst = pRoot->GetTaskById(nFirst);
    const CTask* pSecond = pRoot->GetTaskById(nSecond);
    return pFirst && pSecond && pFirst->m_pIncompatibl && pFirst->m_pIncompatibl == pSecond->m_pIncompatibl;
}

// A link or a group of the two tasks, held by the root as the tools leave them.
void Make(EElement element, CPack* pRoot, CTask* pFirst, CTask* pSecond)
{
    if (element == EElement::link) {
        pRoot->m_serials.AddTail(new CSerial(pFirst, pSecond, 0));
        return;
    }
    auto* pGroup = new CIncompatibl;
    pGroup->AddTask(pFirst);
    pGroup->AddTask(pSecond);
    pRoot->m_incompatibls.AddTail(pGroup);
}

bool Holds(EElement element, const CPack* pRoot, qint64 nFirst, qint64 nSecond)
{
    return element == EElement::link ? HasLink(pRoot, nFirst, nSecond) : InOneGroup(pRoot, nFirst, nSecond);
}
} // namespace

// The panel's Delete button of a link or an incompatibility group posts its request naming
// the element by its tasks' ids: a deletion and a new element made before the request
// arrives (as likely as not at the old one's address) leave the new element alone; an undo
// that rebuilds the project meanwhile still deletes the element asked for, after the undo.
class CPanelElementRequestTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPanelElementRequestTest);
    CPPUNIT_TEST(testDeleteRequestNamesTheElement);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDeleteRequestNamesTheElement()
    {
        const struct {
            const char* pszName;
            EElement element;
            EBetween between;
        } cases[] = {
            {"link, nothing in between", EElement::link, EBetween::nothing},
            {"link deleted and another made", EElement::link, EBetween::deletedAndAnotherMade},
            {"link, another step undone", EElement::link, EBetween::anotherStepUndone},
            {"group, nothing in between", EElement::group, EBetween::nothing},
            {"group deleted and another made", EElement::group, EBetween::deletedAndAnotherMade},
            {"group, another step undone", EElement::group, EBetween::anotherStepUndone},
        };
        for (const auto& c : cases) {
            CPanelProject p(4);
            const std::string strCase = c.pszName;
            const qint64 nA = p.Task(0)->m_nId;
            const qint64 nB = p.Task(1)->m_nId;
            const qint64 nC = p.Task(2)->m_nId;
            const qint64 nD = p.Task(3)->m_nId;
            Make(c.element, p.Root(), p.Task(0), p.Task(1));
            p.History()->ClearUndo();
            if (c.between == EBetween::anotherStepUndone) {
                CPPUNIT_ASSERT(p.pDoc->BeginCommand(23249));
                p.Root()->NewTask(p.Root(), 9, QPoint(), p.Root()->GetStartTime(), 0, CPanelProject::nDaySeconds, false,
                                  0);
                CPPUNIT_ASSERT(p.pDoc->EndCommand(23249, false));
            }
            p.fx.RetakePanel();
            if (c.element == EElement::link)
                p.pDoc->DialogSerial(p.Root()->m_serials.GetHead());
            else
                p.pDoc->DialogIncompatibl(p.Root()->m_incompatibls.GetHead());
            CPanelProject::Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.element == EElement::link ? 8 : 9, p.Panel()->GetType());
            auto* pDelete = dynamic_cast<QAbstractButton*>(p.Panel()->Control(CSuperDialog::IDC_DELETE));
            CPPUNIT_ASSERT_MESSAGE(strCase, pDelete != nullptr && pDelete->isVisible());
            // The click posts; the request arrives with the next turn of the event loop.
            pDelete->click();
            CPPUNIT_ASSERT_MESSAGE(strCase, Holds(c.element, p.Root(), nA, nB));
            int nStepsAfter = -1;
            switch (c.between) {
            case EBetween::nothing:
                break;
            case EBetween::deletedAndAnotherMade: {
                const unsigned nMessage =
                    c.element == EElement::link ? CKalmoroView::nMsgDeleteSerial : CKalmoroView::nMsgDeleteIncompatibl;
                const quintptr nAddress = c.element == EElement::link
                                              ? reinterpret_cast<quintptr>(p.Root()->m_serials.GetHead())
                                              : reinterpret_cast<quintptr>(p.Root()->m_incompatibls.GetHead());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qintptr(1), SendWindowMessage(p.fx.View(), nMessage, nAddress));
                CPPUNIT_ASSERT_MESSAGE(strCase, !Holds(c.element, p.Root(), nA, nB));
                Make(c.element, p.Root(), p.Task(2), p.Task(3));
                break;
            }
            case EBetween::anotherStepUndone:
                // The undo paints while it rebuilds the project, so the request may arrive inside
                // it: it then waits for the undo's end. One step undone, one made by the request.
                nStepsAfter = p.UndoCount();
                p.pDoc->OnEditUndo();
                break;
            }
            const int nStepsBefore = p.UndoCount();
            CPanelProject::Settle();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the element asked for is gone", !Holds(c.element, p.Root(), nA, nB));
            if (c.between == EBetween::deletedAndAnotherMade) {
                CPPUNIT_ASSERT_MESSAGE(strCase + ": the new element stays", Holds(c.element, p.Root(), nC, nD));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": the request made no step", nStepsBefore, p.UndoCount());
            } else if (c.between == EBetween::anotherStepUndone) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": the request made its step after the undo", nStepsAfter,
                                             p.UndoCount());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": the request made its step", nStepsBefore + 1, p.UndoCount());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPanelElementRequestTest, "PropertiesPanel");
