#pragma once

#include "platform/NodePool.h"
#include "platform/Position.h"

#include <QtGlobal>

#include <type_traits>

// The program's typed pointer list over the framework's pointer list: a doubly linked list
// of pointers. It never deletes its elements; their owner does. A POSITION names one node
// and stays valid until that node is removed, whatever else is inserted or removed.
// Nodes come in blocks (10 unless given; 1: each node on its own, see CNodePool). GetVersion changes with every
// insertion, removal and SetAt, so a caller can keep an index of the elements and know when it went stale; writes
// through the element references (GetAt, GetNext, iterators) do not count.
template <class TYPE> class CTypedPtrListPlus
{
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrListPlus holds pointers");

    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    explicit CTypedPtrListPlus(int nBlockSize = 10) : m_pool(nBlockSize) {}
    CTypedPtrListPlus(const CTypedPtrListPlus&) = delete;
    CTypedPtrListPlus& operator=(const CTypedPtrListPlus&) = delete;
    ~CTypedPtrListPlus() { RemoveAll(); }

    qsizetype GetCount() const { return m_nCount; }
    qsizetype GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    quint64 GetVersion() const { return m_nVersion; }

    // Head and tail; the list must not be empty.
    TYPE& GetHead() { return m_pHead->data; }
    TYPE GetHead() const { return m_pHead->data; }
    TYPE& GetTail() { return m_pTail->data; }
    TYPE GetTail() const { return m_pTail->data; }

    TYPE RemoveHead()
    {
        CNode* pNode = m_pHead;
        TYPE value = pNode->data;
        Unlink(pNode);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* pNode = m_pTail;
        TYPE value = pNode->data;
        Unlink(pNode);
        return value;
    }

    POSITION AddHead(TYPE newElement) { return InsertNode(nullptr, m_pHead, newElement); }
    POSITION AddTail(TYPE newElement) { return InsertNode(m_pTail, nullptr, newElement); }
    // Appends or prepends the elements of another list, keeping their order.
    // The count is taken first, so a list may be added to itself.
    void AddHead(const CTypedPtrListPlus* pNewList)
    {
        const CNode* pNode = pNewList->m_pTail;
        for (qsizetype n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pPrev)
            AddHead(pNode->data);
    }
    void AddTail(const CTypedPtrListPlus* pNewList)
    {
        const CNode* pNode = pNewList->m_pHead;
        for (qsizetype n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pNext)
            AddTail(pNode->data);
    }

    void RemoveAll()
    {
        if (m_pool.IsSingle()) {
            for (CNode* pNode = m_pHead; pNode;) {
                CNode* pNext = pNode->pNext;
                m_pool.Release(pNode);
                pNode = pNext;
            }
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        ++m_nVersion;
        m_pool.FreeAll();
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // The element at rPosition; rPosition moves to the next (previous) one, nullptr after
    // the last (first).
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    TYPE GetNext(POSITION& rPosition) const
    {
        const CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }
    TYPE GetPrev(POSITION& rPosition) const
    {
        const CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return ToNode(position)->data; }
    TYPE GetAt(POSITION position) const { return ToNode(position)->data; }
    void SetAt(POSITION position, TYPE newElement)
    {
        ToNode(position)->data = newElement;
        ++m_nVersion;
    }
    void RemoveAt(POSITION position) { Unlink(ToNode(position)); }

    // Inserting before no position adds at the head, after no position at the tail.
    POSITION InsertBefore(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        CNode* pNode = ToNode(position);
        return InsertNode(pNode->pPrev, pNode, newElement);
    }
    POSITION InsertAfter(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        CNode* pNode = ToNode(position);
        return InsertNode(pNode, pNode->pNext, newElement);
    }

    // The first node holding the value after startAfter (from the head when nullptr).
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* pNode = startAfter ? ToNode(startAfter)->pNext : m_pHead;
        for (; pNode; pNode = pNode->pNext) {
            if (pNode->data == searchValue)
                return ToPosition(pNode);
        }
        return nullptr;
    }
    // The node at a 0-based index; nullptr when out of range.
    POSITION FindIndex(qsizetype nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* pNode = m_pHead;
        while (nIndex-- > 0)
            pNode = pNode->pNext;
        return ToPosition(pNode);
    }

    // Removes the first node holding the value; false when there is none.
    bool Remove(TYPE value)
    {
        const POSITION position = Find(value);
        if (!position)
            return false;
        RemoveAt(position);
        return true;
    }
    bool Contains(TYPE value) const { return Find(value) != nullptr; }

    // Range-for over the elements, head to tail. Removing the element just visited is not
    // allowed during such a loop; use positions for that.
    template <class TRef, class TNodePtr> class CIterator
    {
    public:
        explicit CIterator(TNodePtr pNode) : m_pNode(pNode) {}
        TRef operator*() const { return m_pNode->data; }
        CIterator& operator++()
        {
            m_pNode = m_pNode->pNext;
            return *this;
        }
        bool operator==(const CIterator& other) const { return m_pNode == other.m_pNode; }

    private:
        TNodePtr m_pNode;
    };
    using iterator = CIterator<TYPE&, CNode*>;
    using const_iterator = CIterator<TYPE, const CNode*>;
    iterator begin() { return iterator(m_pHead); }
    iterator end() { return iterator(nullptr); }
    const_iterator begin() const { return const_iterator(m_pHead); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    static POSITION ToPosition(const CNode* pNode) { return reinterpret_cast<POSITION>(const_cast<CNode*>(pNode)); }
    static CNode* ToNode(POSITION position) { return reinterpret_cast<CNode*>(position); }

    POSITION InsertNode(CNode* pPrev, CNode* pNext, TYPE newElement)
    {
        CNode* pNode = new (m_pool.Allocate()) CNode{pNext, pPrev, newElement};
        (pPrev ? pPrev->pNext : m_pHead) = pNode;
        (pNext ? pNext->pPrev : m_pTail) = pNode;
        ++m_nCount;
        ++m_nVersion;
        return ToPosition(pNode);
    }

    void Unlink(CNode* pNode)
    {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
        m_pool.Release(pNode);
        ++m_nVersion;
        if (--m_nCount == 0)
            RemoveAll(); // as the framework: an emptied list gives its blocks back
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    qsizetype m_nCount = 0;
    quint64 m_nVersion = 0;
    CNodePool<CNode> m_pool;
};
