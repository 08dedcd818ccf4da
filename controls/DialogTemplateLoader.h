#pragma once

#include <QUiLoader>

class QWidget;

// Builds dialogs from their templates in the resource module: "dialogs/<id>.ui", Qt
// Designer forms with absolute geometry whose controls carry their ids in "ctrlId". The
// program's own control classes named in a form are created here; the rest by Qt.
class CDialogTemplateLoader : public QUiLoader
{
public:
    CDialogTemplateLoader();
    ~CDialogTemplateLoader() override;

    QWidget* createWidget(const QString& strClassName, QWidget* pParent = nullptr,
                          const QString& strName = QString()) override;

    // Resource path of a template.
    static QString GetTemplatePath(int nTemplateId);

    // Moves the controls of template nTemplateId into the dialog and gives it the form's
    // size and title. A template that is not in the resource module leaves the dialog
    // empty (its controls are made at run time); false only when a present form fails to load.
    static bool LoadInto(QWidget* pDialog, int nTemplateId);
    // The same from a form file; false when it is missing or does not load.
    static bool LoadFileInto(QWidget* pDialog, const QString& strPath);
};
