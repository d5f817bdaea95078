/*
 * The device profile page: a title row with add and import buttons, the list of stored profiles
 * with a menu per row (export, copy, rename, delete, default), and buttons that ask for the
 * update, setting and key test windows. Changes to the list are requested from
 * CDeviceProfileControl through the signals wired in setProfileUiCtrl, and the list mostly changes
 * when the controller answers with load, add or edit signals. Deletion is the exception: the row
 * is removed here first and the request follows. m_nCurrentIndex is the row every menu action
 * works on; selection and loading set it.
 */
#include "paneldeck/apps/deviceprofile.h"

#include "paneldeck/apps/cdeviceprofilecontrol.h"
#include "paneldeck/pages/pagesupport.h"

#include "vneditnamewidget.h"
#include "vnfiledialog.h"
#include "vnstyleqssui.h"
#include "vntablewidget.h"
#include "vntooltip.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kStyleName = "deviceprofile";
const char* const kProfileFilter = "*.mode";
const char* const kStartFolder = ".";
// Start widths of the name and menu columns handed to InitTable; the name column is then stretched
// to the list's width.
constexpr int kNameColumnWidth = 165;
constexpr int kMenuColumnWidth = 30;
// The column whose cell widget is a row's menu button, which setProfileModeSelect keeps only on
// the selected row.
constexpr int kMenuColumn = 1;

} // namespace

DeviceProfile::DeviceProfile(QWidget* parent)
    : MyWindow(parent)
{
    // The widgets must exist before the style, the table setup and the connections touch them.
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    initProfileModeTable();
    // The menu's actions must exist before createConnect connects them and onUiLanguageChange sets
    // their texts.
    if (m_pMenu == nullptr)
        initProfileMenu();
    // Each tip belongs to its button, so that it shows centred over the button.
    m_pAddTip = new VnToolTip(QString(), pushButton_AddProfile);
    m_pAddTip->anchorTarget(pushButton_AddProfile);
    m_pImportTip = new VnToolTip(QString(), pushButton_ImportProfile);
    m_pImportTip->anchorTarget(pushButton_ImportProfile);
    // The key test row is built and connected like the others but hidden, so the code that sets
    // its text still finds its widgets.
    pushButton_KeyTest->hide();
    label_3->hide();
    label_6->hide();
    createConnect();
    // Runs last because it writes texts into the tips and menu actions created above.
    onUiLanguageChange();
}

DeviceProfile::~DeviceProfile()
{
    // The rename box is a child of the page's parent, which may outlive the page.
    delete m_pEditNameWidget.data();
}

void DeviceProfile::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceProfileClass"));
    setWindowTitle(QStringLiteral("DeviceProfile"));
    // Only the starting size; the layouts below place everything inside it.
    resize(275, 901);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    Widget_DeviceProfile = new QWidget(this);
    Widget_DeviceProfile->setObjectName(QStringLiteral("Widget_DeviceProfile"));
    Widget_DeviceProfile->setAttribute(Qt::WA_StyledBackground);
    auto* verticalLayout = new QVBoxLayout(Widget_DeviceProfile);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(12, 14, 12, 16);
    verticalLayout->setSpacing(10);

    auto* titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(6);
    label_FwProfile = new QLabel(Widget_DeviceProfile);
    label_FwProfile->setObjectName(QStringLiteral("label_FwProfile"));
    pushButton_AddProfile = new QPushButton(Widget_DeviceProfile);
    pushButton_AddProfile->setObjectName(QStringLiteral("pushButton_AddProfile"));
    pushButton_ImportProfile = new QPushButton(Widget_DeviceProfile);
    pushButton_ImportProfile->setObjectName(QStringLiteral("pushButton_ImportProfile"));
    for (QPushButton* button : { pushButton_AddProfile, pushButton_ImportProfile }) {
        button->setFixedSize(30, 30);
        button->setCursor(Qt::PointingHandCursor);
    }
    // Stretch 1 hands the label all spare width, pushing the two buttons to the right edge.
    titleRow->addWidget(label_FwProfile, 1);
    titleRow->addWidget(pushButton_AddProfile);
    titleRow->addWidget(pushButton_ImportProfile);
    verticalLayout->addLayout(titleRow);

    tableWidget_profileList = new VnTableWidget(Widget_DeviceProfile);
    tableWidget_profileList->setObjectName(QStringLiteral("tableWidget_profileList"));
    // Stretch 1 lets the list take the height the title and button rows leave over.
    verticalLayout->addWidget(tableWidget_profileList, 1);

    // Builds a row of label, button, label with stretches 1, 3 and 1 and returns them through the
    // reference parameters into the members. On a row about 250 px wide that is roughly 50, 150
    // and 50 px, so the button sits centred between two empty labels.
    auto buttonRow = [&](const char* rowName, QLabel*& left, const char* leftName, QPushButton*& button,
                         const char* buttonName, QLabel*& right, const char* rightName) {
        auto* row = new QHBoxLayout();
        row->setObjectName(QString::fromLatin1(rowName));
        row->setSpacing(0);
        left = new QLabel(Widget_DeviceProfile);
        left->setObjectName(QString::fromLatin1(leftName));
        button = new QPushButton(Widget_DeviceProfile);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setCursor(Qt::PointingHandCursor);
        right = new QLabel(Widget_DeviceProfile);
        right->setObjectName(QString::fromLatin1(rightName));
        row->addWidget(left, 1);
        row->addWidget(button, 3);
        row->addWidget(right, 1);
        verticalLayout->addLayout(row);
    };
    buttonRow("horizontalLayout_2", label, "label", pushButton_Update, "pushButton_Update", label_4, "label_4");
    buttonRow("horizontalLayout_3", label_2, "label_2", pushButton_Setting, "pushButton_Setting", label_5, "label_5");
    buttonRow("horizontalLayout_4", label_3, "label_3", pushButton_KeyTest, "pushButton_KeyTest", label_6, "label_6");

    gridLayout->addWidget(Widget_DeviceProfile, 0, 0);
}

