#pragma once

// The position breakdown sheet as the document sees it: shown modally for a pack, it
// answers how it ended and, when finished, the positions the user entered: one name per
// position and per position the shares of the tasks in it (task id -> fraction of the
// whole task). The window side registers its sheet (SetPositionSheetRunner); tests register a
// recording one.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CPack;

struct SPositionResult {
    QStringList m_listNames;
    QList<QHash<qint64, double>> m_listShares;
};

class IPositionSheetRunner
{
public:
    // The framework's wizard-finish result.
    static constexpr int nResultFinish = 12325;

    virtual ~IPositionSheetRunner() = default;
    virtual int DoModal(CPack* pPack, SPositionResult& result) = 0;
};

IPositionSheetRunner* GetPositionSheetRunner();
// Registers the sheet; returns the one registered before.
IPositionSheetRunner* SetPositionSheetRunner(IPositionSheetRunner* pSheet);
