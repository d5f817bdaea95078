#pragma once
// The file dialogs of the pages that import and export files: the standard dialogs, or, in tests,
// a responder that stands in for the user.

#include <QString>

#include <functional>

class QWidget;

class VnFileDialog
{
public:
    enum Kind {
        OpenFile, // an existing file to read
        SaveFile, // a file to write
    };

    // The chosen path; empty when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);

    // Stands in for the user: when set, no dialog opens and the responder's answer is the chosen
    // path (empty for a cancel). Tests use it.
    using Responder = std::function<QString(Kind kind, const QString& caption, const QString& dir, const QString& filter)>;
    static void setResponder(Responder responder);

private:
    static Responder s_responder;
};