void DeviceProfile::initProfileModeTable()
{
    // Two columns: names at 165 px and the 30 px menu column.
    tableWidget_profileList->InitTable(QStringList() << tr("name") << tr("test"),
                                       QList<int>() << kNameColumnWidth << kMenuColumnWidth);
    // The names take the width the page gives the list, so the marked row spans it whole.
    table()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void DeviceProfile::initProfileMenu()
{
    // The actions start with empty texts; onUiLanguageChange fills them in.
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QStringLiteral("profileMenu"));
    m_pActionExport = m_pMenu->addAction(QString());
    m_pActionCopy = m_pMenu->addAction(QString());
    m_pActionEdit = m_pMenu->addAction(QString());
    m_pActionDelete = m_pMenu->addAction(QString());
    m_pActionDefault = m_pMenu->addAction(QString());
}

void DeviceProfile::createConnect()
{
    connect(pushButton_AddProfile, SIGNAL(clicked()), this, SLOT(on_AddProfile_clicked()));
    connect(pushButton_ImportProfile, SIGNAL(clicked()), this, SLOT(OnImportProfileMode()));
    connect(tableWidget_profileList, SIGNAL(sgnTableSelectedItem()), this, SLOT(OnProfileModeSelect()));
    // A row's menu button opens the menu at the cursor through OnClickedProfileModeMenu.
    connect(tableWidget_profileList, SIGNAL(sgnTableMenuItem(int)), this, SLOT(OnClickedProfileModeMenu(int)));
    // A theme change reaches the table through the page's own signal, emitted by
    // onUiWindowsColorChange.
    connect(this, SIGNAL(sgnUiWindowsColorChange()), tableWidget_profileList, SLOT(onUiWindowsColorChange()));
    connect(m_pActionExport, SIGNAL(triggered()), this, SLOT(OnExportProfileMode()));
    connect(m_pActionCopy, SIGNAL(triggered()), this, SLOT(OnCopyProfileMode()));
    connect(m_pActionEdit, SIGNAL(triggered()), this, SLOT(OnEditProfileMode()));
    connect(m_pActionDelete, SIGNAL(triggered()), this, SLOT(OnBtnDeleteClicked()));
    connect(m_pActionDefault, SIGNAL(triggered()), this, SLOT(OnBtnDefalutClicked()));
    // The window buttons, one connection each (no second one by name).
    connect(pushButton_Update, SIGNAL(clicked()), this, SLOT(on_pushButton_Update_clicked()));
    connect(pushButton_Setting, SIGNAL(clicked()), this, SLOT(on_pushButton_Setting_clicked()));
    connect(pushButton_KeyTest, SIGNAL(clicked()), this, SLOT(on_pushButton_KeyTest_clicked()));
}

