#pragma once

// The holiday picker of the calendar page's import: the source calendars of a loaded
// holiday source in a combo box and, for the chosen one, its days from the current year
// on, grouped under year rows with a tick each. At OK it names the chosen source calendar
// and the dates left unticked; the page does the import. The source document is handed in
// before the dialog opens and released with the dialog.
#include "controls/VelmoraxDialog.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/XmlDocument.h"

#include <QList>
#include <QString>

class CIconEditListCtrlExt;
class CImageList;
class CVelmoraxComboBox;

class CCalendarImportDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20083;
    static constexpr int nHelpId = 21940;
    static constexpr unsigned nImagesId = 15204;
    enum { IDC_LIST = 17299, IDC_CALENDAR = 15460, IDC_HELP = 15239 };
    // Tick states of column 0 (images of 15204).
    enum { stateOff = 0, stateOn = 1, statePartly = 2 };

    CCalendarImportDialog();
    ~CCalendarImportDialog() override;

    CIconEditListCtrlExt* m_listDays = nullptr;
    CVelmoraxComboBox* m_comboCalendar = nullptr;
    CXmlDocument m_pSourceDocument;
    int m_nSourceCalendarId = -1;
    // Model times (00:00) of the day rows left unticked at OK, in list order.
    QList<qint64> m_arrayExcluded;

    // The dialog memory of one program run: empty at start, written at closing.
    static QString s_strColumnWidths;
    static QString s_strColumnVisibility;
    static QString s_strWindowPlacement;

    // Where the holiday source of the program language is: the configured holiday service.
    static QString GetSourceLocation();
    // Loads the source: a local file (a path or a "file:" URL), or the configured service
    // when the location is an https address. No other address is fetched.
    static bool LoadSource(const QString& strLocation, CXmlDocument& document);

    void ReloadItems();
    // Sets a row's tick and keeps its year row and its day rows in step.
    void SetStatus(int nRow, int nState);
    void OnCalendarSelect();
    // Year rows in the highlight colour, the selected one darker; day rows unchanged.
    static void GetRowColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                            void* pContext);
    // The highlight colour darkened for the selected year row: luminance - 46, at most 160.
    static COLORREF SelectedYearColor(COLORREF colour);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void done(int nResult) override;
    // A click on a row's tick: ticks an unticked or partly ticked row, unticks a ticked one.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnDestroy();
    void DoDataExchange(bool bSave);
    int YearRowOf(int nRow) const;

    CImageList* m_pImages = nullptr;
    bool m_bDestroyed = false;
};
