#pragma once

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// The framework's growable array of values (the base of the program's CQArray and
// CTypedPtrArrayPlus). Indexes are 0-based; an index out of range throws std::out_of_range
// instead of reading past the end. Not copyable (use Copy), as the framework's array.
template <class TYPE> class CArray
{
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;
    ~CArray() = default;

    qsizetype GetSize() const { return qsizetype(m_elements.size()); }
    qsizetype GetCount() const { return qsizetype(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    qsizetype GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised; nGrowBy is accepted for the framework's callers.
    void SetSize(qsizetype nNewSize, qsizetype nGrowBy = -1)
    {
        Q_UNUSED(nGrowBy);
        m_elements.resize(size_t(std::max<qsizetype>(nNewSize, 0)));
    }
    void FreeExtra() { m_elements.shrink_to_fit(); }
    void RemoveAll() { m_elements.clear(); }

    const TYPE& GetAt(qsizetype nIndex) const { return m_elements.at(size_t(nIndex)); }
    void SetAt(qsizetype nIndex, const TYPE& newElement) { m_elements.at(size_t(nIndex)) = newElement; }
    TYPE& ElementAt(qsizetype nIndex) { return m_elements.at(size_t(nIndex)); }
    const TYPE& operator[](qsizetype nIndex) const { return m_elements.at(size_t(nIndex)); }
    TYPE& operator[](qsizetype nIndex) { return m_elements.at(size_t(nIndex)); }
    TYPE* GetData() { return m_elements.data(); }
    const TYPE* GetData() const { return m_elements.data(); }

    // Sets the element, growing the array when the index is past its end.
    void SetAtGrow(qsizetype nIndex, const TYPE& newElement)
    {
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        SetAt(nIndex, newElement);
    }
    // Appends; returns the new element's index.
    qsizetype Add(const TYPE& newElement)
    {
        m_elements.push_back(newElement);
        return GetSize() - 1;
    }
    qsizetype Add(TYPE&& newElement)
    {
        m_elements.push_back(std::move(newElement));
        return GetSize() - 1;
    }
    // Appends the elements of another array; returns the index of the first appended one.
    qsizetype Append(const CArray& other)
    {
        const qsizetype nOld = GetSize();
        if (this == &other) {
            m_elements.reserve(m_elements.size() * 2);
            std::copy_n(m_elements.begin(), nOld, std::back_inserter(m_elements));
        } else {
            m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
        }
        return nOld;
    }
    void Copy(const CArray& other)
    {
        if (this != &other)
            m_elements = other.m_elements;
    }
    // Inserts nCount copies at nIndex; an index past the end grows the array first.
    void InsertAt(qsizetype nIndex, const TYPE& newElement, qsizetype nCount = 1)
    {
        if (nIndex > GetSize())
            SetSize(nIndex);
        m_elements.insert(m_elements.begin() + nIndex, size_t(std::max<qsizetype>(nCount, 0)), newElement);
    }
    void InsertAt(qsizetype nStartIndex, const CArray* pNewArray)
    {
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        const std::vector<TYPE> copy = pNewArray->m_elements;
        m_elements.insert(m_elements.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // Removes nCount elements from nIndex; a range past the end throws std::out_of_range.
    void RemoveAt(qsizetype nIndex, qsizetype nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            throw std::out_of_range("CArray::RemoveAt");
        m_elements.erase(m_elements.begin() + nIndex, m_elements.begin() + nIndex + nCount);
    }

    auto begin() { return m_elements.begin(); }
    auto end() { return m_elements.end(); }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    std::vector<TYPE> m_elements;
};
