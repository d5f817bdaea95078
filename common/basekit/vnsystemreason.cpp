#include "vnsystemreason.h"

#include "vnlanguagemanager.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

namespace {

struct ReasonText
{
    int error;
    const char* id;
};

// The reasons a user meets with the files of this program, each with its text.
const ReasonText ReasonTexts[] = {
    { EACCES, "msg_reason_no_permission" },
    { EPERM, "msg_reason_not_permitted" },
    { EIO, "msg_reason_io_error" },
    { ENOSPC, "msg_reason_no_space" },
    { EROFS, "msg_reason_read_only" },
    { EISDIR, "msg_reason_is_folder" },
    { ENOTDIR, "msg_reason_not_folder" },
};

} // namespace

QString VnSystemReason::textId(int error)
{
    for (const ReasonText& reason : ReasonTexts) {
        if (reason.error == error)
            return QString::fromLatin1(reason.id);
    }
    return QString();
}

QString VnSystemReason::text(int error)
{
    const QString id = textId(error);
    if (!id.isEmpty()) {
        // The language manager gives the id back for a text the language does not have.
        const QString own = VnLanguageManager::getInstance()->getText(id, QString());
        if (own != id)
            return own;
    }
    return QString::fromStdString(systemText(error));
}

std::string VnSystemReason::systemText(int error)
{
    static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const char* text = english != locale_t(nullptr) ? strerror_l(error, english) : nullptr;
    return text != nullptr ? std::string(text) : "error " + std::to_string(error);
}
