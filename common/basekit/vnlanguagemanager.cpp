#include "vnlanguagemanager.h"

#include "vnxmlfile.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSet>

VnLanguageManager::VnLanguageManager() = default;
VnLanguageManager::~VnLanguageManager() = default;

VnLanguageManager* VnLanguageManager::getInstance()
{
    // Created once, even when the first calls come from several threads; never destroyed.
    static VnLanguageManager* instance = new VnLanguageManager();
    return instance;
}

bool VnLanguageManager::loadLanguage(QString path)
{
    // A file that is not well-formed gives what was read before the error.
    QDomDocument document;
    const bool opened = VnXmlFile::read(path, VnXmlFile::LanguageLimits, document) != VnXmlFile::Status::FileUnreadable;
    TextTable loaded;
    if (opened) {
        const QDomElement root = document.documentElement();
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!node.isElement())
                continue;
            const QDomElement element = node.toElement();
            const QString id = element.attribute(QStringLiteral("id"));
            if (id.isEmpty())
                continue; // a text without an id can never be asked for
            if (!loaded.texts.contains(id))
                loaded.order.append(id);
            loaded.texts.insert(id, element.attribute(QStringLiteral("value")));
        }
        loaded.indexIds();
    }
    // The texts change in one step for a reader on another thread.
    QWriteLocker locked(&m_lock);
    m_oldTexts = m_texts;
    m_texts = loaded;
    return opened;
}

QString VnLanguageManager::getText(QString id, QString)
{
    if (id.isEmpty())
        return id;

    // Follow the chain current text -> previous text -> its id. A chain that comes back to an id
    // it has already tried ends with the id that was asked for.
    QReadLocker locked(&m_lock);
    QSet<QString> tried;
    QString key = id;
    for (;;) {
        const QString text = m_texts.texts.value(key);
        if (!text.isEmpty())
            return text;
        tried.insert(key);
        const QString previousId = findId(m_oldTexts, key);
        if (previousId.isEmpty())
            return key;
        if (tried.contains(previousId))
            return id;
        key = previousId;
    }
}

QString VnLanguageManager::getId(QString text, bool previous)
{
    QReadLocker locked(&m_lock);
    return findId(previous ? m_oldTexts : m_texts, text);
}

QString VnLanguageManager::findId(const TextTable& table, const QString& text)
{
    if (text.isEmpty())
        return QString(); // an empty text stands for no text and matches nothing
    return table.firstIds.value(text);
}

void VnLanguageManager::resetOldHashValue()
{
    QWriteLocker locked(&m_lock);
    m_oldTexts = m_texts;
}

void VnLanguageManager::setLanguage(QString name)
{
    QWriteLocker locked(&m_lock);
    m_sLanguage = name;
}

QString VnLanguageManager::getLanguage()
{
    QReadLocker locked(&m_lock);
    return m_sLanguage;
}
