#pragma once

// Links and incompatibility groups named in posted view messages by the ids of their tasks,
// never by their addresses: a message handled after an undo or a deletion finds the element
// again in the live project, or finds nothing.
//
//   delete link (1037), change link type (1030): wParam the start task's id + (the link's own
//   type + 1) << 58, lParam the finish task's id * 8 + the type (the link's own for 1037, the
//   new one for 1030);
//   delete group (1035): wParam the id of one of its tasks, lParam nGroupTag.
//
// A link between projects is not in its tasks' lists: it is named by a ticket (wParam) that
// holds its two task UUIDs, lParam nTicketBit + the type. Edit link (1048) and edit group
// (1034) take the same forms.
//
// A link's lParam is thus 8 or more. Synchronous senders may still pass an address in wParam
// with lParam 0 (1037, 1035) or the type alone (1030, below 8); the handlers look such an
// address up in the live tree.
#include <QtGlobal>

class CIncompatibl;
class CPack;
class CSerial;

namespace ElementParams
{
constexpr quint64 nTypeBits = 8;
constexpr quint64 nGroupTag = 1;
constexpr quint64 nTicketBit = quint64(1) << 62;
// Task ids stay below 1 << 58; the bits above hold the link's own type + 1 in wParam.
constexpr int nOwnTypeShift = 58;

// False when the link cannot be named (a link with a missing end and no UUIDs).
bool SerialParams(const CSerial& serial, int nType, quint64& wParam, quint64& lParam);
inline bool IsSerialIdForm(quint64 lParam)
{
    return lParam >= nTypeBits;
}
// The link of the parameters in the tree of pRoot, null when gone; *pnType takes the type.
CSerial* FindSerial(const CPack* pRoot, quint64 wParam, quint64 lParam, int* pnType = nullptr);
bool GroupParams(const CIncompatibl& group, quint64& wParam, quint64& lParam);
CIncompatibl* FindGroup(const CPack* pRoot, quint64 wParam);
} // namespace ElementParams
