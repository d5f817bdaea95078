/*
 * Builds the keyboard lighting page as three panels: a grid of lighting modes read from an XML
 * list, the effect settings (brightness, speed, direction, colour cycle and per-mode rows), and
 * colour editors (a picker square, a shade bar, hex and R/G/B fields, a palette). All values live
 * in one LIGHT_INFO record, m_stuLightInfo. Each user change goes through changeRecord, which
 * stores the whole record and emits it to the controller. The controller's records come back
 * through OnLightInfoFromCtrl, which updates every control. The page stays empty of modes until
 * setLightCtrl runs init, which builds the mode buttons and then pulls the controller's current
 * record. The chosen mode decides, in OnLedModeChange, which controls are enabled or shown.
 */
#include "paneldeck/pages/devicelight.h"

#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"
#include "vnxmlfile.h"
#include "widgetkit/fieldcommit.h"
#include "widgetkit/myslider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDomDocument>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Style sheet name loaded in the constructor and again whenever the window colours change.
const char* const kStyleName = "devicelight";
const char* const kModeListFile = "./xml/LedInfo.xml";
const char* const kDirectionTrack = "QSlider:enabled { border-image:url(./images/control/fx.png); }";
// List positions from kFirstMusicPosition on all send mode kMusicMode. A received kMusicMode marks
// position kFirstMusicPosition. For example, a click on position 20 sends 32, and a received 32
// holds down button 19.
constexpr int kMusicMode = 32;
constexpr int kFirstMusicPosition = 19;
// Mode buttons fill rows of this many columns; position i sits at row i / 3, column i % 3.
constexpr int kModeColumns = 3;
// Least width of the mode list frame; fitModeListWidth only widens it.
constexpr int kLeastModeListWidth = 340;
// The current mode's button draws its name in bold inside a 2 px border and 4 px of padding on
// each side (the style sheets' rule for it).
constexpr int kCurrentModeFrame = 2 * (2 + 4);
// Brightness and speed come in levels 0..4; the direction is 0 or 1.
constexpr int kHighestLevel = 4;
constexpr int kHighestDirection = 1;

// Pads to two upper-case digits, e.g. 10 gives "0A" and 255 gives "FF".
QString twoHex(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The hex field's text of a colour: red, green and blue as two upper-case digits each.
QString hexText(const QColor& color)
{
    // E.g. QColor(255, 128, 0) gives "FF8000"; alpha is left out.
    return twoHex(color.red()) + twoHex(color.green()) + twoHex(color.blue());
}

// The pickers and the hex field show the colour only while they are enabled; disabled, the theme's
// style sheet greys them like every other disabled control.
QString whileEnabled(const char* type, const QString& declarations)
{
    // E.g. ("QLineEdit", "x") gives "QLineEdit:enabled { x }", so the rule has no effect on a
    // disabled control.
    return QStringLiteral("%1:enabled { %2 }").arg(QLatin1String(type), declarations);
}

QString shadeBarStyle(const QColor& color)
{
    // A vertical gradient (y1 0 to y2 1): white at the top, the colour at the middle, black at the
    // bottom. The shade bar picker reads its pixels from this gradient.
    return whileEnabled("QPushButton",
                        QStringLiteral("background: qlineargradient(x1 : 0, x2 : 0, y1: 0, y2: 1,stop : 0 rgb(255,255,255), "
                                       "stop : 0.5 %1, stop : 1 rgb(0,0,0))")
                            .arg(color.name()));
}

// Whether dark text reads better than light text on the colour (by its relative luminance).
bool isLightColour(const QColor& color)
{
    // Linearises an sRGB channel in 0..1, as in the relative-luminance formula.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    // The 0.179 cut is where contrast against black equals contrast against white. Pure yellow
    // (0.2126 + 0.7152 = 0.928) counts as light; pure blue (0.0722) does not.
    return luminance > 0.179;
}

// A colour field's value: an empty field is 0, anything else is kept within 0..255.
int channelValue(const QLineEdit* edit)
{
    // toInt returns 0 for empty or non-numeric text. The validator lets three-digit intermediates
    // such as "999" through, and qBound turns that into 255.
    return qBound(0, edit->text().toInt(), 255);
}

// A maximum from the mode list, within 0 and the highest level the keyboard and the effects know:
// a larger one would let a slider send a level that means nothing to them.
int maximumValue(const QDomElement& light, const char* name, int highest)
{
    // A missing or non-numeric attribute gives 0, so the slider gets a maximum of 0 and can only
    // hold 0.
    return qBound(0, light.attribute(QString::fromLatin1(name)).toInt(), highest);
}

} // namespace

DeviceLight::DeviceLight(QWidget* parent)
    : MyWindow(parent)
{
    // Only the fixed widgets are built here; mode buttons, slider ranges and validators wait for
    // setLightCtrl.
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    pushButton_CurColor->hide();
    m_bShade = false;
}

DeviceLight::~DeviceLight()
{
    // Ends the commit watch connectForm set up on the hex field.
    FieldCommit::stopWatching(this);
}

