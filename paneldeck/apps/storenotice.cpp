#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "modestore/storelimits.h"
#include "paneldeck/pages/pagesupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

using modestore::StoreError;

namespace {

// The failures waiting to be told, gathered by the action they came from. It watches the user's
// input on its way to the widgets: a press of a mouse button or a key begins a new action, and
// while a mouse button is held (a slider dragged) nothing is told.
class NoticeQueue : public QObject
{
public:
    explicit NoticeQueue(QObject* parent)
        : QObject(parent)
    {
        if (parent != nullptr)
            parent->installEventFilter(this);
    }

    // Takes the text to be told; an empty keyboard key stands for the user's action at hand.
    bool add(const QString& keyboard, const QString& text, QWidget* parent)
    {
        if (!keyboard.isEmpty() && m_toldKeyboards.contains(keyboard))
            return false;
        Group* group = nullptr;
        if (!keyboard.isEmpty()) {
            for (Group& pending : m_groups) {
                if (pending.keyboard == keyboard)
                    group = &pending;
            }
        } else if (!m_groups.isEmpty() && m_groups.last().keyboard.isEmpty() && m_groups.last().action == m_action) {
            group = &m_groups.last();
        }
        if (group == nullptr) {
            m_groups.append(Group());
            group = &m_groups.last();
            group->keyboard = keyboard;
            group->action = m_action;
        }
        if (!group->texts.contains(text))
            group->texts << text;
        if (group->parent.isNull())
            group->parent = parent;
        schedule();
        return true;
    }

    // Takes the text of a user's action to be told once in the run: never again once taken.
    bool addOnce(const QString& key, const QString& text, QWidget* parent)
    {
        if (m_toldOnce.contains(key))
            return false;
        m_toldOnce.insert(key);
        return add(QString(), text, parent);
    }

    bool pending() const { return !m_groups.isEmpty(); }

    void forget()
    {
        m_groups.clear();
        m_toldKeyboards.clear();
        m_toldOnce.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_held = static_cast<QMouseEvent*>(event)->buttons();
            ++m_action;
            break;
        case QEvent::MouseButtonRelease:
            m_held = static_cast<QMouseEvent*>(event)->buttons();
            if (m_held == Qt::NoButton && pending())
                schedule(); // after the release itself is handled: it may still fail
            break;
        case QEvent::KeyPress:
            ++m_action;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Group
    {
        QString keyboard; // empty: a user action
        quint64 action = 0;
        QStringList texts;
        QPointer<QWidget> parent;
    };

    void schedule()
    {
        if (m_scheduled || m_telling)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] { tellPending(); }, Qt::QueuedConnection);
    }

    // One message for each group, one after the other; what fails while a message is open is
    // told after it.
    void tellPending()
    {
        m_scheduled = false;
        if (m_telling)
            return;
        m_telling = true;
        while (!m_groups.isEmpty() && m_held == Qt::NoButton) {
            const Group group = m_groups.takeFirst();
            if (!group.keyboard.isEmpty())
                m_toldKeyboards.insert(group.keyboard);
            VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"), group.texts.join(QLatin1Char('\n')),
                                  MSG_BUTTON_OK, MSG_ICON_WARNING);
        }
        m_telling = false;
    }

    QList<Group> m_groups;
    QSet<QString> m_toldKeyboards;
    QSet<QString> m_toldOnce;
    quint64 m_action = 0; // counts the presses of mouse buttons and keys
    Qt::MouseButtons m_held = Qt::NoButton;
    bool m_scheduled = false;
    bool m_telling = false;
};

QPointer<NoticeQueue> g_queue;

// The queue of the application; it watches the input from the application's start, so that a
// mouse button held before the first failure is known.
NoticeQueue* noticeQueue()
{
    if (g_queue.isNull() && QCoreApplication::instance() != nullptr)
        g_queue = new NoticeQueue(QCoreApplication::instance());
    return g_queue.data();
}

void watchFromTheStart()
{
    noticeQueue();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFromTheStart)

