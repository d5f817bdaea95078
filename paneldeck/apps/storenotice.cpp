#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "modestore/storelimits.h"
#include "paneldeck/pages/pagesupport.h"
#include "vnsystemreason.h"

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

#include <algorithm>

using modestore::StoreError;

namespace {

StoreNotice::WayOut& wayOut()
{
    static StoreNotice::WayOut handler;
    return handler;
}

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

    // What a text says of a change of the store that is not complete (named by its record): that
    // it is kept and waits for a file, or that the change at hand was refused because of it.
    enum class Role { Other, ChangeWaits, RefusedForChange };

    // Takes the text to be told; an empty keyboard key stands for the user's action at hand. A
    // text about a change that is not complete names it (record) and says what of it (role); one
    // that can never be completed (given as change) is asked about once in a run. What is told of
    // a keyboard goes into one message with everything else waiting to be told of it (the news of
    // one arrival together), and is told once per keyboard and topic in a run (no topic: its
    // store's failure).
    bool add(const QString& keyboard, const QString& text, QWidget* parent, const QString& record = QString(),
             Role role = Role::Other, const StoreError* change = nullptr, const QString& topic = QString())
    {
        const QString told = topic.isEmpty() ? keyboard : keyboard + QLatin1Char('/') + topic;
        if (!keyboard.isEmpty() && m_toldKeyboards.contains(told))
            return false;
        Group* group = nullptr;
        if (!keyboard.isEmpty()) {
            for (Group& pending : m_groups) {
                if (pending.keyboard == keyboard && !pending.answered)
                    group = &pending;
            }
        } else if (!m_groups.isEmpty() && m_groups.last().keyboard.isEmpty() && !m_groups.last().answered
                   && m_groups.last().action == m_action) {
            group = &m_groups.last();
        }
        if (group == nullptr) {
            m_groups.append(Group());
            group = &m_groups.last();
            group->keyboard = keyboard;
            group->action = m_action;
        }
        bool known = false;
        for (const Note& note : group->notes)
            known = known || note.text == text;
        if (!known)
            group->notes.append(Note{ text, record, told, role });
        if (change != nullptr && wayOut() && !m_asked.contains(record) && !group->asks) {
            m_asked.insert(record);
            group->asks = true;
            group->change = *change;
        }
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

    // Takes a question: asked alone, once, in its turn.
    bool ask(const QString& keyboard, const QString& text, const QVector<QPair<int, QString>>& buttons,
             std::function<void(int)> answered, QWidget* parent)
    {
        for (const Group& pending : qAsConst(m_groups)) {
            if (pending.answered && pending.keyboard == keyboard)
                return false;
        }
        Group question;
        question.keyboard = keyboard;
        question.action = m_action;
        question.notes.append(Note{ text, QString(), QString(), Role::Other });
        question.parent = parent;
        question.buttons = buttons;
        question.answered = std::move(answered);
        m_groups.append(question);
        schedule();
        return true;
    }

    bool pending() const { return !m_groups.isEmpty(); }

    void forget()
    {
        m_groups.clear();
        m_toldKeyboards.clear();
        m_toldOnce.clear();
        m_asked.clear();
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
    // One text to tell; record names the change it is about, when it is one that is not complete
    // (what is told of it is no longer true once the user dropped it).
    struct Note
    {
        QString text;
        QString record;
        QString told; // the keyboard and topic it tells of (empty: the user's action)
        Role role = Role::Other;
    };
    struct Group
    {
        QString keyboard; // empty: a user action
        quint64 action = 0;
        QList<Note> notes;
        QPointer<QWidget> parent;
        bool asks = false; // whether it asks about the change
        StoreError change;
        // A question of its own: its buttons and who takes the answer.
        QVector<QPair<int, QString>> buttons;
        std::function<void(int)> answered;
    };

    void schedule()
    {
        if (m_scheduled || m_telling)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] { tellPending(); }, Qt::QueuedConnection);
    }