void DeviceLight::setupUi()
{
    // A name given by the caller is kept; the default is set only when there is none.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceLightClass"));
    resize(1291, 421);

    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto slider = [this](const char* name) {
        auto* s = new MySlider(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setOrientation(Qt::Horizontal);
        // Without tracking, valueChanged comes only when the handle is released, so a drag sends
        // one record change, not one per step.
        s->setTracking(false);
        s->setMinimumWidth(120);
        return s;
    };
    auto toolButton = [this](const QString& name, const QString& text = QString()) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        // The buttons take no keyboard focus, so no focus frame is drawn on them.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto lineEdit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // No context menu, so text can enter only by typing, which the validators and maxLength
        // limit.
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setMaxLength(maxLength);
        return e;
    };

    // The three sections sit on panels of their own.
    auto panel = [this](const char* name, QLayout* content) {
        auto* w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        // A plain QWidget paints a style-sheet background only with this attribute, and the panels
        // are styled by name.
        w->setAttribute(Qt::WA_StyledBackground, true);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(12, 14, 12, 14);
        layout->addLayout(content);
        return w;
    };

    auto* main = new QHBoxLayout(this);
    main->setObjectName(QStringLiteral("horizontalLayout_main"));
    main->setContentsMargins(8, 10, 8, 10);
    main->setSpacing(8);

    // Modes.
    auto* modeColumn = new QVBoxLayout();
    modeColumn->setSpacing(10);
    label_lightmode = label("label_lightmode");
    // This frame sits in the layout. The scroll area holding the mode buttons is a loose child of
    // it that ledModeInit creates and fitModeRows sizes.
    widget_lightmodeArea = new QWidget(this);
    widget_lightmodeArea->setObjectName(QStringLiteral("widget_lightmodeArea"));
    Widget_LightModeList = new QWidget(this);
    Widget_LightModeList->setObjectName(QStringLiteral("Widget_LightModeList"));
    gridLayout_lightmode = new QGridLayout(Widget_LightModeList);
    gridLayout_lightmode->setObjectName(QStringLiteral("gridLayout_lightmode"));
    gridLayout_lightmode->setSpacing(8);
    gridLayout_lightmode->setContentsMargins(0, 0, 8, 0);
    modeColumn->addWidget(label_lightmode);
    // The frame takes all height the mode panel has left below its title.
    modeColumn->addWidget(widget_lightmodeArea, 1);
    main->addWidget(panel("widget_modePanel", modeColumn), 0);

    // Brightness, speed, direction, colour flag and the per-mode rows.
    auto* settings = new QGridLayout();
    settings->setObjectName(QStringLiteral("gridLayout_settings"));
    settings->setHorizontalSpacing(14);
    settings->setVerticalSpacing(6);
    label_light = label("label_light");
    horizontalSlider_light = slider("horizontalSlider_light");
    label_lighnessPercent = label("label_lighnessPercent", QStringLiteral("0%"));
    label_lighnessPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_lighnessPercent->setMinimumWidth(20);
    label_speed = label("label_speed");
    label_speed->setWordWrap(true);
    horizontalSlider_speed = slider("horizontalSlider_speed");
    label_6 = label("label_6");
    label_7 = label("label_7");
    label_8 = label("label_8");
    label_7->setAlignment(Qt::AlignCenter);
    label_8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_direct = label("label_direct");
    horizontalSlider_fx = slider("horizontalSlider_fx");
    // The direction slider's track picture applies only while it is enabled; lightSpeedInit sets
    // it again.
    horizontalSlider_fx->setStyleSheet(QString::fromLatin1(kDirectionTrack));
    label_9 = label("label_9");
    label_10 = label("label_10");
    label_10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The names of the slider's ends share its width: a long one takes two lines.
    label_9->setWordWrap(true);
    label_10->setWordWrap(true);
    label_7color = label("label_7color");
    checkBox_rgb = new QCheckBox(this);
    checkBox_rgb->setObjectName(QStringLiteral("checkBox_rgb"));
    checkBox_rgb->setFocusPolicy(Qt::NoFocus);
    label_jianbian = label("label_jianbian");
    static const char* const gradientNames[4] = {"toolButton", "toolButton_2", "toolButton_3", "toolButton_4"};
    for (int i = 0; i < 4; ++i)
        m_aGradientButtons[i] = toolButton(QString::fromLatin1(gradientNames[i]));
    label_music_grooves = label("label_music_grooves");
    for (int i = 0; i < 5; ++i)
        m_aMusicButtons[i] = toolButton(QStringLiteral("music_grooves_mode%1").arg(i + 1), QString::number(i + 1));
    label_custom = label("label_custom");
    for (int i = 0; i < 5; ++i)
        m_aCustomButtons[i] = toolButton(QStringLiteral("toolButton_custom_%1").arg(i), QString::number(i + 1));

    // Generic lambda, so the 4- and 5-element button arrays share it; each row ends in a stretch
    // that keeps buttons at the left.
    auto row = [](auto& buttons) {
        auto* layout = new QHBoxLayout();
        layout->setSpacing(8);
        for (QToolButton* button : buttons)
            layout->addWidget(button);
        layout->addStretch(1);
        return layout;
    };
    // The marks under a slider never run into each other, however long their words.
    auto* scale = new QHBoxLayout();
    scale->setSpacing(8);
    scale->addWidget(label_6);
    scale->addWidget(label_7, 1);
    scale->addWidget(label_8);
    auto* ends = new QHBoxLayout();
    ends->setSpacing(16); // the two names never run into one
    ends->addWidget(label_9);
    ends->addStretch(1);
    ends->addWidget(label_10);

    // The brightness figure beside its slider, not in a column of its own that would widen every
    // row of the panel.
    auto* brightness = new QHBoxLayout();
    brightness->setSpacing(8);
    brightness->addWidget(horizontalSlider_light, 1);
    brightness->addWidget(label_lighnessPercent);
    settings->addWidget(label_light, 0, 0);
    settings->addLayout(brightness, 0, 1);
    settings->addWidget(label_speed, 1, 0);
    settings->addWidget(horizontalSlider_speed, 1, 1);
    settings->addLayout(scale, 2, 1);
    settings->addWidget(label_direct, 3, 0);
    settings->addWidget(horizontalSlider_fx, 3, 1);
    settings->addLayout(ends, 4, 1);
    settings->addWidget(label_7color, 5, 0);
    settings->addWidget(checkBox_rgb, 5, 1);
    settings->addWidget(label_jianbian, 6, 0);
    settings->addLayout(row(m_aGradientButtons), 6, 1);
    settings->addWidget(label_music_grooves, 7, 0);
    settings->addLayout(row(m_aMusicButtons), 7, 1);
    settings->addWidget(label_custom, 8, 0);
    settings->addLayout(row(m_aCustomButtons), 8, 1);
    // Rows 2 and 4 (the slider marks) get no minimum, so they stay tight under their sliders.
    for (int r : {0, 1, 3})
        settings->setRowMinimumHeight(r, 30);
    settings->setRowMinimumHeight(5, 40);
    // The empty row 9 takes spare height, keeping rows 0..8 packed at the top.
    settings->setRowStretch(9, 1);
    // Only the effect panel stretches; the mode and colour panels keep their own widths.
    main->addWidget(panel("widget_effectPanel", settings), 1);

    // Colour editors.
    auto* colour = new QVBoxLayout();
    colour->setSpacing(10);
    label_color = label("label_color");
    pushButton_13 = new QPushButton(this);
    pushButton_13->setObjectName(QStringLiteral("pushButton_13"));
    // Fixed size, so a pick's pixel position always falls in the same 145 px picture.
    pushButton_13->setFixedSize(145, 145);
    pushButton_13->setFocusPolicy(Qt::NoFocus);
    pushButton_13->setCursor(Qt::CrossCursor);
    pushButton_danse = new QPushButton(this);
    pushButton_danse->setObjectName(QStringLiteral("pushButton_danse"));
    pushButton_danse->setFixedWidth(36);
    pushButton_danse->setMinimumHeight(140);
    pushButton_danse->setMaximumHeight(145);
    pushButton_danse->setFocusPolicy(Qt::NoFocus);
    pushButton_danse->setCursor(Qt::CrossCursor);
    pushButton_CurColor = new QPushButton(this);
    pushButton_CurColor->setObjectName(QStringLiteral("pushButton_CurColor"));
    pushButton_CurColor->setFixedSize(30, 30);
    lineEdit_Hex = lineEdit("lineEdit_Hex", 6);
    // Six bold hex digits must stay readable however narrow the colour panel gets.
    lineEdit_Hex->setMinimumWidth(80);
    lineEdit_R = lineEdit("lineEdit_R", 3);
    lineEdit_G = lineEdit("lineEdit_G", 3);
    lineEdit_B = lineEdit("lineEdit_B", 3);
    label_2 = label("label_2", QStringLiteral("R:"));
    label_3 = label("label_3", QStringLiteral("G:"));
    label_4 = label("label_4", QStringLiteral("B:"));
    // Twelve swatches: ten in the first row, two more at columns 2 and 3 of the second.
    // initButtonGroup hides swatches 9..11.
    for (int i = 0; i < 12; ++i)
        m_aPaletteButtons[i] = toolButton(QStringLiteral("toolButton_color_%1").arg(i));

    auto* fields = new QGridLayout();
    fields->setObjectName(QStringLiteral("gridLayout_fields"));
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(8);
    auto* hash = label("label_hash", QStringLiteral("#"));
    fields->addWidget(hash, 0, 0);
    fields->addWidget(lineEdit_Hex, 0, 1);
    fields->addWidget(label_2, 1, 0);
    fields->addWidget(lineEdit_R, 1, 1);
    fields->addWidget(label_3, 2, 0);
    fields->addWidget(lineEdit_G, 2, 1);
    fields->addWidget(label_4, 3, 0);
    fields->addWidget(lineEdit_B, 3, 1);
    fields->setRowStretch(4, 1);
    auto* pickers = new QHBoxLayout();
    pickers->setSpacing(8);
    pickers->addWidget(pushButton_13);
    pickers->addWidget(pushButton_danse);
    pickers->addLayout(fields);
    pickers->addWidget(pushButton_CurColor);
    auto* palette = new QGridLayout();
    palette->setObjectName(QStringLiteral("gridLayout_color"));
    palette->setSpacing(6);
    for (int i = 0; i < 10; ++i)
        palette->addWidget(m_aPaletteButtons[i], 0, i);
    palette->addWidget(m_aPaletteButtons[10], 1, 2);
    palette->addWidget(m_aPaletteButtons[11], 1, 3);
    colour->addWidget(label_color);
    colour->addLayout(pickers);
    colour->addLayout(palette);
    colour->addStretch(1);
    main->addWidget(panel("widget_colorPanel", colour), 0);

    // Connections need every widget above to exist.
    connectForm();
}

