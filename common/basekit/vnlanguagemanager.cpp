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
    resetOldHashValue();
    m_texts.clear();

    // A file that is not well-formed gives what was read before the error.
    QDomDocument document;
    if (VnXmlFile::read(path, VnXmlFile::LanguageLimits, document) == VnXmlFile::Status::FileUnreadable)
        return false;

    const QDomElement root = document.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        const QString id = element.attribute(QStringLiteral("id"));
        if (id.isEmpty())
            continue; // a text without an id can never be asked for
        if (!m_texts.texts.contains(id))
            m_texts.order.append(id);
        m_texts.texts.insert(id, element.attribute(QStringLiteral("value")));
    }
    m_texts.indexIds();
    return true;
}

QString VnLanguageManager::getText(QString id, QString)
{
    if (id.isEmpty())
        return id;

    // Follow the chain current text -> previous text -> its id. A chain that comes back to an id
    // it has already tried ends with the id that was asked for.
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
    m_oldTexts = m_texts;
}

void VnLanguageManager::setLanguage(QString name)
{
    m_sLanguage = name;
}

QString VnLanguageManager::getLanguage()
{
    return m_sLanguage;
}