    // The notes still waiting that tell of the change the user chose to go on without.
    void forgetNotesOf(const QString& record)
    {
        for (Group& group : m_groups) {
            group.notes.erase(std::remove_if(group.notes.begin(), group.notes.end(),
                                             [&record](const Note& note) { return note.record == record; }),
                              group.notes.end());
        }
        m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [](const Group& group) { return group.notes.isEmpty(); }),
                       m_groups.end());
    }

    // The texts of one message: each a paragraph of its own, set apart by a blank line, so that
    // what one arrival or action found reads as one message of several statements.
    static QString message(const QStringList& texts) { return texts.join(QStringLiteral("\n\n")); }

    // The texts of one message, in order. A change that was refused because an earlier one is not complete
    // yet is not told beside the news that the earlier one is kept and waits: that says already
    // that no change is saved until then, and one message never says of the same change both that
    // it is kept and that nothing was saved.
    static QStringList textsOf(const Group& group)
    {
        QSet<QString> waiting;
        for (const Note& note : group.notes) {
            if (note.role == Role::ChangeWaits)
                waiting.insert(note.record);
        }
        QStringList texts;
        for (const Note& note : group.notes) {
            if (note.role != Role::RefusedForChange || !waiting.contains(note.record))
                texts << note.text;
        }
        return texts;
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
            if (group.answered) {
                unsigned int buttons = 0;
                for (const auto& button : group.buttons)
                    buttons |= unsigned(button.first);
                group.answered(VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"),
                                                     group.notes.value(0).text, buttons, MSG_ICON_QUESTION,
                                                     group.buttons));
                continue;
            }
            if (!group.keyboard.isEmpty()) {
                for (const Note& note : group.notes)
                    m_toldKeyboards.insert(note.told);
            }
            const QStringList texts = textsOf(group);
            if (!group.asks) {
                VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"), message(texts),
                                      MSG_BUTTON_OK, MSG_ICON_WARNING);
                continue;
            }
            const int answer = VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"),
                                                     message(texts + QStringList(uiText("msg_store_change_go_on"))),
                                                     MSG_BUTTON_YES | MSG_BUTTON_NO, MSG_ICON_QUESTION);
            const StoreNotice::WayOut goOn = wayOut();
            if (answer != MSG_BUTTON_YES || !goOn)
                continue;
            forgetNotesOf(QString::fromStdString(group.change.path));
            // Once the message is closed and the program is back in its event loop.
            const StoreError change = group.change;
            QMetaObject::invokeMethod(this, [goOn, change] { goOn(change); }, Qt::QueuedConnection);
        }
        m_telling = false;
    }

    QList<Group> m_groups;
    QSet<QString> m_toldKeyboards;
    QSet<QString> m_toldOnce;
    QSet<QString> m_asked; // the changes asked about in the run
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

namespace {

// The most files a message names; the others are counted.
constexpr int MAX_NAMED_FILES = 3;

// The first MAX_NAMED_FILES of the entries, the others counted.
QString someOf(const QStringList& entries)
{
    QString list = entries.mid(0, MAX_NAMED_FILES).join(QStringLiteral(", "));
    if (entries.size() > MAX_NAMED_FILES)
        list += QLatin1Char(' ') + uiText("msg_store_more_files").arg(entries.size() - MAX_NAMED_FILES);
    return list;
}

// A file's name as the folder holds it, readable also when it is no UTF-8 text.
QString fileName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// The files of a change, by their paths in the folder of its record (error.path).
QString changeFiles(const StoreError& error)
{
    const QDir folder = QFileInfo(QString::fromStdString(error.path)).dir();
    QStringList named;
    for (const std::string& path : error.files)
        named << QDir::toNativeSeparators(folder.relativeFilePath(QString::fromStdString(path)));
    return someOf(named);
}

// Why a file was left out of its list.
QString leftOutWhy(const StoreError& error, StoreError::LeftOutWhy why)
{
    switch (why) {
    case StoreError::NameNotUtf8:
        return uiText("msg_left_out_not_utf8");
    case StoreError::NameNotUsable:
        return uiText("msg_left_out_name_unusable");
    case StoreError::ListFull:
        break;
    }
    if (error.subject == StoreError::Macro)
        return uiText("msg_left_out_macros_full").arg(int(modestore::limits::MAX_MACROS));
    return uiText("msg_left_out_profiles_full").arg(int(modestore::limits::MAX_PROFILES));
}

// The system's reason in the user's language; one that is not the system's is not known to the
// user's language either.
QString reasonText(const modestore::Reason& reason)
{
    return reason.systemError() != 0 ? VnSystemReason::text(reason.systemError()) : uiText("msg_reason_unknown");
}

// The file of a change the message names, by its full path: the first of files, else path.
QString changeFile(const StoreError& error)
{
    return nativePath(error.files.empty() ? error.path : error.files.front());
}

// A folder as the store names it ("/a/b/"), shown without its last separator.
QString nativeFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return nativePath(folder);
}