void DeviceLight::connectForm()
{
    connect(horizontalSlider_light, &QSlider::valueChanged, this, &DeviceLight::on_horizontalSlider_light_valueChanged);
    connect(horizontalSlider_speed, &QSlider::valueChanged, this, &DeviceLight::on_horizontalSlider_speed_valueChanged);
    connect(horizontalSlider_fx, &QSlider::valueChanged, this, &DeviceLight::on_horizontalSlider_fx_valueChanged);
    connect(checkBox_rgb, &QCheckBox::stateChanged, this, &DeviceLight::on_checkBox_rgb_stateChanged);
    // The filter sees a button's release before the button handles it and emits clicked, so
    // m_pickPos is set when the click slots run pickColor.
    pushButton_13->installEventFilter(this);
    pushButton_danse->installEventFilter(this);
    connect(pushButton_13, &QPushButton::clicked, this, &DeviceLight::on_pushButton_13_clicked);
    connect(pushButton_danse, &QPushButton::clicked, this, &DeviceLight::on_pushButton_danse_clicked);
    connect(lineEdit_Hex, &QLineEdit::textEdited, this, &DeviceLight::on_lineEdit_Hex_textEdited);
    // The callbacks given to FieldCommit either apply the field's value or put back the text of
    // the current colour.
    FieldCommit::watch(lineEdit_Hex, [this] { applyHexField(); },
                       [this] { lineEdit_Hex->setText(hexText(m_curColor)); });
    connect(lineEdit_R, &QLineEdit::textEdited, this, &DeviceLight::on_lineEdit_R_textEdited);
    connect(lineEdit_G, &QLineEdit::textEdited, this, &DeviceLight::on_lineEdit_G_textEdited);
    connect(lineEdit_B, &QLineEdit::textEdited, this, &DeviceLight::on_lineEdit_B_textEdited);
}

