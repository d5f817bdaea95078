/*
 * Sends Qt's log messages to the living recorder's list through a static handler. The handler
 * reaches the list through file-level pointers and still passes each message on to the handler
 * installed before.
 */
#include "messagerecorder.h"

namespace {
QStringList* g_messages = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

MessageRecorder::MessageRecorder()
{
    g_messages = &m_messages;
    m_previous = qInstallMessageHandler(&MessageRecorder::handle);
    g_previous = m_previous;
}

MessageRecorder::~MessageRecorder()
{
    qInstallMessageHandler(m_previous);
    g_messages = nullptr;
    g_previous = nullptr;
}

QStringList MessageRecorder::containing(const QString& text) const
{
    return m_messages.filter(text);
}

void MessageRecorder::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
    if (g_previous)
        g_previous(type, context, message);
}
