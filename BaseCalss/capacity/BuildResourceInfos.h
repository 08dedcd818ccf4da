#pragma once

#include <QString>
#include <QtGlobal>

class CConfig;
class CControlConfig;
class CPack;
class CProgressPosition;
class CResourceFilter;
class CResourceInfos;

// The capacity engine: fills infos (row kind and member kind already set by the caller)
// with one row per resource or role that the view's filter selects: the demand of the
// pack's tasks on it over time, its volume and cost figures and one task info per
// contributing task; in the capacity views (member kind 2 or 5) also the distribution of
// the members' capacity over the role rows. Progress positions go up to 95 percent; a null
// progress shows none. The window [tFrom, tTo) counts as set when both ends are non-zero.
// layout: the view's layout record (task sort setting sort_item[10], member sort setting
// sort_item[kind], grouping switch group_item, lane packing group_task, structure).
void BuildResourceInfos(CResourceInfos& infos, CProgressPosition* pProgress, const CConfig& config,
                        const CControlConfig& layout, int nViewType, CPack* pPack, const CResourceFilter& filter,
                        qint64 tFrom, qint64 tTo, const QString& strText, bool bTaskView);

// Row kind and member kind the document sets before a build for a view type.
int GetCapacityRowKind(int nViewType);
int GetCapacityMemberKind(int nViewType);