void DeviceLight::setLightCtrl(CDeviceLightControl* ctrl)
{
    // A null controller is ignored and the page keeps no modes.
    if (!ctrl)
        return;
    m_pCtrl = ctrl;
    // init must come before OnLightInfoFromCtrl: it builds the mode buttons that call marks.
    init();
    m_stuLightInfo = m_pCtrl->getLightInfo();
    OnLightInfoFromCtrl(m_stuLightInfo);
    // Registers the record type so the string-based connections below can pass it, including over
    // queued connections.
    qRegisterMetaType<LIGHT_INFO>("LIGHT_INFO");
    connect(this, SIGNAL(sgnSetLightInfo(LIGHT_INFO)), m_pCtrl, SLOT(OnSetLightInfo(LIGHT_INFO)));
    connect(m_pCtrl, SIGNAL(sgnLightInfoToUi(LIGHT_INFO)), this, SLOT(OnLightInfoFromCtrl(LIGHT_INFO)));
}

void DeviceLight::init()
{
    ledModeInit();
    lightSpeedInit();
    ledColorInit();
    // Sets every translated text and then fits the mode list width to it.
    onUiLanguageChange();
}

QDomElement DeviceLight::readModeList()
{
    QDomDocument doc;
    // If nothing is read into doc, its root is a null element and the lookups on it find no
    // entries.
    readDataFile(QString::fromLatin1(kModeListFile), VnXmlFile::ModeListLimits, doc);
    return doc.documentElement();
}

void DeviceLight::ledModeInit()
{
    m_docRoot = readModeList();
    const QDomNodeList infos = m_docRoot.elementsByTagName(QStringLiteral("info"));
    for (int i = 0; i < infos.count(); ++i) {
        const QDomElement info = infos.at(i).toElement();
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pushButton_ledMode_%1").arg(i));
        // The name attribute is a text id kept in step with the buttons, so onUiLanguageChange can
        // translate them again.
        m_listModeTextIds.append(info.attribute(QStringLiteral("name")));
        button->setText(uiText(m_listModeTextIds.last()));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("background-image:%1").arg(styleUrl(info.attribute(QStringLiteral("iconPath")))));
        // E.g. entry 7 goes to row 2, column 1.
        gridLayout_lightmode->addWidget(button, i / kModeColumns, i % kModeColumns);
        m_listModeButtons.append(button);
        // All mode buttons share one slot, which finds the pressed one by sender().
        connect(button, SIGNAL(clicked()), this, SLOT(on_ledModebtn_clicked()));
    }

    m_pModeScrollArea = new QScrollArea(widget_lightmodeArea);
    m_pModeScrollArea->setObjectName(QStringLiteral("scrollArea_lightmode"));
    widget_lightmodeArea->setMinimumSize(kLeastModeListWidth, 260);
    // The frame's geometry is not final yet; fitModeRows sets the real size on each resize through
    // the event filter.
    m_pModeScrollArea->setGeometry(widget_lightmodeArea->x(), widget_lightmodeArea->y(), widget_lightmodeArea->width(),
                                   widget_lightmodeArea->height());
    m_pModeScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pModeScrollArea->setWidget(Widget_LightModeList);
    // The button grid takes the scroll area's width, so with the horizontal bar off it scrolls
    // only vertically.
    m_pModeScrollArea->setWidgetResizable(true);
    m_pModeScrollArea->setStyleSheet(QStringLiteral("QScrollArea {background-color:transparent;}"));
    // Rows keep their own height; the space below the last row stays empty.
    gridLayout_lightmode->setRowStretch((infos.count() + kModeColumns - 1) / kModeColumns, 1);
    // The scroll area follows its frame when the page is laid out and rescaled, and shows whole
    // rows of modes only.
    widget_lightmodeArea->installEventFilter(this);
    // Each change of the scroll value, from wheel, bar or drag, is snapped to a row boundary.
    connect(m_pModeScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &DeviceLight::snapModeRows);
    fitModeRows();
    fitModeListWidth();
}

void DeviceLight::fitModeListWidth()
{
    // The list is as wide as its columns of mode buttons with their names whole, in the current
    // language and style, also where the button shows the current mode in bold, and never
    // narrower than its designed least width.
    int widest = 0;
    for (QPushButton* button : qAsConst(m_listModeButtons)) {
        button->ensurePolished();
        QFont bold = button->font();
        bold.setBold(true);
        const int boldName = int(std::ceil(QFontMetricsF(bold).horizontalAdvance(button->text())));
        // Wider of the button's own size hint and its bold name plus the current-mode frame of 12
        // px.
        widest = qMax(widest, qMax(button->sizeHint().width(), boldName + kCurrentModeFrame));
    }
    const QMargins margins = gridLayout_lightmode->contentsMargins();
    // E.g. widest 100, spacing 8, margins 0 and 8, scroll bar 12 gives 300 + 16 + 8 + 12 = 336,
    // which is raised to 340.
    const int needed = kModeColumns * widest + (kModeColumns - 1) * gridLayout_lightmode->horizontalSpacing()
        + margins.left() + margins.right() + m_pModeScrollArea->verticalScrollBar()->sizeHint().width();
    widget_lightmodeArea->setMinimumWidth(qMax(kLeastModeListWidth, needed));
}

