#pragma once

// The multi-line editor of notes: text that starts with one of the link prefixes
// ("http://", "file://", "mailto:" ...) up to the next blank or line end is underlined as a
// link, and a click on it opens it through the shell. File and folder links are handed
// over as quoted paths.
#include <QStringList>
#include <QTextEdit>

#include <functional>

class CVelmoraxHyperEdit : public QTextEdit
{
public:
    explicit CVelmoraxHyperEdit(QWidget* pParent = nullptr);
    ~CVelmoraxHyperEdit() override;

    // The link prefixes, in the order they are tried.
    static const QStringList& GetLinkPrefixes();
    // The link that covers a character offset of the plain text, with its start; empty
    // when the offset is in no link.
    QString GetLinkAt(int nOffset, int* pStart = nullptr) const;
    // A click on a link: releases the mouse and opens it.
    virtual void OnClickHyperlink(int nOffset, const QString& strLink);

    // Opens a link text (or the string of an id up to 65535) through the shell; true when
    // the shell took it. "file://" and "folder://" links become quoted paths with "%20"
    // read as blanks; other links are handed over unchanged.
    static bool OpenLink(const QString& strLink);
    static bool OpenLink(unsigned nStringId);
    // The text OpenLink hands to the shell for a link.
    static QString ShellTextOfLink(const QString& strLink);
    // The shell's "open"; tests replace it. The default opens quoted paths as local files
    // and anything else as an address.
    static std::function<bool(const QString&)>& ShellOpen();

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    class CLinkHighlighter;
    CLinkHighlighter* m_pHighlighter;
};
