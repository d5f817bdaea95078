#pragma once
// Every text the user sees is looked up by id here. The service keeps the texts of the current
// language and of the language loaded before it, so that a text a window kept from the previous
// language is translated into the current one. Texts may be looked up from any thread (a file
// step's reason is worded on the thread that took the step) while the GUI thread loads a language.

#include "basekit_export.h"

#include <QHash>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class BASEKIT_EXPORT VnLanguageManager : public QObject
{
    Q_OBJECT

public:
    // The one instance of the process, created on the first call.
    static VnLanguageManager* getInstance();

    // Loads a language file: an XML document whose root's child elements carry "id" and "value".
    // The texts that were current become the previous ones. False only when the file cannot be
    // opened; the current texts are then empty.
    bool loadLanguage(QString path);

    // The text of an id in the current language; a text of the previous language given in place
    // of an id is translated through its id; otherwise the id itself comes back.
    QString getText(QString id, QString);

    // The first id (in file order) of the previous (true) or current (false) texts whose text
    // equals the given text; empty when none does.
    QString getId(QString text, bool previous);

    // The previous texts become a copy of the current ones.
    void resetOldHashValue();

    void setLanguage(QString name);
    QString getLanguage();

private:
    VnLanguageManager();
    ~VnLanguageManager() override;

    // One language's texts: id -> text, the ids in the order the file first named them, and
    // text -> the first id in that order with this text (built once the file is read, so that
    // translating a text back to its id is one lookup).
    struct TextTable
    {
        QHash<QString, QString> texts;
        QStringList order;
        QHash<QString, QString> firstIds;
        void clear()
        {
            texts.clear();
            order.clear();
            firstIds.clear();
        }
        void indexIds()
        {
            firstIds.clear();
            for (const QString& id : order) {
                const QString text = texts.value(id);
                if (!firstIds.contains(text))
                    firstIds.insert(text, id);
            }
        }
    };

    static QString findId(const TextTable& table, const QString& text);

    mutable QReadWriteLock m_lock; // guards the texts and the language's name
    QString m_sLanguage;
    TextTable m_oldTexts;
    TextTable m_texts;
};