int DeviceLight::modeRowPitch() const
{
    if (m_listModeButtons.isEmpty())
        return 0;
    QPushButton* button = m_listModeButtons.first();
    button->ensurePolished();
    // Every row is taken as tall as the first button; pitch is one row plus the gap below it.
    return button->sizeHint().height() + gridLayout_lightmode->verticalSpacing();
}

void DeviceLight::fitModeRows()
{
    const QRect frame = widget_lightmodeArea->rect();
    const int pitch = modeRowPitch();
    // With no modes there are no rows to fit, so the scroll area fills the frame.
    if (pitch <= 0) {
        m_pModeScrollArea->setGeometry(frame);
        return;
    }
    // As many whole rows as the frame holds (at least one); a row never shows cut.
    const int spacing = gridLayout_lightmode->verticalSpacing();
    // Adding one spacing counts the last row without its gap. E.g. height 260, spacing 8, pitch 48
    // gives 268 / 48 = 5 rows, and the area is 5 * 48 - 8 = 232 px high.
    const int rows = qMax(1, (frame.height() + spacing) / pitch);
    m_pModeScrollArea->setGeometry(0, 0, frame.width(), rows * pitch - spacing);
}

void DeviceLight::snapModeRows(int value)
{
    // The list scrolls by whole rows: a drag of the handle goes to the nearest row, a wheel or a
    // click on the bar to the next row in its direction.
    const int pitch = modeRowPitch();
    QScrollBar* bar = m_pModeScrollArea->verticalScrollBar();
    // An aligned value is only remembered; it is the base the next wheel or bar step is compared
    // against.
    if (pitch <= 0 || value % pitch == 0) {
        m_modeScrollValue = value;
        return;
    }
    int row = value / pitch;
    // E.g. pitch 48 and value 30: dragging gives 60 >= 48, so row 1; dragging to 20 gives 40 < 48,
    // so row 0. A wheel step from 0 to 30 is larger than before, so row 1.
    if (bar->isSliderDown() ? value % pitch * 2 >= pitch : value > m_modeScrollValue)
        ++row;
    // m_modeScrollValue is stored before setValue because setValue emits valueChanged and calls
    // this slot again with the snapped value.
    m_modeScrollValue = qMin(row * pitch, bar->maximum());
    bar->setValue(m_modeScrollValue);
}

void DeviceLight::lightSpeedInit()
{
    // Reads the list file again and takes the first "light" element. If there is none, the element
    // is null and every maximum below becomes 0.
    const QDomElement light = readModeList().elementsByTagName(QStringLiteral("light")).at(0).toElement();
    horizontalSlider_light->setMaximum(maximumValue(light, "brightness_max", kHighestLevel));
    horizontalSlider_speed->setMaximum(maximumValue(light, "speed_max", kHighestLevel));
    horizontalSlider_fx->setMaximum(maximumValue(light, "fx_max", kHighestDirection));
    horizontalSlider_fx->setStyleSheet(QString::fromLatin1(kDirectionTrack));
}

void DeviceLight::ledColorInit()
{
    initButtonGroup();
    // Only exactly six hex digits are acceptable; fewer stay intermediate, so hasAcceptableInput
    // is false while the user types.
    lineEdit_Hex->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[A-Fa-f0-9]{6}")), lineEdit_Hex));
    for (QLineEdit* edit : {lineEdit_R, lineEdit_G, lineEdit_B})
        edit->setValidator(new QIntValidator(0, 255, edit));
}

void DeviceLight::initButtonGroup()
{
    m_pPaletteGroup = new QButtonGroup(this);
    m_pGradientGroup = new QButtonGroup(this);
    m_pCustomGroup = new QButtonGroup(this);
    m_pMusicGroup = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i)
        m_pPaletteGroup->addButton(m_aPaletteButtons[i], i);
    // The trigger effect's colour families: the current one is the checked swatch.
    for (int i = 0; i < 4; ++i) {
        // The swatches are checkable, so the exclusive group keeps one of them checked once one is
        // clicked.
        m_aGradientButtons[i]->setCheckable(true);
        m_pGradientGroup->addButton(m_aGradientButtons[i], i);
    }
    m_pGradientGroup->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        m_pCustomGroup->addButton(m_aCustomButtons[i], i);
        m_pMusicGroup->addButton(m_aMusicButtons[i], i);
    }
    m_pPaletteGroup->setExclusive(true);
    // SetControlsEnabled enables only swatches 0..8, matching the ones left visible.
    m_aPaletteButtons[9]->hide();
    m_aPaletteButtons[10]->hide();
    m_aPaletteButtons[11]->hide();
    connect(m_pPaletteGroup, SIGNAL(buttonClicked(int)), this, SLOT(on_toolButton_color_clicked(int)));
    connect(m_pGradientGroup, SIGNAL(buttonClicked(int)), this, SLOT(on_toolButton_jianbian_clicked(int)));
    connect(m_pCustomGroup, SIGNAL(buttonClicked(int)), this, SLOT(on_toolButton_custom_clicked(int)));
    connect(m_pMusicGroup, SIGNAL(buttonClicked(int)), this, SLOT(on_toolButton_music_clicked(int)));
}

LIGHT_INFO DeviceLight::getLightInfo() const
{
    return m_stuLightInfo;
}

void DeviceLight::setLightInfo(LIGHT_INFO t_stuLightInfo)
{
    // Only stores the record; it neither updates the controls nor emits it.
    m_stuLightInfo = t_stuLightInfo;
}

