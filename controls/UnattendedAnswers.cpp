#include "controls/UnattendedAnswers.h"

#include "foundation/UnattendedMode.h"

#include <utility>

namespace
{
std::deque<QString> g_paths;
std::deque<QFont> g_fonts;
std::deque<quint32> g_colours;
std::deque<std::pair<unsigned, unsigned>> g_ranges;

template <typename T> bool TakeFront(std::deque<T>& queue, T& value)
{
    if (queue.empty())
        return false;
    value = std::move(queue.front());
    queue.pop_front();
    return true;
}
} // namespace

void CUnattendedAnswers::PushPath(const QString& strPath)
{
    g_paths.push_back(strPath);
}

void CUnattendedAnswers::PushFont(const QFont& font)
{
    g_fonts.push_back(font);
}

void CUnattendedAnswers::PushColor(quint32 colour)
{
    g_colours.push_back(colour);
}

void CUnattendedAnswers::PushPageRange(unsigned nFrom, unsigned nTo)
{
    g_ranges.emplace_back(nFrom, nTo);
}

void CUnattendedAnswers::Clear()
{
    g_paths.clear();
    g_fonts.clear();
    g_colours.clear();
    g_ranges.clear();
}

bool CUnattendedAnswers::TakePath(QString& strPath)
{
    return TakeFront(g_paths, strPath);
}

bool CUnattendedAnswers::TakeFont(QFont& font)
{
    return TakeFront(g_fonts, font);
}

bool CUnattendedAnswers::TakeColor(quint32& colour)
{
    return TakeFront(g_colours, colour);
}

bool CUnattendedAnswers::TakePageRange(unsigned& nFrom, unsigned& nTo)
{
    std::pair<unsigned, unsigned> range;
    if (!TakeFront(g_ranges, range))
        return false;
    nFrom = range.first;
    nTo = range.second;
    return true;
}

bool CUnattendedAnswers::TakeDialogOk()
{
    return g_nTestModeDialogOk-- > 0;
}
