#include "paneldeck/pages/vndeviceui.h"

#include "paneldeck/apps/deviceprofile.h"
#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/deviceadvance.h"
#include "paneldeck/pages/deviceaxisset.h"
#include "paneldeck/pages/devicefuncbut.h"
#include "paneldeck/pages/devicekeyset.h"
#include "paneldeck/pages/devicelight.h"
#include "paneldeck/pages/devicemodule.h"
#include "paneldeck/pages/deviceothersetting.h"
#include "paneldeck/pages/devicepagearea.h"
#include "paneldeck/pages/pageframe.h"
#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/pages/vndeviceuictrl.h"

#include "vnstyleqssui.h"
#include "vnpicturefile.h"
#include "vnxmlfile.h"

#include <QDebug>
#include <QDomDocument>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char* const kStyleName = "Vndeviceui";
// The room between the keyboard picture and the battery beside it.
constexpr int kBatteryGap = 6;

QRect scaledRect(const QRect& r, double sx, double sy)
{
    return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx), qRound(r.height() * sy));
}

} // namespace

const char* const VnDeviceUI::kLayoutFile = "./xml/RGB-87K-Keyboard-LCD.xml";

VnDeviceUI::VnDeviceUI(QWidget* parent)
    : MyWindow(parent)
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    setupUi();
    pushButton_FN1->hide();
    pushButton_FN2->hide();
    // With both its buttons hidden the layer buttons' box holds nothing; left shown, it lay over
    // the LEDs of a grown picture and was painted with every lighting frame.
    verticalLayoutWidget_2->hide();
}

VnDeviceUI::~VnDeviceUI()
{
    // The global input hook captures the whole system: the page of a keyboard that goes away
    // gives up a capture its key assignment page still holds, while this page can still relay it.
    if (m_pDeviceKeySet)
        m_pDeviceKeySet->releaseHook();
}

void VnDeviceUI::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VnDeviceUIClass"));
    setWindowTitle(QStringLiteral("VnDeviceUI"));
    resize(PageFrame::DesignWidth, PageFrame::DesignHeight);
    // The page takes the place its host gives it; its content scrolls where that is small.
    setMinimumSize(PageFrame::LeastColumnWidth + 400, PageFrame::StripHeight + PageFrame::BarHeight + 200);
    setMaximumSize(16777215, 16777215);

    widget_5 = new QWidget(this);
    widget_5->setObjectName(QStringLiteral("widget_5"));

    profileWidget = new DeviceProfile(this);
    profileWidget->setObjectName(QStringLiteral("profileWidget"));
    profileWidget->setMinimumWidth(PageFrame::LeastColumnWidth);

    funcWidget = new DeviceFuncBut(this);
    funcWidget->setObjectName(QStringLiteral("funcWidget"));
    funcWidget->setMinimumHeight(PageFrame::BarHeight);

    // Below the selector bar: the keyboard picture over the settings pages, at their designed
    // places in a content that scrolls where the page is smaller than designed.
    contentArea = new DevicePageArea(this);
    contentArea->setObjectName(QStringLiteral("contentArea"));
    pageContent = new QWidget();
    pageContent->setObjectName(QStringLiteral("pageContent"));
    pageContent->resize(PageFrame::ContentWidth, PageFrame::ContentHeight);
    pageContent->setMinimumSize(PageFrame::ContentWidth, PageFrame::ContentHeight);
    pageContent->installEventFilter(this);

    stackedWidget = new QStackedWidget(pageContent);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setGeometry(0, 410, 1271, 350);
    stackedWidget->setMinimumHeight(350);
    page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    stackedWidget->addWidget(page);

    devicekeyWidget = new DeviceModule(pageContent);
    devicekeyWidget->setObjectName(QStringLiteral("devicekeyWidget"));
    devicekeyWidget->setGeometry(1, 0, 1271, 411);
    devicekeyWidget->setMinimumHeight(300);

    verticalLayoutWidget_2 = new QWidget(devicekeyWidget);
    verticalLayoutWidget_2->setObjectName(QStringLiteral("verticalLayoutWidget_2"));
    verticalLayoutWidget_2->setGeometry(1140, 110, 131, 81);
    auto* verticalLayout_Fn = new QVBoxLayout(verticalLayoutWidget_2);
    verticalLayout_Fn->setObjectName(QStringLiteral("verticalLayout_Fn"));
    verticalLayout_Fn->setSpacing(6);
    verticalLayout_Fn->setContentsMargins(11, 11, 11, 11);
    pushButton_FN1 = new QPushButton(verticalLayoutWidget_2);
    pushButton_FN1->setObjectName(QStringLiteral("pushButton_FN1"));
    pushButton_FN1->setText(QStringLiteral("普通按键层"));
    verticalLayout_Fn->addWidget(pushButton_FN1);
    pushButton_FN2 = new QPushButton(verticalLayoutWidget_2);
    pushButton_FN2->setObjectName(QStringLiteral("pushButton_FN2"));
    pushButton_FN2->setText(QStringLiteral("FN层"));
    verticalLayout_Fn->addWidget(pushButton_FN2);

    verticalLayoutWidget = new QWidget(pageContent);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayoutWidget->setGeometry(1141, 0, 131, 111);
    auto* horizontalLayout = new QHBoxLayout(verticalLayoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    Lab_PowerStatus = new QLabel(verticalLayoutWidget);
    Lab_PowerStatus->setObjectName(QStringLiteral("Lab_PowerStatus"));
    Lab_PowerStatus->setWordWrap(true);
    // The picture stands at the right of its label, clear of the keyboard picture beside it.
    Lab_PowerStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout->addWidget(Lab_PowerStatus);
    Lab_Power = new QLabel(verticalLayoutWidget);
    Lab_Power->setObjectName(QStringLiteral("Lab_Power"));
    Lab_Power->setWordWrap(true);
    horizontalLayout->addWidget(Lab_Power);

    contentArea->setPage(pageContent);
    m_pictureRect = devicekeyWidget->geometry();
    m_batteryRect = verticalLayoutWidget->geometry();
    layoutFrame();

    // The form has no slots named after its objects: the layer buttons are connected with the
    // pages' relays (createConnect).
    stackedWidget->setCurrentIndex(0);
}