QList<QPushButton*> DeviceLight::modeButtons() const
{
    return m_listModeButtons;
}

void DeviceLight::changeRecord(const std::function<void(LIGHT_INFO&)>& change)
{
    // The change is made on a copy, then the whole record is stored and sent, so every emit
    // carries all fields with one or a few changed.
    LIGHT_INFO info = m_stuLightInfo;
    change(info);
    m_stuLightInfo = info;
    emit sgnSetLightInfo(info);
}

void DeviceLight::on_ledModebtn_clicked()
{
    // sender() gives null when the slot is called directly rather than by a button's click, and
    // then nothing happens.
    auto* pressed = qobject_cast<QPushButton*>(sender());
    if (!pressed)
        return;
    const QString text = pressed->text();
    for (int i = 0; i < m_listModeButtons.size(); ++i) {
        QPushButton* button = m_listModeButtons.at(i);
        // Buttons are matched by shown text. A matching button is disabled and held down so it
        // cannot be clicked again; all others are released.
        if (button->text() == text) {
            button->setEnabled(false);
            button->setDown(true);
            const int mode = i >= kFirstMusicPosition ? kMusicMode : i;
            // Controls are switched for the new mode before the record leaves.
            OnLedModeChange(mode);
            changeRecord([mode](LIGHT_INFO& info) { info.byLedmode = static_cast<uint8_t>(mode); });
        } else {
            button->setEnabled(true);
            button->setDown(false);
        }
    }
}

void DeviceLight::on_horizontalSlider_light_valueChanged(int value)
{
    const int maximum = horizontalSlider_light->maximum();
    // A list without a usable maximum leaves the slider at 0 and the label at 0%.
    const int step = maximum > 0 ? 100 / maximum : 0;
    label_lighnessPercent->setText(QString::number(step * value) + QLatin1Char('%'));
    changeRecord([value](LIGHT_INFO& info) { info.bylight = static_cast<uint8_t>(value); });
}

void DeviceLight::on_horizontalSlider_speed_valueChanged(int value)
{
    changeRecord([value](LIGHT_INFO& info) { info.byspeed = static_cast<uint8_t>(value); });
}

void DeviceLight::on_horizontalSlider_fx_valueChanged(int value)
{
    changeRecord([value](LIGHT_INFO& info) { info.byfx = static_cast<uint8_t>(value); });
}

void DeviceLight::on_checkBox_rgb_stateChanged(int arg1)
{
    // The stored flag is the inverse of the box: checked gives 0, unchecked gives 1, matching
    // OnLightInfoFromCtrl's setChecked(by7color == 0).
    changeRecord([arg1](LIGHT_INFO& info) { info.by7color = arg1 == Qt::Checked ? 0 : 1; });
}

void DeviceLight::showColor(const QColor& color, bool shadeBar)
{
    // Rebuilt from the three channels, so alpha is dropped and m_curColor is opaque.
    m_curColor = QColor(color.red(), color.green(), color.blue());
    lineEdit_Hex->setText(hexText(color));
    lineEdit_R->setText(QString::number(color.red()));
    lineEdit_G->setText(QString::number(color.green()));
    lineEdit_B->setText(QString::number(color.blue()));
    // The theme's style sheet picks the text colour of the field by this mark, so that the text
    // stays readable on the colour it shows; the field's own style sheet re-polishes it.
    lineEdit_Hex->setProperty("lightColour", isLightColour(m_curColor));
    lineEdit_Hex->setStyleSheet(whileEnabled("QLineEdit", QStringLiteral("background-color:%1").arg(m_curColor.name())));
    if (shadeBar)
        pushButton_danse->setStyleSheet(shadeBarStyle(m_curColor));
}

void DeviceLight::SetColor(QColor color)
{
    showColor(color, !m_bShade);
    // A chosen colour ends the colour cycle; the check box reports that change first.
    if (m_stuLightInfo.by7color != 0)
        checkBox_rgb->setChecked(true);
    // The lambda runs at once inside changeRecord, so capturing color by reference is enough.
    changeRecord([&color](LIGHT_INFO& info) {
        info.by7color = 0;
        info.bycolorR = static_cast<uint8_t>(color.red());
        info.bycolorG = static_cast<uint8_t>(color.green());
        info.bycolorB = static_cast<uint8_t>(color.blue());
    });
}

QColor DeviceLight::getColor()
{
    return m_curColor;
}

void DeviceLight::on_toolButton_color_clicked(int id)
{
    if (id < 0 || id >= 12)
        return;
    QToolButton* button = m_aPaletteButtons[id];
    // Polishing applies the style sheet first, so the Button role of the palette holds the
    // swatch's colour when read.
    button->ensurePolished();
    SetColor(button->palette().color(QPalette::Button));
}

void DeviceLight::on_toolButton_jianbian_clicked(int id)
{
    // Only the record changes here; the exclusive group has already checked the clicked swatch.
    changeRecord([id](LIGHT_INFO& info) { info.byRet1 = static_cast<uint8_t>(id); });
}

void DeviceLight::on_toolButton_music_clicked(int id)
{
    // The chosen groove button is disabled and the others enabled before its id is sent as byRet2.
    MusicButton_Ctrl(id);
    changeRecord([id](LIGHT_INFO& info) { info.byRet2 = static_cast<uint8_t>(id); });
}

void DeviceLight::on_toolButton_custom_clicked(int)
{
}