void DeviceProfile::setProfileUiCtrl(CDeviceProfileControl* ctrl)
{
    // A null controller is ignored and keeps any earlier connections in place.
    if (ctrl == nullptr)
        return;
    m_pCtrl = ctrl;
    // Registers the two types so the string-based connections below can carry them as queued
    // arguments.
    qRegisterMetaType<DeviceModeInfo>("DeviceModeInfo");
    qRegisterMetaType<DeviceModeData>("DeviceModeData");

    // Answers coming in from the controller: whole list, added row, the controller's sake answer,
    // and a rename result.
    connect(ctrl, SIGNAL(sgnSendProfileModeDataToUI(DeviceModeData)), this, SLOT(onLoadProfileModeData(DeviceModeData)));
    connect(ctrl, SIGNAL(sgnAddProfileInfoToUI(DeviceModeInfo)), this, SLOT(onAddProfileInfo(DeviceModeInfo)));
    connect(ctrl, SIGNAL(sgnSakeProfileModeInfo(DeviceModeInfo, int)), this,
            SLOT(OnSakeProfileModeInfo(DeviceModeInfo, int)));
    connect(ctrl, SIGNAL(sgnEditProfileModeInfo(DeviceModeInfo, int)), this,
            SLOT(OnEditProfileModeInfo(DeviceModeInfo, int)));

    // Requests going out: select, add, default, rename, delete, copy, import and export, each by
    // row index.
    connect(this, SIGNAL(sgnProfileModeSelect(int)), ctrl, SLOT(OnUIProfileModeSelect(int)));
    connect(this, SIGNAL(sgnUIAddProfileModeInfo()), ctrl, SLOT(OnUIAddProfileModeInfo()));
    connect(this, SIGNAL(sgnProfileModeDefault(int)), ctrl, SLOT(OnUIProfileModeDefault(int)));
    connect(this, SIGNAL(sgnUIEditProfileModeInfo(int, DeviceModeInfo)), ctrl,
            SLOT(OnUIEditProfileModeInfo(int, DeviceModeInfo)));
    connect(this, SIGNAL(sgnUIDeleteProfileModeInfo(int)), ctrl, SLOT(OnUIDeleteProfileModeInfo(int)));
    connect(this, SIGNAL(sgnUICopyProfileModeInfo(int)), ctrl, SLOT(OnUICopyProfileModeInfo(int)));
    connect(this, SIGNAL(sgnUIImportProfileModeInfo(QString)), ctrl, SLOT(OnUIImportProfileModeInfo(QString)));
    connect(this, SIGNAL(sgnUIExportProfileModeInfo(int, QString)), ctrl,
            SLOT(OnUIExportProfileModeInfo(int, QString)));
}

QTableWidget* DeviceProfile::table() const
{
    // The inner Qt table, for header, selection and row access the wrapper does not provide.
    return tableWidget_profileList->GetTableWidget();
}

// ---- buttons ----

void DeviceProfile::on_AddProfile_clicked()
{
    // Drops the focus the click gave the button before asking the controller for a new profile.
    pushButton_AddProfile->clearFocus();
    emit sgnUIAddProfileModeInfo();
}

void DeviceProfile::on_pushButton_Update_clicked()
{
    pushButton_Update->clearFocus();
    // Only names the wanted child window; whoever receives the signal opens it.
    emit sgnShowChildWindow(SHOW_CHILD_UPGRADE);
}

void DeviceProfile::on_pushButton_Setting_clicked()
{
    pushButton_Setting->clearFocus();
    emit sgnShowChildWindow(SHOW_CHILD_SETTING);
}

void DeviceProfile::on_pushButton_KeyTest_clicked()
{
    pushButton_KeyTest->clearFocus();
    emit sgnShowChildWindow(SHOW_CHILD_KEYTEST);
}

void DeviceProfile::OnImportProfileMode()
{
    pushButton_ImportProfile->clearFocus();
    importProfileMode();
}

void DeviceProfile::importProfileMode()
{
    // No parent window; an empty path means the dialog was cancelled and nothing is sent.
    const QString path = VnFileDialog::getOpenFileName(nullptr, uiText("macro_widget_open_macro"),
                                                       QString::fromLatin1(kStartFolder),
                                                       QString::fromLatin1(kProfileFilter));
    if (!path.isEmpty())
        emit sgnUIImportProfileModeInfo(path);
}

// ---- the list ----

void DeviceProfile::OnProfileModeSelect()
{
    // The chosen row becomes the index for the menu actions and is reported to the controller.
    m_nCurrentIndex = tableWidget_profileList->CurrentRow();
    emit sgnProfileModeSelect(m_nCurrentIndex);
}

