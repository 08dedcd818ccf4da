#pragma once

#include "controls/CommonDialog.h"

#include <QPrinter>

#include <memory>

class CPrintInfo;

// The print dialog over a printer of its own: the page range the document has, the range
// the user chose. The printer (or, when set, a PDF file) is then the device of the print
// loop.
class CPrintDialog : public CCommonDialog
{
public:
    explicit CPrintDialog(QWidget* pParent = nullptr);
    ~CPrintDialog() override;

    // The document's pages, from the print information before the dialog opens.
    void SetPageRange(unsigned nMin, unsigned nMax);
    // Prints into a PDF file instead of a printer.
    void SetOutputFile(const QString& strPath);

    QPrinter& GetPrinter() { return *m_pPrinter; }
    // The chosen range, 0 and 0 for all pages.
    unsigned GetFromPage() const { return m_nFrom; }
    unsigned GetToPage() const { return m_nTo; }
    // Hands the chosen range to the print information.
    void ApplyTo(CPrintInfo& info) const;

protected:
    QDialog* MakeDialog(QWidget* pParent) override;
    void ReadAnswer(QDialog* pDialog) override;
    void TakeUnattendedAnswer() override;

private:
    std::unique_ptr<QPrinter> m_pPrinter;
    unsigned m_nMin = 1;
    unsigned m_nMax = 1;
    unsigned m_nFrom = 0;
    unsigned m_nTo = 0;
};