bool DeviceLight::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the frame refits the scroll area to whole rows. The null check covers resizes
    // before ledModeInit has created it.
    if (watched == widget_lightmodeArea && event->type() == QEvent::Resize && m_pModeScrollArea)
        fitModeRows();
    // A picker's click comes with the release of the button: the point it was released at is the
    // point to pick.
    if (event->type() == QEvent::MouseButtonRelease && (watched == pushButton_13 || watched == pushButton_danse))
        m_pickPos = static_cast<QMouseEvent*>(event)->pos();
    // Events are never consumed here; every event goes on to MyWindow's filter.
    return MyWindow::eventFilter(watched, event);
}

void DeviceLight::pickColor(QWidget* picker)
{
    // The colour is read from the picker's own rendering, not from the screen: a grab of the
    // desktop is refused on Wayland and reads the wrong pixel on a second screen.
    const QPoint pos = m_pickPos;
    // Reset to (-1, -1), so a later click without a recorded release finds the point outside the
    // picker and takes nothing.
    m_pickPos = QPoint(-1, -1);
    if (!picker->rect().contains(pos))
        return;
    // Grabs one pixel at the release point in the picker's own coordinates.
    const QImage pixel = picker->grab(QRect(pos, QSize(1, 1))).toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return;
    const QColor color = pixel.pixelColor(0, 0);
    // Where the picture leaves a corner uncovered there is no colour to take.
    if (color.alpha() == 0)
        return;
    // Alpha is dropped so only opaque colours reach SetColor.
    SetColor(QColor(color.red(), color.green(), color.blue()));
}

void DeviceLight::on_pushButton_13_clicked()
{
    pickColor(pushButton_13);
}

void DeviceLight::on_pushButton_danse_clicked()
{
    // m_bShade stays true only during this pick, which makes SetColor leave the shade bar's
    // gradient as it is.
    m_bShade = true;
    pickColor(pushButton_danse);
    m_bShade = false;
}

void DeviceLight::on_lineEdit_Hex_textEdited()
{
    // Only a whole value is a colour: the field may hold fewer digits while the user types.
    if (lineEdit_Hex->hasAcceptableInput())
        applyHexField();
}