void VnDeviceUI::layoutFrame()
{
    const PageFrame frame = PageFrame::of(size());
    widget_5->setGeometry(frame.strip);
    profileWidget->setGeometry(frame.column);
    funcWidget->setGeometry(frame.bar);
    contentArea->setGeometry(frame.content);
}

void VnDeviceUI::resizeEvent(QResizeEvent* event)
{
    layoutFrame();
    MyWindow::resizeEvent(event);
}

bool VnDeviceUI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pageContent && event->type() == QEvent::Resize)
        layoutContent();
    return MyWindow::eventFilter(watched, event);
}

void VnDeviceUI::layoutContent()
{
    const int w = pageContent->width();
    const int h = pageContent->height();
    const int designWidth = PageFrame::ContentWidth;
    const int designHeight = PageFrame::ContentHeight;
    // A content larger than designed (a maximised window) grows every part with it, the picture
    // with its keys from its place at the designed size. A narrower one keeps the picture whole in
    // its middle, the settings pages as wide as the content and the battery at its right.
    const double sx = qMax(1.0, double(w) / designWidth);
    const double sy = qMax(1.0, double(h) / designHeight);
    auto scaledY = [sy](int y) { return qRound(y * sy); };
    const QRect stack(0, 410, designWidth, 350);
    const int shift = designWidth - w;
    verticalLayoutWidget->setGeometry(w >= designWidth ? scaledRect(m_batteryRect, sx, sy) : m_batteryRect.translated(-shift, 0));
    // What the battery shows, in the box: the picture keeps clear of it, and the box is cut to it.
    const QRegion battery = batteryShown();
    if (w >= designWidth) {
        devicekeyWidget->setGeometry(scaledRect(m_pictureRect, sx, sy));
        stackedWidget->setGeometry(scaledRect(stack, sx, sy));
    } else {
        int left = qMax(0, m_pictureRect.x() - shift / 2);
        // The battery's picture and level stay beside the keyboard picture, which moves left for
        // them as far as the content allows.
        if (!battery.isEmpty()) {
            const int batteryLeft = verticalLayoutWidget->x() + battery.boundingRect().left();
            left = qMax(0, qMin(left, batteryLeft - kBatteryGap - m_pictureRect.width()));
        }
        devicekeyWidget->setGeometry(left, scaledY(m_pictureRect.y()), m_pictureRect.width(),
                                     qRound(m_pictureRect.height() * sy));
        stackedWidget->setGeometry(0, scaledY(stack.y()), w, h - scaledY(stack.y()));
    }
    fitBatteryMask(battery);
}

