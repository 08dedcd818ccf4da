#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Storage for the nodes of the framework's lists and maps: nodes are carved from blocks of
// a fixed number of nodes and recycled through a free list, as the framework's collections
// allocate. The pool hands out raw storage; the collection constructs and destroys the
// node in it. Blocks are released only by FreeAll (when the collection is emptied).
template <class TNode> class CNodePool
{
public:
    explicit CNodePool(int nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;
    ~CNodePool() { FreeAll(); }

    void* Allocate()
    {
        if (!m_pFree)
            AddBlock();
        CSlot* pSlot = m_pFree;
        m_pFree = pSlot->pNext;
        return pSlot;
    }

    void Release(void* pStorage)
    {
        CSlot* pSlot = static_cast<CSlot*>(pStorage);
        pSlot->pNext = m_pFree;
        m_pFree = pSlot;
    }

    // Frees every block; every node must have been destroyed.
    void FreeAll()
    {
        for (CSlot* pBlock : m_blocks)
            ::operator delete[](pBlock, std::align_val_t(alignof(CSlot)));
        m_blocks.clear();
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
            ::operator new[](sizeof(CSlot) * size_t(m_nBlockSize), std::align_val_t(alignof(CSlot))));
        m_blocks.push_back(pBlock);
        // The first slot of the block is handed out first.
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            pBlock[i].pNext = m_pFree;
            m_pFree = &pBlock[i];
        }
    }

    int m_nBlockSize;
    CSlot* m_pFree = nullptr;
    std::vector<CSlot*> m_blocks;
};
