#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every message Qt's logging receives while it lives (and passes each on to the handler
// that was installed before), so a test can tell that something stayed silent. One at a time,
// on the GUI thread.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The recorded messages that contain the text.
    QStringList containing(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