QRegion VnDeviceUI::batteryShown() const
{
    QWidget* box = verticalLayoutWidget;
    QRegion shown;
    if (!box || !Lab_PowerStatus || !Lab_Power)
        return shown;
    if (QLayout* layout = box->layout())
        layout->activate();
    if (Lab_PowerStatus->isVisibleTo(box)) {
        const QPixmap picture = Lab_PowerStatus->pixmap(Qt::ReturnByValue);
        if (!picture.isNull())
            shown += QStyle::alignedRect(Qt::LeftToRight, Lab_PowerStatus->alignment(), picture.size(),
                                         Lab_PowerStatus->contentsRect())
                         .translated(Lab_PowerStatus->pos());
    }
    if (Lab_Power->isVisibleTo(box) && !Lab_Power->text().isEmpty())
        shown += Lab_Power->geometry();
    return shown;
}

void VnDeviceUI::fitBatteryMask(const QRegion& shown)
{
    // The battery's box reaches over the picture, where mostly it shows nothing: that part is cut
    // away, so that the box is not painted with every lighting frame of the LEDs beneath and
    // clicks there reach the keys. What the box shows (the battery's picture and level) is never
    // cut.
    QWidget* box = verticalLayoutWidget;
    if (!box || !devicekeyWidget)
        return;
    const QRegion over = QRegion(box->geometry() & devicekeyWidget->geometry()).translated(-box->pos()) - shown;
    if (over.isEmpty())
        box->clearMask();
    else
        box->setMask(QRegion(box->rect()) - over);
}

void VnDeviceUI::fitContentWidth()
{
    // The content is as narrow as the picture and the settings page shown allow; below that its
    // place scrolls sideways.
    int least = m_pictureRect.right() + 1 - m_pictureRect.x();
    // The battery, when it shows, stands beside the picture.
    const QRegion battery = batteryShown();
    if (!battery.isEmpty())
        least += kBatteryGap + verticalLayoutWidget->width() - battery.boundingRect().left();
    if (QWidget* shown = stackedWidget->currentWidget()) {
        // A page laid out by hand (fixed places) needs the room its parts take.
        least = qMax(least, shown->layout() ? shown->minimumSizeHint().width() : shown->childrenRect().right() + 1);
    }
    pageContent->setMinimumWidth(qMin(least, PageFrame::ContentWidth));
}

void VnDeviceUI::setDeviceInfo(HID_DEVICE_LNFO t_stuDeviceInfo)
{
    m_stuDeviceInfo = t_stuDeviceInfo;
    init();
}

const HID_DEVICE_LNFO& VnDeviceUI::getDeviceInfo() const
{
    return m_stuDeviceInfo;
}

void VnDeviceUI::init()
{
    DeviceUIInit();
    // Each view is made inside the stack that shows it: moving a built view there would restyle
    // every widget of it once more.
    m_pDeviceKeySet = new DeviceKeySet(stackedWidget);
    m_pDeviceLight = new DeviceLight(stackedWidget);
    m_pDeviceOtherSetting = new DeviceOtherSetting(stackedWidget);
    m_pDeviceAxisSet = new DeviceAxisSet(stackedWidget);
    m_pDeviceAdvance = new DeviceAdvance(stackedWidget);
    stackedWidget->addWidget(m_pDeviceLight);
    stackedWidget->addWidget(m_pDeviceKeySet);
    stackedWidget->addWidget(m_pDeviceOtherSetting);
    stackedWidget->addWidget(m_pDeviceAxisSet);
    stackedWidget->addWidget(m_pDeviceAdvance);
    createConnect();
}

void VnDeviceUI::DeviceUIInit()
{
    QString background;
    QSize pictureSize(900, 340);
    QDomNodeList keys;

    const QString path = m_stuDeviceInfo.ProductId == kLayoutProductId ? QString::fromLatin1(kLayoutFile) : QString();
    QDomDocument document;
    const VnXmlFile::Status status = path.isEmpty() ? VnXmlFile::Status::FileUnreadable
                                                    : readDataFile(path, VnXmlFile::LayoutLimits, document);
    if (status != VnXmlFile::Status::FileUnreadable) {
        if (status != VnXmlFile::Status::Ok)
            document = QDomDocument(); // a broken file gives no keys at all
        m_layoutRoot = document.documentElement();
        m_keyboardElements = m_layoutRoot.elementsByTagName(QStringLiteral("Keyboard"));
        for (int i = 0; i < m_keyboardElements.count(); ++i) {
            const QDomElement keyboard = m_keyboardElements.at(i).toElement();
            background = keyboard.attribute(QStringLiteral("DevicePath"));
            // A size no widget can take is bounded first, so centring with it cannot overflow.
            const int width = layoutNumber(keyboard, "rect_width", 0);
            const int height = layoutNumber(keyboard, "rect_height", 0);
            // Centre the picture on the place the form gives it.
            const QRect current = m_pictureRect;
            devicekeyWidget->setGeometry(current.x() + (current.width() - width) / 2,
                                         current.y() + (current.height() - height) / 2, width, height);
            keys = m_layoutRoot.elementsByTagName(QStringLiteral("key"));
            pictureSize = QSize(width, height);
        }
    }
    m_pDeviceModule = devicekeyWidget;
    m_pDeviceModule->setKeyLedUI(background, pictureSize, keys);
    // The picture's place at the designed size, from which the content lays it out.
    m_pictureRect = devicekeyWidget->geometry();
    layoutContent();
}

