#pragma once

// A fixed-size array of fields that most shapes leave at their default (user fields, text
// positions, import staging): the storage is allocated on the first write, so a shape that
// never sets one carries a single pointer. Reads through a const reference never allocate
// and see default values; a non-const operator[] allocates, since the caller may write
// through it. Copies are deep.
#include <array>
#include <memory>

template <class T, int N> class CLazyArray
{
public:
    CLazyArray() = default;
    CLazyArray(const CLazyArray& other) { *this = other; }
    CLazyArray& operator=(const CLazyArray& other)
    {
        if (this == &other)
            return *this;
        if (!other.m_pItems)
            m_pItems.reset();
        else if (m_pItems)
            *m_pItems = *other.m_pItems;
        else
            m_pItems = std::make_unique<std::array<T, N>>(*other.m_pItems);
        return *this;
    }

    static constexpr int size() { return N; }
    // Whether any element has been written (or asked for through a non-const reference).
    bool IsAllocated() const { return m_pItems != nullptr; }

    T& operator[](int nIndex) { return Items()[size_t(nIndex)]; }
    const T& operator[](int nIndex) const { return View()[size_t(nIndex)]; }

    // Sets an element; a default value on an array still unallocated allocates nothing.
    void Set(int nIndex, const T& value)
    {
        if (!m_pItems && value == T())
            return;
        Items()[size_t(nIndex)] = value;
    }

    const T* begin() const { return View().data(); }
    const T* end() const { return View().data() + N; }

private:
    std::array<T, N>& Items()
    {
        if (!m_pItems)
            m_pItems = std::make_unique<std::array<T, N>>();
        return *m_pItems;
    }
    const std::array<T, N>& View() const
    {
        static const std::array<T, N> s_defaults{};
        return m_pItems ? *m_pItems : s_defaults;
    }

    std::unique_ptr<std::array<T, N>> m_pItems;
};
