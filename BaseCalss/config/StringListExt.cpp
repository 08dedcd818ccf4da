#include "BaseCalss/config/StringListExt.h"

#include "foundation/XmlError.h"

qsizetype CStringListExt::AddTail(const QString& strEntry)
{
    m_list.append(strEntry);
    return m_list.size() - 1;
}

void CStringListExt::RemoveAt(qsizetype nPosition)
{
    if (nPosition >= 0 && nPosition < m_list.size())
        m_list.removeAt(nPosition);
}

qsizetype CStringListExt::Find(const QString* pstrText, qsizetype nStartAfter) const
{
    if (pstrText == nullptr)
        throw CXmlError(Com::E_FAIL, QStringLiteral("CStringListExt::Find without a text"));
    for (qsizetype i = qMax<qsizetype>(nStartAfter + 1, 0); i < m_list.size(); ++i) {
        if (m_list.at(i).compare(*pstrText, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
