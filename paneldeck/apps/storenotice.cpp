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

    // Takes the text to be told; an empty keyboard key stands for the user's action at hand. A
    // text about a change that cannot be completed names it (record); one that can never be
    // completed (given as change) is asked about once in a run. What is told of a keyboard goes
    // into one message with everything else waiting to be told of it (the news of one arrival
    // together), and is told once per keyboard and topic in a run (no topic: its store's failure).
    bool add(const QString& keyboard, const QString& text, QWidget* parent, const QString& record = QString(),
             const StoreError* change = nullptr, const QString& topic = QString())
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
            group->notes.append(Note{ text, record, told });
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
        question.notes.append(Note{ text, QString(), QString() });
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
    // One text to tell; record names the change it is about, when it is one that cannot be
    // completed (what is told of it is no longer true once the user dropped it).
    struct Note
    {
        QString text;
        QString record;
        QString told; // the keyboard and topic it tells of (empty: the user's action)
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
            QStringList texts;
            for (const Note& note : group.notes) {
                texts << note.text;
                if (!group.keyboard.isEmpty())
                    m_toldKeyboards.insert(note.told);
            }
            if (!group.asks) {
                VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"), message(texts),
                                      MSG_BUTTON_OK, MSG_ICON_WARNING);
                continue;
            }
            texts << uiText("msg_store_change_go_on");
            const int answer = VnMsgWnd::MessageBoxW(group.parent.data(), uiText("msg_warning"),
                                                     message(texts), MSG_BUTTON_YES | MSG_BUTTON_NO,
                                                     MSG_ICON_QUESTION);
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

// Why a file of a change cannot take its part.
QString changeCause(const StoreError& error)
{
    switch (error.cause) {
    case StoreError::NewTextDamaged:
        return uiText("msg_store_new_text_damaged");
    case StoreError::NewTextLost:
        return uiText("msg_store_new_text_lost");
    case StoreError::CannotWrite:
        break;
    }
    return QString::fromStdString(error.reason);
}

// What a load found outside the list: files taken in, set aside.
QStringList foundParts(const StoreError& error)
{
    const std::string& list = error.list.empty() ? error.path : error.list;
    const QString folder = QDir::toNativeSeparators(QFileInfo(QString::fromStdString(list)).path());
    QStringList parts;
    if (error.filesTaken > 0)
        parts << uiText(error.subject == StoreError::Macro ? "msg_macros_found" : "msg_profiles_found")
                     .arg(error.filesTaken)
                     .arg(folder);
    if (error.filesSetAside > 0)
        parts << uiText("msg_store_files_set_aside").arg(error.filesSetAside).arg(folder);
    if (!error.namesKept.empty()) {
        QStringList names;
        for (const std::string& name : error.namesKept)
            names << fileName(name);
        parts << uiText("msg_store_names_kept").arg(someOf(names), QString::fromStdString(error.namesKeptReason));
    }
    if (!error.leftOut.empty()) {
        QStringList files;
        for (const StoreError::LeftOut& file : error.leftOut)
            files << uiText("msg_left_out_file").arg(fileName(file.name), leftOutWhy(error, file.why));
        parts << uiText("msg_store_files_left_out").arg(folder, someOf(files));
    }
    return parts;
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
    case StoreError::ChangeIncomplete:
        return uiText("msg_store_change_incomplete").arg(nativePath(error.folder()));
    case StoreError::ChangeUnreadable:
        return uiText(error.subject == StoreError::Macro ? "msg_store_change_unreadable_macros"
                                                         : "msg_store_change_unreadable_profiles")
            .arg(nativePath(error.path), changeFiles(error));
    case StoreError::ChangeBlocked:
        return uiText("msg_store_change_blocked")
            .arg(nativePath(error.path), changeFiles(error), changeCause(error));
    case StoreError::ChangeDropped:
        if (error.files.empty())
            return uiText("msg_store_change_dropped_none").arg(nativePath(error.path));
        return uiText("msg_store_change_dropped").arg(nativePath(error.path), changeFiles(error));
    case StoreError::ChangeNotDropped:
        return uiText("msg_store_change_not_dropped").arg(nativePath(error.path), QString::fromStdString(error.reason));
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

// The record of the change that cannot be completed a message tells of; empty for others.
QString changeToldOf(const StoreError& error)
{
    const bool change = error.kind == StoreError::ChangeUnreadable || error.kind == StoreError::ChangeBlocked;
    return change ? QString::fromStdString(error.path) : QString();
}

// The change a message asks about: one that can never be completed, its new texts damaged or lost.
const StoreError* changeAskedAbout(const StoreError& error)
{
    const bool never = error.kind == StoreError::ChangeUnreadable
        || (error.kind == StoreError::ChangeBlocked && error.cause != StoreError::CannotWrite);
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
    return queue->add(QString(), message, parent, changeToldOf(error), changeAskedAbout(error));
}

bool StoreNotice::tellForKeyboard(const HID_DEVICE_LNFO& keyboard, const StoreError& error, QWidget* parent)
{
    const QString message = text(error);
    NoticeQueue* queue = noticeQueue();
    if (message.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard), message, parent, changeToldOf(error), changeAskedAbout(error));
}

bool StoreNotice::tellKeyboardNews(const HID_DEVICE_LNFO& keyboard, const QString& topic, const QString& text,
                                   QWidget* parent)
{
    NoticeQueue* queue = noticeQueue();
    if (text.isEmpty() || queue == nullptr)
        return false;
    return queue->add(keyboardKey(keyboard), text, parent, QString(), nullptr, topic);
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
