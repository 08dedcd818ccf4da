#pragma once

#include <cstddef>
#include <new>
#include <vector> // for the users that take it from here

// Storage for the nodes of the framework's lists and maps: nodes are carved from blocks of
// a fixed number of nodes and recycled through a free list, as the framework's collections
// allocate. The pool hands out raw storage; the collection constructs and destroys the
// node in it. Blocks are released only by FreeAll (when the collection is emptied). Each
// block is one allocation whose first slot chains it to the block before.
// A block size of 1 gives every node an allocation of its own, freed on release (a block
// of one node and its chain slot would take twice the bytes): for the many short lists of
// one or two elements. Such a pool does not know its nodes, so the collection releases
// each node before it calls FreeAll.
template <class TNode> class CNodePool
{
public:
    explicit CNodePool(int nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;
    ~CNodePool() { FreeAll(); }

    bool IsSingle() const { return m_nBlockSize == 1; }

    void* Allocate()
    {
        if (IsSingle())
            return ::operator new(sizeof(TNode), std::align_val_t(alignof(TNode)));
        if (!m_pFree)
            AddBlock();
        CSlot* pSlot = m_pFree;
        m_pFree = pSlot->pNext;
        return pSlot;
    }

    void Release(void* pStorage)
    {
        if (IsSingle()) {
            ::operator delete(pStorage, std::align_val_t(alignof(TNode)));
            return;
        }
        CSlot* pSlot = static_cast<CSlot*>(pStorage);
        pSlot->pNext = m_pFree;
        m_pFree = pSlot;
    }

    // Frees every block; every node must have been destroyed (and, in a pool of single
    // nodes, released).
    void FreeAll()
    {
        while (m_pBlocks) {
            CSlot* pBlock = m_pBlocks;
            m_pBlocks = pBlock->pNext;
            ::operator delete[](pBlock, std::align_val_t(alignof(CSlot)));
        }
        m_pFree = nullptr;
    }

private:
    union CSlot {
        CSlot* pNext;
        alignas(TNode) unsigned char storage[sizeof(TNode)];
    };

    void AddBlock()
    {
        CSlot* pBlock = static_cast<CSlot*>(
            ::operator new[](sizeof(CSlot) * size_t(m_nBlockSize + 1), std::align_val_t(alignof(CSlot))));
        pBlock[0].pNext = m_pBlocks;
        m_pBlocks = pBlock;
        // The first node slot of the block is handed out first.
        for (int i = m_nBlockSize; i >= 1; --i) {
            pBlock[i].pNext = m_pFree;
            m_pFree = &pBlock[i];
        }
    }

    int m_nBlockSize;
    CSlot* m_pFree = nullptr;
    CSlot* m_pBlocks = nullptr; // the newest block; each block's first slot links the one before
};