void DeviceProfile::OnClickedProfileModeMenu(int n_nRow)
{
    // The menu appears at the cursor, and its actions use m_nCurrentIndex rather than the clicked
    // row.
    Q_UNUSED(n_nRow) // the actions take the current index
    m_pMenu->exec(QCursor::pos());
}

void DeviceProfile::addProfileModeTableItem(const QString& name)
{
    // Appends: the new row's index is the current row count.
    tableWidget_profileList->AddRow(name, tableWidget_profileList->RowCount());
}

void DeviceProfile::onLoadProfileModeData(DeviceModeData t_stuModeData)
{
    // Rebuilds the list in the order of modeInfoList, then applies the stored selection; if
    // modeSelect is out of range, m_nCurrentIndex keeps its earlier value.
    tableWidget_profileList->ClearTable();
    for (const DeviceModeInfo& info : t_stuModeData.modeInfoList)
        addProfileModeTableItem(QString::fromStdString(info.modeName));
    setProfileModeSelect(t_stuModeData.modeSelect);
}

void DeviceProfile::setProfileModeSelect(int index)
{
    // A negative index (no selection) and one past the rows leave the selection as it is.
    if (index < 0 || index >= tableWidget_profileList->RowCount())
        return;
    QTableWidget* inner = table();
    // The inner table's signals are held off while the selection changes, so a selection that came
    // from the store is not reported back as a new pick.
    const QSignalBlocker blocker(inner);
    m_nCurrentIndex = index;
    tableWidget_profileList->SelectRowIndex(index);
    // Only the selected row keeps its menu button. With four rows and index 2, rows 0, 1 and 3
    // lose their cell widget and row 2's is shown.
    for (int row = 0; row < inner->rowCount(); ++row) {
        QWidget* button = inner->cellWidget(row, kMenuColumn);
        if (button == nullptr)
            continue;
        if (row == index)
            button->show();
        else
            inner->removeCellWidget(row, kMenuColumn);
    }
}

void DeviceProfile::onAddProfileInfo(DeviceModeInfo n_stuModeInfo)
{
    // The added row goes at the end and is not selected.
    addProfileModeTableItem(QString::fromStdString(n_stuModeInfo.modeName));
}

// ---- menu actions ----

void DeviceProfile::OnExportProfileMode()
{
    exportProfileMode();
}

void DeviceProfile::exportProfileMode()
{
    // A cancelled dialog still reports the request, with an empty path.
    const QString path = VnFileDialog::getSaveFileName(nullptr, uiText("macro_widget_save_macro"),
                                                       QString::fromLatin1(kStartFolder),
                                                       QString::fromLatin1(kProfileFilter));
    // The index is whatever m_nCurrentIndex holds, which may be -1 when nothing was picked.
    emit sgnUIExportProfileModeInfo(m_nCurrentIndex, path);
}

void DeviceProfile::OnCopyProfileMode()
{
    copyProfileMode();
}

void DeviceProfile::copyProfileMode()
{
    // The copy itself comes back from the controller, not from this page.
    emit sgnUICopyProfileModeInfo(m_nCurrentIndex);
}

void DeviceProfile::OnBtnDefalutClicked()
{
    DefaultProfileMode();
}

void DeviceProfile::DefaultProfileMode()
{
    emit sgnProfileModeDefault(m_nCurrentIndex);
}

bool DeviceProfile::delProfileModeItem()
{
    // With three rows and index 1, row 1 is removed and the old row 2 moves up to 1; a single row,
    // or an index outside the rows, returns false and removes nothing.
    QTableWidget* inner = table();
    // The last remaining profile cannot be deleted.
    if (m_nCurrentIndex < 0 || m_nCurrentIndex >= inner->rowCount() || inner->rowCount() < 2)
        return false;
    // Quietly: the row that moves up must not be selected on the keyboard before the deletion.
    const QSignalBlocker blocker(inner);
    inner->removeRow(m_nCurrentIndex);
    return true;
}