void DeviceLight::applyHexField()
{
    // Text equal to the current colour sends nothing. This is the usual case when an unchanged
    // field is committed.
    if (lineEdit_Hex->text() == hexText(m_curColor))
        return;
    if (!lineEdit_Hex->hasAcceptableInput()) {
        // A value left unfinished is no colour: the field shows the current one again.
        lineEdit_Hex->setText(hexText(m_curColor));
        return;
    }
    // E.g. "FF8000" is 0xFF8000, giving red 255, green 128, blue 0.
    const unsigned rgb = lineEdit_Hex->text().toUInt(nullptr, 16);
    SetColor(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void DeviceLight::on_lineEdit_R_textEdited()
{
    QColor color = getColor();
    // An emptied field counts as 0. SetColor then writes "0" back, since setText does not emit
    // textEdited again.
    color.setRed(channelValue(lineEdit_R));
    SetColor(color);
}

void DeviceLight::on_lineEdit_G_textEdited()
{
    QColor color = getColor();
    color.setGreen(channelValue(lineEdit_G));
    SetColor(color);
}

void DeviceLight::on_lineEdit_B_textEdited()
{
    QColor color = getColor();
    color.setBlue(channelValue(lineEdit_B));
    SetColor(color);
}

void DeviceLight::markTriggerFamily(int id)
{
    if (!m_pGradientGroup)
        return;
    // An id with a swatch is checked; the exclusive group unchecks the previous one.
    if (QAbstractButton* current = m_pGradientGroup->button(id)) {
        current->setChecked(true);
    } else if (QAbstractButton* checked = m_pGradientGroup->checkedButton()) {
        // A family the page has no swatch for: none is marked.
        m_pGradientGroup->setExclusive(false);
        checked->setChecked(false);
        m_pGradientGroup->setExclusive(true);
    }
}

void DeviceLight::MusicButton_Ctrl(int id)
{
    for (int i = 0; i < 5; ++i)
        m_aMusicButtons[i]->setEnabled(i != id);
}

void DeviceLight::SetControlsEnabled(bool bEnabled)
{
    // Brightness and speed are always enabled and direction always disabled here, whatever
    // bEnabled is. The colour controls follow bEnabled. Callers change sliders afterwards per
    // mode.
    horizontalSlider_light->setEnabled(true);
    horizontalSlider_speed->setEnabled(true);
    horizontalSlider_fx->setEnabled(false);
    checkBox_rgb->setEnabled(bEnabled);
    pushButton_13->setEnabled(bEnabled);
    pushButton_danse->setEnabled(bEnabled);
    for (QLineEdit* edit : {lineEdit_Hex, lineEdit_R, lineEdit_G, lineEdit_B})
        edit->setEnabled(bEnabled);
    for (int i = 0; i <= 8; ++i)
        m_aPaletteButtons[i]->setEnabled(bEnabled);
    // Every mode starts with the three extra rows hidden; only modes 16, 17 and kMusicMode show
    // one again.
    label_jianbian->hide();
    label_custom->hide();
    label_music_grooves->hide();
    for (QToolButton* button : m_aGradientButtons)
        button->hide();
    for (QToolButton* button : m_aCustomButtons)
        button->hide();
    for (QToolButton* button : m_aMusicButtons)
        button->hide();
}

void DeviceLight::setEndLabels(const char* leftId, const char* rightId)
{
    // Holds the text ids, not the texts, so showEndLabels can translate them again after a
    // language change.
    m_pEndLabelIds[0] = leftId;
    m_pEndLabelIds[1] = rightId;
    showEndLabels();
}

void DeviceLight::showEndLabels()
{
    // Until a mode with direction names has been shown, the two end labels keep their text.
    if (m_pEndLabelIds[0] == nullptr || m_pEndLabelIds[1] == nullptr)
        return;
    label_9->setText(uiText(m_pEndLabelIds[0]));
    label_10->setText(uiText(m_pEndLabelIds[1]));
}

void DeviceLight::OnLedModeChange(int iCurSelect)
{
    // Mode numbers as stored in byLedmode. E.g. mode 14 turns the colour controls and speed off,
    // turns direction on and names the ends out and inner. Numbers with no case leave every
    // control as it was.
    switch (iCurSelect) {
    case 0:
    case 1:
        SetControlsEnabled(true);
        horizontalSlider_fx->setEnabled(true);
        setEndLabels("light_widget_right", "light_widget_left");
        break;
    case 2:
        SetControlsEnabled(false);
        horizontalSlider_fx->setEnabled(true);
        setEndLabels("light_widget_down", "light_widget_up");
        break;
    case 3:
        SetControlsEnabled(true);
        horizontalSlider_fx->setEnabled(true);
        setEndLabels("light_widget_contrarotate", "light_widget_clockwiserotation");
        break;
    case 4:
    case 8:
        SetControlsEnabled(false);
        break;
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        SetControlsEnabled(true);
        break;
    case 14:
        SetControlsEnabled(false);
        horizontalSlider_speed->setEnabled(false);
        horizontalSlider_fx->setEnabled(true);
        setEndLabels("light_widget_out", "light_widget_inner");
        break;
    case 15:
        SetControlsEnabled(true);
        horizontalSlider_speed->setEnabled(false);
        break;
    case 16:
        SetControlsEnabled(false);
        horizontalSlider_speed->setEnabled(false);
        label_jianbian->show();
        for (QToolButton* button : m_aGradientButtons)
            button->show();
        break;
    case 17:
        SetControlsEnabled(true);
        checkBox_rgb->setEnabled(false);
        horizontalSlider_speed->setEnabled(false);
        label_custom->show();
        for (QToolButton* button : m_aCustomButtons)
            button->show();
        break;
    case 18:
        SetControlsEnabled(false);
        horizontalSlider_light->setEnabled(false);
        horizontalSlider_speed->setEnabled(false);
        break;
    case kMusicMode:
        SetControlsEnabled(true);
        horizontalSlider_speed->setEnabled(false);
        label_music_grooves->show();
        for (QToolButton* button : m_aMusicButtons)
            button->show();
        break;
    default:
        break;
    }
    // The percentage belongs to the brightness slider and looks as the slider does.
    label_lighnessPercent->setEnabled(horizontalSlider_light->isEnabled());
}

void DeviceLight::OnLightInfoFromCtrl(LIGHT_INFO t_stuLightInfo)
{
    // The record is stored before the controls are set, so any valueChanged or stateChanged the
    // setters cause goes through changeRecord with the received values already in place.
    m_stuLightInfo = t_stuLightInfo;
    OnLedModeChange(t_stuLightInfo.byLedmode);
    // E.g. mode 32 marks position 19. A mode beyond the list marks no button and leaves all of
    // them enabled.
    const int marked = t_stuLightInfo.byLedmode == kMusicMode ? kFirstMusicPosition : t_stuLightInfo.byLedmode;
    for (int i = 0; i < m_listModeButtons.size(); ++i) {
        m_listModeButtons.at(i)->setEnabled(i != marked);
        m_listModeButtons.at(i)->setDown(i == marked);
    }
    // setValue emits valueChanged when the value differs, whatever the tracking setting, so a
    // changed field is also sent back through changeRecord.
    horizontalSlider_light->setValue(t_stuLightInfo.bylight);
    horizontalSlider_speed->setValue(t_stuLightInfo.byspeed);
    horizontalSlider_fx->setValue(t_stuLightInfo.byfx);
    checkBox_rgb->setChecked(t_stuLightInfo.by7color == 0);
    // Received colours redraw the shade bar as well.
    showColor(QColor(t_stuLightInfo.bycolorR, t_stuLightInfo.bycolorG, t_stuLightInfo.bycolorB), true);
    markTriggerFamily(t_stuLightInfo.byRet1);
    MusicButton_Ctrl(t_stuLightInfo.byRet2);
}

void DeviceLight::onUiLanguageChange()
{
    // Bounded by both lists, so a shorter id list leaves the remaining buttons' texts unchanged.
    for (int i = 0; i < m_listModeButtons.size() && i < m_listModeTextIds.size(); ++i)
        m_listModeButtons.at(i)->setText(uiText(m_listModeTextIds.at(i)));
    // Rerun for the end labels and the mode's visible rows; setEndLabels inside it translates
    // again.
    OnLedModeChange(m_stuLightInfo.byLedmode);
    showEndLabels();
    label_lightmode->setText(uiText("light_widget_mode_text"));
    label_light->setText(uiText("light_widget_light"));
    label_speed->setText(uiText("light_widget_speed"));
    label_6->setText(uiText("light_widget_slow"));
    label_7->setText(uiText("light_widget_middle"));
    label_8->setText(uiText("light_widget_quick"));
    label_direct->setText(uiText("light_widget_direction"));
    label_7color->setText(uiText("light_widget_7Color"));
    label_jianbian->setText(uiText("light_widget_jianbian"));
    label_custom->setText(uiText("light_mode_custom"));
    label_color->setText(uiText("light_widget_color"));
    label_music_grooves->setText(uiText("light_widget_music_grooves"));
    // Texts and bold widths change with the language, so the list width is measured again.
    fitModeListWidth();
}

void DeviceLight::onUiWindowsColorChange()
{
    // A new style can change fonts and padding, so the list width is measured again.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    fitModeListWidth();
}

// Mouse moves over the page stop here and do not reach MyWindow's handler.
void DeviceLight::mouseMoveEvent(QMouseEvent*)
{
}