void VnDeviceUI::createConnect()
{
    connect(pushButton_FN1, SIGNAL(clicked()), this, SLOT(OnDefaultKeyBtnClicked()));
    connect(pushButton_FN2, SIGNAL(clicked()), this, SLOT(OnFnKeyBtnClicked()));
    connect(funcWidget, SIGNAL(sgnSelectView(selectView)), this, SLOT(onSelectView(selectView)));
    connect(m_pDeviceKeySet, SIGNAL(sgnMacroHookStatus(RedioInfo)), this, SIGNAL(sgnMacroHookStatus(RedioInfo)));
    connect(this, SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)), m_pDeviceKeySet, SIGNAL(sgnAddKeyInfoToUI(VN_MACRO_ACTION_INFO)));
    const QList<QObject*> pages = {funcWidget, m_pDeviceModule, m_pDeviceKeySet, m_pDeviceLight,
                                   m_pDeviceOtherSetting, m_pDeviceAdvance, m_pDeviceAxisSet, profileWidget};
    for (QObject* target : pages)
        connect(this, SIGNAL(sgnUiLanguageChange()), target, SLOT(onUiLanguageChange()));
    for (QObject* target : pages)
        connect(this, SIGNAL(sgnUiWindowsColorChange()), target, SLOT(onUiWindowsColorChange()));
}

void VnDeviceUI::setDeviceCtrl(VnDeviceUiCtrl* ctrl)
{
    m_pDeviceCtrl = ctrl;
    if (ctrl) {
        connect(this, SIGNAL(sgnSelectView(selectView)), ctrl, SLOT(onDeviceSelectView(selectView)));
        if (m_pDeviceModule)
            m_pDeviceModule->setDeviceModuleUICtrl(ctrl->getDeviceModuleCtrl());
        if (m_pDeviceLight)
            m_pDeviceLight->setLightCtrl(ctrl->getLightCtrl());
        if (m_pDeviceKeySet) {
            m_pDeviceKeySet->setKeySetCtrl(ctrl->getKeySetCtrl());
            // The key page waits for the keyboard while the picture has no key table.
            connect(ctrl->getDeviceModuleCtrl(), SIGNAL(sgnKeyInfoToUi(DEVICE_KEY_DATA)), m_pDeviceKeySet,
                    SLOT(OnKeyTable(DEVICE_KEY_DATA)));
            connect(ctrl->getDeviceModuleCtrl(), SIGNAL(sgnKeyInfoChange(DEVICE_KEY_DATA)), m_pDeviceKeySet,
                    SLOT(OnKeyTable(DEVICE_KEY_DATA)));
        }
        if (m_pDeviceOtherSetting)
            m_pDeviceOtherSetting->setOtherSetCtrl(ctrl->getOtherSetCtrl());
        if (m_pDeviceAdvance)
            m_pDeviceAdvance->setAdvanceCtrl(ctrl->getAdvanceCtrl());
        if (m_pDeviceAxisSet)
            m_pDeviceAxisSet->setAxisSetCtrl(ctrl->getAxisSetCtrl());
    }
    m_eSelectView = SELECT_VIEW_LIGHT;
    if (QWidget* lighting = pageOfView(SELECT_VIEW_LIGHT))
        stackedWidget->setCurrentWidget(lighting);
    fitContentWidth();
    if (m_pDeviceModule)
        m_pDeviceModule->setSelectView(SELECT_VIEW_LIGHT);
}

