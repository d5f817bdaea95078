#include "xrecordbackend.h"

#include "xkeymap.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

// How long the worker waits for the X server to begin or end recording.
constexpr int ServerAnswerMs = 3000;

} // namespace

// Everything one recording needs; the worker owns it from start to end.
struct XRecordBackend::Session
{
    ActionSink sink;
    QByteArray displayName;
    int wakeFd = -1;
    std::promise<QString> started; // empty text: recording
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    bool recording = false; // the server began sending recorded data
    bool ended = false;     // the server ended it

    static void intercept(XPointer closure, XRecordInterceptData* record)
    {
        auto* session = reinterpret_cast<Session*>(closure);
        switch (record->category) {
        case XRecordStartOfData:
            session->recording = true;
            break;
        case XRecordEndOfData:
            session->ended = true;
            break;
        case XRecordFromServer:
            // An event is 32 bytes: type, detail (key code or button), ...
            if (record->data && record->data_len * 4 >= sizeof(xEvent)) {
                const int type = record->data[0] & 0x7f;
                const int detail = record->data[1];
                VN_MACRO_ACTION_INFO action;
                if (inputtap::actionFromXEvent(type, detail, &action) && session->sink)
                    session->sink(action);
            }
            break;
        default:
            break;
        }
        XRecordFreeData(record);
    }

    // Waits up to timeoutMs for the data connection (or the wake-up), then handles what came.
    // Returns false when stop asked to end.
    bool waitAndProcess(int timeoutMs)
    {
        pollfd fds[2] = {{ConnectionNumber(data), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = poll(fds, 2, timeoutMs);
        if (ready > 0 && (fds[1].revents & POLLIN))
            return false;
        XRecordProcessReplies(data);
        return true;
    }

    QString open()
    {
        const char* name = displayName.isEmpty() ? nullptr : displayName.constData();
        control = XOpenDisplay(name);
        if (!control)
            return QStringLiteral("no X display");
        data = XOpenDisplay(name);
        if (!data)
            return QStringLiteral("no second connection to the X display");
        int major = 0;
        int minor = 0;
        if (!XRecordQueryVersion(control, &major, &minor))
            return QStringLiteral("the X server has no RECORD extension");
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(control, "XWAYLAND", &opcode, &event, &error))
            return QStringLiteral("the X server is Xwayland, which does not see the input of other programs");

        XRecordRange* range = XRecordAllocRange();
        if (!range)
            return QStringLiteral("out of memory");
        range->device_events.first = KeyPress;
        range->device_events.last = ButtonRelease; // MotionNotify lies beyond
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        XFree(range);
        if (!context)
            return QStringLiteral("the X server refuses a recording context");
        XSync(control, False);

        if (!XRecordEnableContextAsync(data, context, &Session::intercept, reinterpret_cast<XPointer>(this)))
            return QStringLiteral("the X server does not start recording");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerAnswerMs);
        while (!recording && !ended && std::chrono::steady_clock::now() < deadline) {
            if (!waitAndProcess(50))
                return QStringLiteral("stopped while starting");
        }
        if (!recording)
            return QStringLiteral("the X server does not start recording");
        return {};
    }

    void close()
    {
        if (context) {
            if (recording) {
                XRecordDisableContext(control, context);
                XSync(control, False);
                // Take the server's last answer, which frees what Xlib keeps for the recording.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerAnswerMs);
                while (!ended && std::chrono::steady_clock::now() < deadline) {
                    pollfd fd = {ConnectionNumber(data), POLLIN, 0};
                    poll(&fd, 1, 50);
                    XRecordProcessReplies(data);
                }
            }
            XRecordFreeContext(control, context);
            XSync(control, False);
        }
        if (data)
            XCloseDisplay(data);
        if (control)
            XCloseDisplay(control);
        data = nullptr;
        control = nullptr;
        context = 0;
    }
};

XRecordBackend::XRecordBackend(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
}

XRecordBackend::~XRecordBackend()
{
    stop();
}

bool XRecordBackend::start(ActionSink sink, QString* whyNot)
{
    stop();
    XInitThreads();
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        if (whyNot)
            *whyNot = QStringLiteral("no event descriptor");
        return false;
    }
    auto session = std::make_unique<Session>();
    session->sink = std::move(sink);
    session->displayName = m_displayName.isEmpty() ? qgetenv("DISPLAY") : m_displayName;
    session->wakeFd = m_wakeFd;
    std::future<QString> started = session->started.get_future();
    m_worker = std::thread(&XRecordBackend::run, std::move(session));
    const QString failure = started.get();
    if (failure.isEmpty())
        return true;
    m_worker.join(); // the worker has closed everything and ends by itself
    ::close(m_wakeFd);
    m_wakeFd = -1;
    if (whyNot)
        *whyNot = failure;
    return false;
}

void XRecordBackend::stop()
{
    if (!m_worker.joinable())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    m_worker.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

void XRecordBackend::run(std::unique_ptr<Session> session)
{
    const QString failure = session->open();
    if (!failure.isEmpty()) {
        session->close();
        session->started.set_value(failure);
        return;
    }
    session->started.set_value(QString());
    while (!session->ended && session->waitAndProcess(-1)) {
    }
    session->close();
}
