#include "controls/PrintDialog.h"

#include "controls/UnattendedAnswers.h"
#include "platform/ui/PrintInfo.h"

#include <QPrintDialog>

CPrintDialog::CPrintDialog(QWidget* pParent) : CCommonDialog(pParent), m_pPrinter(std::make_unique<QPrinter>()) {}

CPrintDialog::~CPrintDialog() = default;

void CPrintDialog::SetPageRange(unsigned nMin, unsigned nMax)
{
    m_nMin = nMin;
    m_nMax = std::max(nMin, nMax);
}

void CPrintDialog::SetOutputFile(const QString& strPath)
{
    m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    m_pPrinter->setOutputFileName(strPath);
}

void CPrintDialog::ApplyTo(CPrintInfo& info) const
{
    info.SetFromToPage(m_nFrom, m_nTo);
}

QDialog* CPrintDialog::MakeDialog(QWidget* pParent)
{
    auto* pDialog = new QPrintDialog(m_pPrinter.get(), pParent);
    pDialog->setMinMax(int(m_nMin), int(m_nMax));
    pDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    return pDialog;
}

void CPrintDialog::ReadAnswer(QDialog* /*pDialog*/)
{
    if (m_pPrinter->printRange() == QPrinter::PageRange) {
        m_nFrom = unsigned(std::max(0, m_pPrinter->fromPage()));
        m_nTo = unsigned(std::max(0, m_pPrinter->toPage()));
    } else {
        m_nFrom = m_nTo = 0;
    }
}

void CPrintDialog::TakeUnattendedAnswer()
{
    unsigned nFrom = 0;
    unsigned nTo = 0;
    if (CUnattendedAnswers::TakePageRange(nFrom, nTo)) {
        m_nFrom = nFrom;
        m_nTo = nTo;
    }
}
