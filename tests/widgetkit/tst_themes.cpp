/*
 * Sets each theme, places the kit's larger widgets on a page in that theme's window colour and has
 * UiTestEnvironment show each page and save its picture. initTestCase loads English first; the
 * style-sheet rows come from UiTestEnvironment with a theme and a style column, and the render
 * rows with a theme column. Each render step fills a widget with sample data before saving, and
 * the name list also checks a cell widget's geometry against its table cell. A separate test asks
 * that no slot of the listed classes follows the on_object_signal naming form.
 */
#include "cmacroactionitem.h"
#include "ctestactionitem.h"
#include "mybutton.h"
#include "myslider.h"
#include "rgbled.h"
#include "vncomkeywidget.h"
#include "vndkswidget.h"
#include "vnmacroselectkeywidget.h"
#include "vnmenu.h"
#include "vnmtwidget.h"
#include "vntablewidget.h"
#include "vntglwidget.h"

#include "uitestenvironment.h"

#include "vnstyleqssui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Stands in for the page a control is placed on, in the theme's window colour.
QWidget* page(const QString& theme, QWidget* content, const QSize& size)
{
    // Background colours are keyed by the theme names; built once and shared by every call.
    static const QMap<QString, QString> background = {
        {"light", "#f4f5f7"}, {"dark", "#1b1d22"}, {"pink", "#fff5f8"}};
    auto* host = new QWidget;
    host->setObjectName("page");
    // Without WA_StyledBackground a plain QWidget would not paint the background-color of its
    // style sheet.
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("QWidget#page { background-color: %1; }").arg(background.value(theme)));
    auto* layout = new QHBoxLayout(host);
    // A 16-pixel margin leaves a band of page colour around the control, so its edges show against
    // the theme.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(content);
    host->resize(size);
    return host;
}

// Shows the widget and writes its picture when pictures are asked for.

} // namespace

class TestWidgetThemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetsExistWithTheirPictures_data();
    void styleSheetsExistWithTheirPictures();
    void noSlotIsBoundByName();
    void render_data();
    void render();

private:
    UiTestEnvironment m_environment;
};

void TestWidgetThemes::initTestCase()
{
    // Every row needs the English texts, so the case stops here if they fail to load.
    QVERIFY(m_environment.loadEnglish());
}

void TestWidgetThemes::styleSheetsExistWithTheirPictures_data()
{
    // One row per theme for each named style sheet.
    UiTestEnvironment::addStyleRows({"ComKeyWidget", "VnMacroSelectKeyWidget", "VnTableWidget", "BaseKitMenu"});
}

void TestWidgetThemes::styleSheetsExistWithTheirPictures()
{
    QFETCH(QString, theme);
    QFETCH(QString, style);
    m_environment.verifyStyleSheet(theme, style);
    // The menu button of the name list names its picture itself.
    QCOMPARE(missingStylePictures("image:url(./images/control/redo.png)"), QStringList());
}

void TestWidgetThemes::noSlotIsBoundByName()
{
    // Slots are connected explicitly; a slot named on_<object>_<signal> would be connected a second
    // time by the forms' set-up.
    QCOMPARE(slotsBoundByName({&CMacroActionItem::staticMetaObject, &CTestActionItem::staticMetaObject,
                               &VnComKeyWidget::staticMetaObject, &VnMacroSelectKeyWidget::staticMetaObject,
                               &VnMTWidget::staticMetaObject, &VnTableWidget::staticMetaObject,
                               &VnMenu::staticMetaObject}),
             QStringList());
}

void TestWidgetThemes::render_data()
{
    // One row per theme; the picture names below end with the theme name, so each theme writes its
    // own files.
    UiTestEnvironment::addThemeRows();
}

