#pragma once

class QWidget;

// Controls of a dialog are found by their numeric control id, which every control carries
// in the dynamic property "ctrlId" (set by the dialog template or by the code creating it).
constexpr const char* kCtrlIdProperty = "ctrlId";

// The first descendant of the parent with that control id, or nullptr.
QWidget* GetDlgItem(const QWidget* pParent, int nId);
// The control id of a widget; 0 when it has none.
int GetDlgCtrlID(const QWidget* pWidget);
void SetDlgCtrlID(QWidget* pWidget, int nId);
