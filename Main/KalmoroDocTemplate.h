#pragma once

// The single-document template (resource id 22200): the one document CKalmoroDoc, its
// frame CMainFrame and its view CKalmoroView. The first open creates all three (the frame
// builds the view); every later open reuses them. The template owns the document and the
// frame.
#include <QString>

#include <memory>

class CKalmoroDoc;
class CMainFrame;

class CKalmoroDocTemplate
{
public:
    static constexpr unsigned nIdResource = 22200;

    CKalmoroDocTemplate();
    ~CKalmoroDocTemplate();
    CKalmoroDocTemplate(const CKalmoroDocTemplate&) = delete;
    CKalmoroDocTemplate& operator=(const CKalmoroDocTemplate&) = delete;

    // Opens the file into the document (a new project without a path), creating document,
    // frame and view first when none exist. A modified document is asked about first; a
    // refusal returns null. A file that cannot be opened leaves the document's fresh
    // project, which the program goes on with: the document is returned, and bOpened (when
    // given) tells whether the file was read. Afterwards the source kind is 0 unless it is 6
    // or 7. With bMakeVisible the frame is shown with its remembered placement.
    CKalmoroDoc* OpenDocumentFile(const QString& strPath, bool bMakeVisible, bool* pbOpened = nullptr);

    CKalmoroDoc* GetDocument() const { return m_pDocument.get(); }
    CMainFrame* GetFrame() const { return m_pFrame.get(); }
    // Closes and deletes frame and document (the frame's destruction step runs first).
    void CloseAll();

private:
    bool CreateFrame();

    std::unique_ptr<CKalmoroDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pFrame;
};
