/*
 * Checks the three advanced-key forms, VnDKSWidget, VnMTWidget and VnTGLWidget, each built without
 * a shown window. It checks the fixed key fields each form holds, the forms' object names, the
 * arrow and unit labels of the DKS form, and the texts and sizes of the MT form's two labels
 * before and after English is loaded through UiTestEnvironment. Labels are found by object name,
 * so renaming a child in a form breaks these lookups.
 */
#include "vndkswidget.h"
#include "vnmtwidget.h"
#include "vntglwidget.h"

#include "uitestenvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class TestAdvancedForms : public QObject
{
    Q_OBJECT

private slots:
    void keyFieldsAreFixedAndTakeNoFocus();
    void languageChangeUpdatesModTapLabels();
    void dynamicKeystrokeRowReadsPressAndRelease();
    void modTapLabelsShowTheirWholeText();
};

void TestAdvancedForms::keyFieldsAreFixedAndTakeNoFocus()
{
    VnDKSWidget dks;
    VnMTWidget mt;
    VnTGLWidget tgl;
    const QList<QWidget*> forms = {&dks, &mt, &tgl};
    // Expected counts of keyInfoEdit fields, in the same order as forms: 4 for DKS, 2 for MT and 1
    // for TGL.
    const QList<int> keyFields = {4, 2, 1};
    for (int i = 0; i < forms.size(); ++i) {
        int count = 0;
        for (QLineEdit* field : forms.at(i)->findChildren<QLineEdit*>()) {
            // Only fields whose names start with keyInfoEdit are counted; any other line edit in a
            // form is skipped.
            if (!field->objectName().startsWith("keyInfoEdit"))
                continue;
            ++count;
            // Equal minimum and maximum sizes pin each key field at 80 x 43.
            QCOMPARE(field->minimumSize(), QSize(80, 43));
            QCOMPARE(field->maximumSize(), QSize(80, 43));
            QCOMPARE(field->focusPolicy(), Qt::NoFocus);
            QCOMPARE(field->alignment(), Qt::AlignCenter);
        }
        QCOMPARE(count, keyFields.at(i));
    }
    QCOMPARE(dks.objectName(), QString("VnDKSWidgetClass"));
    QCOMPARE(mt.objectName(), QString("VnMTWidgetClass"));
    QCOMPARE(tgl.objectName(), QString("VnTGLWidgetClass"));
}

void TestAdvancedForms::languageChangeUpdatesModTapLabels()
{
    UiTestEnvironment environment;
    VnMTWidget mt;
    // Before English is loaded, both labels show their text ids.
    QCOMPARE(mt.findChild<QLabel*>("label")->text(), QString("Advance_widget_MT_label"));
    QCOMPARE(mt.findChild<QLabel*>("label_2")->text(), QString("Advance_widget_MT_label2"));
    // Its unit label reads mm even though this form gets no language call; the next slot shows the
    // same without any language.
    VnDKSWidget dks;
    QVERIFY(environment.loadEnglish());
    // The form's texts are read again by calling onUiLanguageChange after the load.
    mt.onUiLanguageChange();
    QCOMPARE(mt.findChild<QLabel*>("label")->text(), QString("Hold"));
    QCOMPARE(mt.findChild<QLabel*>("label_2")->text(), QString("Tap"));
    QCOMPARE(dks.findChild<QLabel*>("label_2")->text(), QString("mm"));
}

void TestAdvancedForms::dynamicKeystrokeRowReadsPressAndRelease()
{
    VnDKSWidget dks;
    const QStringList arrows = {"label", "label_4", "label_6", "label_8"};
    // The first two labels show down arrows and the next two show up arrows.
    const QStringList expected = {QString::fromUtf8("↓"), QString::fromUtf8("↓"), QString::fromUtf8("↑"),
                                  QString::fromUtf8("↑")};
    for (int i = 0; i < arrows.size(); ++i)
        QCOMPARE(dks.findChild<QLabel*>(arrows.at(i))->text(), expected.at(i));
    for (const char* unit : {"label_2", "label_3", "label_5", "label_7"})
        QCOMPARE(dks.findChild<QLabel*>(unit)->text(), QString("mm"));
}

void TestAdvancedForms::modTapLabelsShowTheirWholeText()
{
    UiTestEnvironment environment;
    QVERIFY(environment.loadEnglish());
    // As the advanced-keys page holds the form: renamed, under the page's 14-pixel labels.
    QWidget page;
    // The rule reaches only labels inside a widget named Widget_MT, which is why the form is
    // renamed below.
    page.setStyleSheet("QWidget#Widget_MT QLabel { font-size: 14px; }");
    auto* mt = new VnMTWidget(&page);
    mt->setObjectName("Widget_MT");
    mt->onUiLanguageChange();
    // A null entry stands for the bare form, so the first pass checks an unstyled form and the
    // second the styled one inside the page.
    for (QWidget* form : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(mt)}) {
        VnMTWidget bare;
        QWidget* shown = form != nullptr ? form : &bare;
        for (const char* name : {"label", "label_2"}) {
            QLabel* label = shown->findChild<QLabel*>(name);
            // Polishing applies the page's style sheet, so sizeHint reflects the 14-pixel font
            // before it is compared.
            label->ensurePolished();
            QVERIFY2(label->height() >= label->sizeHint().height(), name);
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
    }
}

QTEST_MAIN(TestAdvancedForms)
#include "tst_advancedforms.moc"
