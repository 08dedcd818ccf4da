#include "BaseCalss/pool/PoolScan.h"

#include "foundation/XmlNode.h"

#include <vector>

namespace
{
void CollectPath(const CXmlNode& from, QStringView strPath, std::vector<_xmlNode*>& nodes)
{
    const qsizetype nSlash = strPath.indexOf(u'/');
    const QStringView strStep = nSlash < 0 ? strPath : strPath.left(nSlash);
    for (CXmlNode child = from.GetFirstChildElement(strStep); !child.IsNull();
         child = child.GetNextSiblingElement(strStep)) {
        if (nSlash < 0)
            nodes.push_back(child.GetRaw());
        else
            CollectPath(child, strPath.mid(nSlash + 1), nodes);
    }
}

void CollectDescendants(const CXmlNode& from, QStringView strName, std::vector<_xmlNode*>& nodes)
{
    for (CXmlNode child = from.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (!child.IsElement())
            continue;
        if (child.IsElementNamed(strName))
            nodes.push_back(child.GetRaw());
        CollectDescendants(child, strName, nodes);
    }
}

int Digits(const QString& strText, qsizetype nFrom, qsizetype nCount)
{
    int nValue = 0;
    for (qsizetype i = nFrom; i < nFrom + nCount; ++i) {
        const char16_t ch = strText[i].unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        nValue = nValue * 10 + (ch - u'0');
    }
    return nValue;
}
} // namespace

CXmlNodeList SelectChildPath(const CXmlNode& from, QStringView strPath)
{
    std::vector<_xmlNode*> nodes;
    CollectPath(from, strPath, nodes);
    return CXmlNodeList(std::move(nodes));
}

CXmlNodeList SelectDescendantsNamed(const CXmlNode& from, QStringView strName)
{
    std::vector<_xmlNode*> nodes;
    CollectDescendants(from, strName, nodes);
    return CXmlNodeList(std::move(nodes));
}

QDate ReadPoolDay(const QString& strText)
{
    if (strText.size() == 10 && strText[4] == u'-' && strText[7] == u'-') {
        const int nYear = Digits(strText, 0, 4);
        const int nMonth = Digits(strText, 5, 2);
        const int nDay = Digits(strText, 8, 2);
        if (nYear >= 0 && nMonth >= 0 && nDay >= 0)
            return QDate(nYear, nMonth, nDay);
    }
    return QDate::fromString(strText, u"yyyy-MM-dd");
}