QWidget* VnDeviceUI::pageOfView(int view) const
{
    switch (view) {
    case SELECT_VIEW_LIGHT: return m_pDeviceLight;
    case SELECT_VIEW_KEYSET: return m_pDeviceKeySet;
    case SELECT_VIEW_OTHER: return m_pDeviceOtherSetting;
    case SELECT_VIEW_AXIS: return m_pDeviceAxisSet;
    case SELECT_VIEW_ADVANCE: return m_pDeviceAdvance;
    default: return nullptr;
    }
}

void VnDeviceUI::onSelectView(selectView e_selectView)
{
    m_eSelectView = e_selectView;
    // The macro (6) and LCD (7) pages belong to the page host; the stack stays where it is.
    if (QWidget* shown = pageOfView(e_selectView))
        stackedWidget->setCurrentWidget(shown);
    fitContentWidth();
    emit sgnSelectView(e_selectView);
    if (m_pDeviceModule)
        m_pDeviceModule->setSelectView(e_selectView);
}

selectView VnDeviceUI::getDeviceSelectView() const
{
    return m_eSelectView;
}

void VnDeviceUI::setLightColorData(QVector<LIGHT_COLOR> lightColorData)
{
    if (m_pDeviceModule)
        m_pDeviceModule->setLightColorData(lightColorData);
}

void VnDeviceUI::set24GPowerData(HID_24G_POWER_INFO t_stuPowerInfo)
{
    m_stuPowerInfo = t_stuPowerInfo;
    setPowerTextInfo();
}

QString VnDeviceUI::batteryPicturePath(HID_24G_POWER_INFO t_stuPowerInfo)
{
    const int level = t_stuPowerInfo.PowerLevel;
    switch (t_stuPowerInfo.PowerState) {
    case 2:
        return QStringLiteral("./images/battery/charged_100.png");
    case 1:
        return QStringLiteral("./images/battery/charging.png");
    case 0:
        if (level >= 1 && level <= 25)
            return QStringLiteral("./images/battery/charged_25.png");
        if (level >= 26 && level <= 50)
            return QStringLiteral("./images/battery/charged_50.png");
        if (level >= 51 && level <= 75)
            return QStringLiteral("./images/battery/charged_75.png");
        if (level >= 76 && level <= 100)
            return QStringLiteral("./images/battery/charged_100.png");
        return QString();
    default:
        return QString();
    }
}

void VnDeviceUI::setPowerTextInfo()
{
    Lab_Power->show();
    Lab_PowerStatus->show();
    Lab_PowerStatus->setFixedSize(100, 40);
    Lab_Power->setText(QString::number(m_stuPowerInfo.PowerLevel));
    const QString path = batteryPicturePath(m_stuPowerInfo);
    QPixmap picture = path.isEmpty() ? QPixmap() : VnPictureFile::pixmap(path);
    if (!picture.isNull())
        picture = picture.scaled(45, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Lab_PowerStatus->setPixmap(picture);
    fitContentWidth();
    layoutContent();
}

void VnDeviceUI::setPowerTextVisible()
{
    Lab_Power->hide();
    Lab_PowerStatus->hide();
    fitContentWidth();
    layoutContent();
}

void VnDeviceUI::onSetKeyData(DEVICE_KEY_DATA)
{
}

void VnDeviceUI::OnDefaultKeyBtnClicked()
{
}

void VnDeviceUI::OnFnKeyBtnClicked()
{
}

void VnDeviceUI::onUiLanguageChange()
{
    pushButton_FN1->setText(uiText("Default_key_Text"));
    pushButton_FN2->setText(uiText("FN_key_Text"));
    emit sgnUiLanguageChange();
    fitContentWidth();
}

void VnDeviceUI::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    emit sgnUiWindowsColorChange();
    fitContentWidth();
}

DeviceModule* VnDeviceUI::getDeviceModule() const { return m_pDeviceModule; }
DeviceLight* VnDeviceUI::getDeviceLight() const { return m_pDeviceLight; }
DeviceKeySet* VnDeviceUI::getDeviceKeySet() const { return m_pDeviceKeySet; }
DeviceAxisSet* VnDeviceUI::getDeviceAxisSet() const { return m_pDeviceAxisSet; }
DeviceOtherSetting* VnDeviceUI::getDeviceOtherSetting() const { return m_pDeviceOtherSetting; }
DeviceAdvance* VnDeviceUI::getDeviceAdvance() const { return m_pDeviceAdvance; }
DeviceFuncBut* VnDeviceUI::getFuncBar() const { return funcWidget; }
DevicePageArea* VnDeviceUI::getContentArea() const { return contentArea; }
