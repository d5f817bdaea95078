#include "paneldeck/apps/storenotice.h"

#include "dialogkit/vnmsgwnd.h"
#include "modestore/storelimits.h"
#include "paneldeck/pages/pagesupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using modestore::StoreError;

bool StoreNotice::s_toldUnwritable = false;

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
    case StoreError::None:
    case StoreError::Refused:
        break;
    }
    return QString();
}

bool StoreNotice::tell(const StoreError& error, QWidget* parent)
{
    const QString message = text(error);
    if (message.isEmpty())
        return false;
    if (error.kind == StoreError::Unwritable) {
        // A folder that cannot be written fails every change after it: one message is enough.
        if (s_toldUnwritable)
            return false;
        s_toldUnwritable = true;
    }
    VnMsgWnd::MessageBoxW(parent, uiText("msg_warning"), message, MSG_BUTTON_OK, MSG_ICON_WARNING);
    return true;
}

void StoreNotice::forgetToldFolders()
{
    s_toldUnwritable = false;
}