void DeviceProfile::OnBtnDeleteClicked()
{
    // The index and row count are read before the removal, because both change with it.
    const int deleted = m_nCurrentIndex;
    const int rows = tableWidget_profileList->RowCount();
    const bool removed = delProfileModeItem();
    if (removed)
        emit sgnUIDeleteProfileModeInfo(deleted);
    // After the removal the current row decides which row the menu works on next.
    m_nCurrentIndex = tableWidget_profileList->CurrentRow();
    // A delete the store could not make brings the store's whole list back: nothing is selected
    // anew, and nothing goes to the keyboard.
    if (!removed || tableWidget_profileList->RowCount() >= rows)
        return;
    // The deleted profile was the selected one: select the row that stands in its place now, on
    // the keyboard too.
    int row = m_nCurrentIndex;
    // With no current row, the same position is taken, clamped to the new last row: deleting index
    // 2 of 3 rows gives min(2, 1) = 1.
    if (row < 0)
        row = qMin(deleted, tableWidget_profileList->RowCount() - 1);
    {
        // The old selection is cleared quietly; only the selection made below is reported.
        const QSignalBlocker blocker(table());
        table()->clearSelection();
    }
    tableWidget_profileList->SelectRowIndex(row);
}

void DeviceProfile::OnEditProfileMode()
{
    // The rename box opens with the current name filled in.
    editProfileName(tableWidget_profileList->getTableItemName(m_nCurrentIndex));
}

void DeviceProfile::editProfileName(const QString& name)
{
    showRenameWidget(name);
}

void DeviceProfile::showRenameWidget(const QString& name)
{
    // Any earlier box is deleted first, so at most one box exists at a time.
    delete m_pEditNameWidget.data();
    m_pEditNameWidget = new VnEditNameWidget(parentWidget());
    // The name confirmed in the box goes to OnEditProfileNaneChanged, which sends it with
    // m_nCurrentIndex.
    connect(m_pEditNameWidget.data(), SIGNAL(sgnEditName(QString)), this, SLOT(OnEditProfileNaneChanged(QString)));
    m_pEditNameWidget->setEditViewType(EDIT_VIEW_RENAME);
    m_pEditNameWidget->setEditName(name);
    m_pEditNameWidget->show();
}

void DeviceProfile::OnEditProfileNaneChanged(QString n_sName)
{
    // Only the name is filled in; every other field keeps its default.
    DeviceModeInfo info;
    info.modeName = n_sName.toStdString();
    emit sgnUIEditProfileModeInfo(m_nCurrentIndex, info);
}

void DeviceProfile::OnEditProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex)
{
    // Renames the row at the index the controller answered with, not necessarily the current one.
    tableWidget_profileList->UpdateSelectedItem(n_nModeIndex, QString::fromStdString(n_stuModeInfo.modeName));
    // The answer arrives while the box's OK click is still being handled: let it finish first.
    if (m_pEditNameWidget != nullptr) {
        m_pEditNameWidget->hide();
        m_pEditNameWidget->deleteLater();
        m_pEditNameWidget = nullptr;
    }
}

void DeviceProfile::OnSakeProfileModeInfo(DeviceModeInfo n_stuModeInfo, int n_nModeIndex)
{
    // The table stays as it is; only an open rename box is told, through isSakeName.
    Q_UNUSED(n_stuModeInfo)
    Q_UNUSED(n_nModeIndex)
    if (m_pEditNameWidget != nullptr)
        m_pEditNameWidget->isSakeName();
}

void DeviceProfile::closeRenameWidget()
{
    // Only closed, not deleted; the next showRenameWidget or the destructor deletes it.
    if (m_pEditNameWidget != nullptr)
        m_pEditNameWidget->close();
}

// ---- language and theme ----

void DeviceProfile::onUiLanguageChange()
{
    // Every visible text comes from uiText, so calling this again after a language change relabels
    // the page, menu and tips.
    label_FwProfile->setText(uiText("profile_widget_name"));
    pushButton_Update->setText(uiText("profile_widget_update"));
    pushButton_Setting->setText(uiText("profile_widget_setting"));
    pushButton_KeyTest->setText(uiText("test_widget_kbtest"));
    m_pActionExport->setText(uiText("menu_widget_export"));
    m_pActionCopy->setText(uiText("menu_widget_copy"));
    m_pActionEdit->setText(uiText("menu_widget_edit"));
    m_pActionDelete->setText(uiText("menu_widget_del"));
    m_pActionDefault->setText(uiText("menu_widget_default"));
    m_pAddTip->setText(uiText("profile_widget_add"));
    m_pImportTip->setText(uiText("profile_widget_import"));
}

void DeviceProfile::onUiWindowsColorChange()
{
    // The style is reloaded first, then the table is told through the page's signal.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    emit sgnUiWindowsColorChange();
}

// Empty on purpose in effect: MyWindow's own mouse move handling does not run for this page.
void DeviceProfile::mouseMoveEvent(QMouseEvent*)
{
}