namespace {

// Why an import was refused, in the user's language.
QString importReason(const StoreError& error)
{
    switch (error.kind) {
    case StoreError::ImportUnreadable:
        return uiText("msg_import_unreadable");
    case StoreError::ImportNotJson:
        return uiText("msg_import_not_json");
    case StoreError::ImportOtherKind:
        return uiText(error.subject == StoreError::Macro ? "msg_import_not_macro" : "msg_import_not_profile");
    case StoreError::ImportBadValue:
        return uiText("msg_import_bad_value").arg(QString::fromStdString(error.detail.empty() ? error.reason : error.detail));
    default:
        return QString();
    }
}

QString nativePath(const std::string& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

// A keyboard by its model and identity.
QString keyboardKey(const HID_DEVICE_LNFO& keyboard)
{
    return QStringLiteral("%1:%2:%3")
        .arg(keyboard.VendorId)
        .arg(keyboard.ProductId)
        .arg(QString::fromStdString(keyboard.DeviceId));
}

} // namespace

QString StoreNotice::text(const StoreError& error)
{
    switch (error.kind) {
    case StoreError::Unwritable:
        return uiText("msg_store_unwritable").arg(nativePath(error.folder()));
    case StoreError::ImportUnreadable:
    case StoreError::ImportNotJson:
    case StoreError::ImportOtherKind:
    case StoreError::ImportBadValue:
        return uiText("msg_import_refused")
            .arg(QFileInfo(QString::fromStdString(error.path)).fileName(), importReason(error));
    case StoreError::ExportFailed:
        return uiText("msg_export_failed").arg(nativePath(error.path));
    case StoreError::LimitReached:
        if (error.subject == StoreError::Macro)
            return uiText("msg_macros_full").arg(int(modestore::limits::MAX_MACROS));
        return uiText("msg_profiles_full").arg(int(modestore::limits::MAX_PROFILES));
    case StoreError::UnlistedFilesFound: {
        const QString folder = nativePath(error.folder());
        QStringList parts;
        if (error.filesTaken > 0)
            parts << uiText(error.subject == StoreError::Macro ? "msg_macros_found" : "msg_profiles_found")
                         .arg(error.filesTaken)
                         .arg(folder);
        if (error.filesSetAside > 0)
            parts << uiText("msg_store_files_set_aside").arg(error.filesSetAside).arg(folder);
        return parts.join(QLatin1Char('\n'));
    }
    case StoreError::ChangeIncomplete:
        return uiText("msg_store_change_incomplete").arg(nativePath(error.folder()));
    case StoreError::ChangeUnreadable:
        return uiText(error.subject == StoreError::Macro ? "msg_store_change_unreadable_macros"
                                                         : "msg_store_change_unreadable_profiles")
            .arg(nativePath(error.folder()));
    case StoreError::FileUnreadable: {
        const char* id = error.subject == StoreError::Macro      ? "msg_store_file_unreadable_macros"
                       : error.subject == StoreError::Settings ? "msg_store_file_unreadable_settings"
                                                                : "msg_store_file_unreadable_profiles";
        return uiText(id).arg(nativePath(error.path), QString::fromStdString(error.reason));
    }
    case StoreError::NotKept:
        return uiText("msg_store_not_kept").arg(nativePath(error.folder()));
    case StoreError::NeedsUnreadable:
        return uiText("msg_macro_not_deleted_unreadable").arg(nativePath(error.path), QString::fromStdString(error.reason));
    case StoreError::None:
    case StoreError::Refused:
        break;
    }
    return QString();
}

bool StoreNotice::tell(const StoreError& error, QWidget* parent)
{
    const QString message = text(error);
    NoticeQueue* queue = noticeQueue();
    if (message.isEmpty() || queue == nullptr)
        return false;
    // A file that cannot be read is so for the whole run, and what it stops is told once.
    if (error.kind == StoreError::FileUnreadable || error.kind == StoreError::NotKept)
        return queue->addOnce(QStringLiteral("%1:%2:%3").arg(error.kind).arg(error.subject).arg(QString::fromStdString(error.path)),
                              message, parent);
    return queue->add(QString(), message, parent);
}

bool StoreNotice::tellForKeyboard(const HID_DEVICE_LNFO& keyboard, const StoreError& error, QWidget* parent)
{
    const QString message = text(error);
    NoticeQueue* queue = noticeQueue();
    if (message.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard), message, parent);
}

bool StoreNotice::tellKeyboardNews(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                                   QWidget* parent)
{
    NoticeQueue* queue = noticeQueue();
    if (text.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard) + QLatin1Char('/') + topic, text, parent);
}

bool StoreNotice::pending()
{
    NoticeQueue* queue = noticeQueue();
    return queue != nullptr && queue->pending();
}

void StoreNotice::forgetRun()
{
    if (NoticeQueue* queue = noticeQueue())
        queue->forget();
}
