#pragma once

// GAEB bills of quantities read into a pack tree: categories become packs, items become
// tasks whose resource record takes quantity, unit, time quota and total.
#include <QString>
#include <QStringView>

class CPack;
class CTask;
class CXmlNode;

// Reads a GAEB DA XML element into the tree of pMain. pPack null: element is the document
// element and fills pMain; otherwise element is a BoQCtgy element read into pPack.
// The prefix "gaeb" must be bound to the document's namespace for selection when the file
// declares one. Raises CXmlError from the DOM; what was read before stays in the tree. At
// the top, an invoice (X89) is refused and a bill without any item raises CXmlError with a
// message.
void LoadGaebXml(CPack* pMain, const CXmlNode& element, CPack* pPack);

// Shared by the GAEB readers.
// CR LF and LF become blanks, runs of blanks shrink to one, both ends are trimmed.
QString NormalizeGaebText(QStringView strText);
// Calendar of the pool's first calendar and the effort-editing flags for the main pack.
void PrepareGaebMainPack(CPack* pMain);
// A pack appended to pTarget's sub-packs: next id, calendar 0, no pool copy.
CPack* AppendGaebPack(CPack* pMain, CPack* pTarget);
// A task appended to pTarget's tasks: next id, calendar 0, the default duration.
CTask* AppendGaebTask(CPack* pMain, CPack* pTarget, qint64 timeStart, qint64 timeFinish);
// The number of tasks in the tree of pMain.
int CountGaebTasks(const CPack* pMain);
// Raises CXmlError with a message when the tree of pMain holds no more tasks than before the
// import: an import that read no item says so instead of reporting an empty project.
void RequireGaebItems(const CPack* pMain, int nTasksBefore);
// Norm in seconds per unit: effort from norm and volume spread over the assignments, the
// duration the effort rounded up to the step time.
void ApplyGaebNorm(CTask* pTask, double dNorm);