void TestWidgetThemes::render()
{
    QFETCH(QString, theme);
    m_environment.setTheme(theme);

    auto* comKey = new VnComKeyWidget;
    // Sets the texts for the current language before the first picture.
    comKey->onUiLanguageChange();
    KEY_INFO combination;
    combination.KeyType = 112;
    combination.KeyCodel = 0x01 | 0x20;
    combination.KeyCodeh = 4;
    // The same widget is saved with a combination set and again after reset, to show both states.
    comKey->setKeyInfo(combination);
    QScopedPointer<QWidget> comKeyPage(page(theme, comKey, QSize(700, 290)));
    QVERIFY(UiTestEnvironment::showAndSave(comKeyPage.data(), "widgetkit_comkey_" + theme));
    comKey->reset();
    QVERIFY(UiTestEnvironment::showAndSave(comKeyPage.data(), "widgetkit_comkey_empty_" + theme));

    auto* selector = new VnMacroSelectKeyWidget;
    QList<QString> macros;
    for (int i = 1; i <= 23; ++i)
        macros << QStringLiteral("Macro %1").arg(i);
    QScopedPointer<QWidget> selectorPage(page(theme, selector, QSize(1100, 330)));
    // The page is shown and exposed before the macros are filled in and the third button of
    // macroWidget is clicked.
    selectorPage->show();
    QVERIFY(QTest::qWaitForWindowExposed(selectorPage.data()));
    selector->setMacroMode(macros);
    selector->findChild<QWidget*>("macroWidget")->findChildren<MyButton*>().at(2)->click();
    QVERIFY(UiTestEnvironment::showAndSave(selectorPage.data(), "widgetkit_macroselect_" + theme));

    auto* list = new VnTableWidget;
    // Two columns, 165 and 30 pixels wide; the picture uses six rows with the second selected.
    list->InitTable({"name", "test"}, {165, 30});
    for (int i = 0; i < 6; ++i)
        list->AddRow(QStringLiteral("Profile %1").arg(i + 1), i);
    list->SelectRowIndex(1);
    list->setFixedSize(201, 240);
    QScopedPointer<QWidget> listPage(page(theme, list, QSize(240, 280)));
    QVERIFY(UiTestEnvironment::showAndSave(listPage.data(), "widgetkit_namelist_" + theme));
    // The names are indented by the style sheet; the menu button keeps its whole cell.
    QTableWidget* table = list->GetTableWidget();
    // The menu button in row 1, column 1 must cover exactly the cell's visual rectangle.
    QCOMPARE(table->cellWidget(1, 1)->geometry(), table->visualRect(table->model()->index(1, 1)));

    // The menu is saved as its own window, with no page around it.
    VnMenu menu;
    menu.addButtonAction("New", "newBtn");
    menu.addButtonAction("Rename", "renameBtn");
    menu.addButtonAction("Copy", "copyBtn");
    menu.addLabelSeparator();
    menu.addButtonAction(QList<QString>{"Import", "Export"}, QList<QString>{"importBtn", "exportBtn"});
    menu.addLabelSeparator();
    menu.addButtonAction("Delete", "deleteBtn");
    QVERIFY(UiTestEnvironment::showAndSave(&menu, "widgetkit_menu_" + theme));

    auto* rows = new QWidget;
    auto* rowLayout = new QHBoxLayout(rows);
    // Each triple gives the flags, type and code of one action row; every row also has a delay of
    // 35.
    const int codes[][3] = {{1, 2, 1}, {1, 1, 4}, {0, 1, 4}, {0, 2, 1}, {1, 3, 0}};
    for (const auto& code : codes) {
        auto* row = new CMacroActionItem;
        VN_MACRO_ACTION_INFO action;
        action.actionFlags = code[0];
        action.actionType = code[1];
        action.actionCode = code[2];
        action.actionDelay = 35;
        row->setMacroActionInfo(action);
        rowLayout->addWidget(row);
    }
    // The page takes the rows widget through its layout, and QScopedPointer deletes the page with
    // it.
    QScopedPointer<QWidget> rowsPage(page(theme, rows, QSize(900, 140)));
    QVERIFY(UiTestEnvironment::showAndSave(rowsPage.data(), "widgetkit_actionrows_" + theme));

    // The last picture puts several forms and small controls on one 1120 by 700 page.
    auto* forms = new QWidget;
    auto* formLayout = new QVBoxLayout(forms);
    formLayout->addWidget(new VnDKSWidget);
    auto* small = new QWidget;
    auto* smallLayout = new QHBoxLayout(small);
    smallLayout->addWidget(new VnMTWidget);
    smallLayout->addWidget(new VnTGLWidget);
    auto* slider = new MySlider;
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 4);
    slider->setValue(3);
    smallLayout->addWidget(slider);
    // A lit LED with a set colour, so the picture shows it painted rather than uncoloured.
    auto* led = new RGBLed;
    led->setColor(232, 88, 140, 255);
    smallLayout->addWidget(led);
    formLayout->addWidget(small);
    QScopedPointer<QWidget> formsPage(page(theme, forms, QSize(1120, 700)));
    QVERIFY(UiTestEnvironment::showAndSave(formsPage.data(), "widgetkit_advancedforms_" + theme));
}

QTEST_MAIN(TestWidgetThemes)
#include "tst_themes.moc"