bool isFolder(const std::string& path)
{
    return !path.empty() && path.back() == '/';
}

// What a load found outside the list: files taken in, set aside.
QStringList foundParts(const StoreError& error)
{
    const std::string& list = error.list.empty() ? error.path : error.list;
    const QString folder = QDir::toNativeSeparators(QFileInfo(QString::fromStdString(list)).path());
    const bool macros = error.subject == StoreError::Macro;
    QStringList parts;
    if (error.filesTaken == 1)
        parts << uiText(macros ? "msg_macro_found" : "msg_profile_found").arg(folder);
    else if (error.filesTaken > 1)
        parts << uiText(macros ? "msg_macros_found" : "msg_profiles_found").arg(error.filesTaken).arg(folder);
    if (error.filesSetAside == 1)
        parts << uiText("msg_store_file_set_aside").arg(folder);
    else if (error.filesSetAside > 1)
        parts << uiText("msg_store_files_set_aside").arg(error.filesSetAside).arg(folder);
    if (!error.namesKept.empty()) {
        QStringList names;
        for (const std::string& name : error.namesKept)
            names << fileName(name);
        parts << uiText("msg_store_names_kept").arg(someOf(names), reasonText(error.namesKeptReason));
    }
    if (!error.leftOut.empty()) {
        QStringList files;
        for (const StoreError::LeftOut& file : error.leftOut)
            files << uiText("msg_left_out_file").arg(fileName(file.name), leftOutWhy(error, file.why));
        parts << uiText("msg_store_files_left_out").arg(folder, someOf(files));
    }
    return parts;
}

// A change that cannot be completed, and the change at hand refused because of it.
QString blockedText(const StoreError& error)
{
    switch (error.cause) {
    case StoreError::NewTextDamaged:
        return uiText("msg_store_change_blocked_damaged").arg(changeFile(error));
    case StoreError::NewTextLost:
        return uiText("msg_store_change_blocked_lost").arg(changeFile(error));
    case StoreError::CannotRead:
        return uiText("msg_store_change_blocked_unread").arg(changeFile(error), reasonText(error.reason));
    case StoreError::CannotWrite:
        break;
    }
    return uiText("msg_store_change_blocked").arg(changeFile(error), reasonText(error.reason));
}

// A file of a set that cannot be read now (or a folder that cannot be listed).
QString unreadableText(const StoreError& error)
{
    const bool folder = isFolder(error.path);
    const char* id = nullptr;
    switch (error.subject) {
    case StoreError::Macro:
        id = folder ? "msg_store_folder_unreadable_macros" : "msg_store_file_unreadable_macros";
        break;
    case StoreError::Settings:
        id = "msg_store_file_unreadable_settings";
        break;
    case StoreError::Profile:
        id = folder ? "msg_store_folder_unreadable_profiles" : "msg_store_file_unreadable_profiles";
        break;
    }
    return uiText(id).arg(folder ? nativeFolder(error.path) : nativePath(error.path), reasonText(error.reason));
}

// The message of the failure or news itself.
QString mainText(const StoreError& error)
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
    case StoreError::ChangeKept:
        return uiText("msg_store_change_kept").arg(changeFile(error), reasonText(error.reason));
    case StoreError::ChangeIncomplete:
        if (error.files.empty())
            return uiText("msg_store_change_incomplete_folder").arg(nativePath(error.folder()));
        return uiText("msg_store_change_incomplete").arg(changeFile(error), reasonText(error.reason));
    case StoreError::ChangeUnreadable:
        return uiText(error.subject == StoreError::Macro ? "msg_store_change_unreadable_macros"
                                                         : "msg_store_change_unreadable_profiles")
            .arg(nativePath(error.folder()), changeFiles(error));
    case StoreError::ChangeBlocked:
        return blockedText(error);
    case StoreError::ChangeDropped:
        if (error.files.empty())
            return uiText("msg_store_change_dropped_none");
        return uiText("msg_store_change_dropped").arg(nativePath(error.folder()), changeFiles(error));
    case StoreError::ChangeNotDropped:
        return uiText("msg_store_change_not_dropped").arg(nativePath(error.path), reasonText(error.reason));
    case StoreError::FileUnreadable:
        return unreadableText(error);
    case StoreError::NotKept:
        if (error.refusedBy == StoreError::ChangeUnreadable)
            return uiText("msg_store_not_kept_unfinished");
        return uiText("msg_store_not_kept").arg(isFolder(error.path) ? nativeFolder(error.path) : nativePath(error.path));
    case StoreError::NeedsUnreadable:
        if (error.refusedBy == StoreError::ChangeUnreadable)
            return uiText("msg_macro_not_deleted_unfinished");
        return uiText("msg_macro_not_deleted_unreadable")
            .arg(isFolder(error.path) ? nativeFolder(error.path) : nativePath(error.path), reasonText(error.reason));
    case StoreError::UnlistedFilesFound:
    case StoreError::None:
    case StoreError::Refused:
        break;
    }
    return QString();
}

} // namespace

QString StoreNotice::text(const StoreError& error)
{
    QStringList parts;
    const QString main = mainText(error);
    if (!main.isEmpty())
        parts << main;
    if (error.failed())
        parts << foundParts(error);
    return parts.join(QLatin1Char('\n'));
}

namespace {

using Role = NoticeQueue::Role;

// The record of the change that is not complete a message tells of; empty for others.
QString changeToldOf(const StoreError& error)
{
    switch (error.kind) {
    case StoreError::ChangeUnreadable:
    case StoreError::ChangeBlocked:
    case StoreError::ChangeIncomplete:
    case StoreError::ChangeKept:
        return QString::fromStdString(error.path);
    default:
        return QString();
    }
}

// What the message says of that change.
Role roleOf(const StoreError& error)
{
    if (error.kind == StoreError::ChangeIncomplete || error.kind == StoreError::ChangeKept)
        return Role::ChangeWaits;
    const bool refused = error.kind == StoreError::ChangeBlocked
        && (error.cause == StoreError::CannotWrite || error.cause == StoreError::CannotRead);
    return refused ? Role::RefusedForChange : Role::Other;
}

// The change a message asks about: one that can never be completed, its new texts damaged or lost.
const StoreError* changeAskedAbout(const StoreError& error)
{
    const bool never = error.kind == StoreError::ChangeUnreadable
        || (error.kind == StoreError::ChangeBlocked
            && (error.cause == StoreError::NewTextDamaged || error.cause == StoreError::NewTextLost));
    return never ? &error : nullptr;
}

} // namespace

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
    return queue->add(QString(), message, parent, changeToldOf(error), roleOf(error), changeAskedAbout(error));
}

bool StoreNotice::tellForKeyboard(const HID_DEVICE_LNFO& keyboard, const StoreError& error, QWidget* parent)
{
    const QString message = text(error);
    NoticeQueue* queue = noticeQueue();
    if (message.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard), message, parent, changeToldOf(error), roleOf(error),
                      changeAskedAbout(error));
}

bool StoreNotice::tellKeyboardNews(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                                   QWidget* parent)
{
    NoticeQueue* queue = noticeQueue();
    if (text.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard), text, parent, QString(), NoticeQueue::Role::Other, nullptr, topic);
}

bool StoreNotice::askKeyboard(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                              const QVector<QPair<int, QString>>& buttons, std::function<void(int)> answered,
                              QWidget* parent)
{
    NoticeQueue* queue = noticeQueue();
    if (text.isEmpty() || buttons.isEmpty() || !answered || queue == nullptr)
        return false;
    return queue->ask(keyboardKey(keyboard) + QLatin1Char('?') + topic, text, buttons, std::move(answered), parent);
}

bool StoreNotice::pending()
{
    NoticeQueue* queue = noticeQueue();
    return queue != nullptr && queue->pending();
}

void StoreNotice::setWayOut(WayOut goOn)
{
    wayOut() = std::move(goOn);
}

void StoreNotice::forgetRun()
{
    if (NoticeQueue* queue = noticeQueue())
        queue->forget();
}
