// A settings change as the main window applies it: the autostart entry when that choice changed,
// the close way always, then the language and the theme when they changed, in that order; the
// whole record always goes to the profile store, also when nothing changed.

#include "settinginfoapply.h"
#include "settingrecord.h"

#include <QStringList>
#include <QtTest>

class TestSettingInfoApply : public QObject
{
    Q_OBJECT

private slots:
    void apply_data()
    {
        QTest::addColumn<settingInfo>("stored");
        QTest::addColumn<settingInfo>("changed");
        QTest::addColumn<QStringList>("steps");
        // Records are theme/autoStart/closeWay/language.
        QTest::newRow("nothing changed") << settingRecord(1, 1, 0, 1) << settingRecord(1, 1, 0, 1) << QStringList{"store 1/1/0/1"};
        QTest::newRow("start with the session") << settingRecord(0, 1, 0, 1) << settingRecord(0, 0, 0, 1)
                                                << QStringList{"autostart create", "store 0/0/0/1"};
        QTest::newRow("do not start") << settingRecord(0, 0, 0, 1) << settingRecord(0, 1, 0, 1)
                                      << QStringList{"autostart remove", "store 0/1/0/1"};
        QTest::newRow("any other start value removes") << settingRecord(0, 0, 0, 1) << settingRecord(0, 2, 0, 1)
                                                       << QStringList{"autostart remove", "store 0/2/0/1"};
        QTest::newRow("close way only") << settingRecord(0, 1, 0, 1) << settingRecord(0, 1, 1, 1) << QStringList{"store 0/1/1/1"};
        QTest::newRow("language") << settingRecord(0, 1, 0, 1) << settingRecord(0, 1, 0, 3)
                                  << QStringList{"language 3", "store 0/1/0/3"};
        QTest::newRow("language outside the list") << settingRecord(0, 1, 0, 9) << settingRecord(0, 1, 0, -1)
                                                    << QStringList{"language -1", "store 0/1/0/-1"};
        QTest::newRow("theme") << settingRecord(0, 1, 0, 1) << settingRecord(2, 1, 0, 1) << QStringList{"theme 2", "store 2/1/0/1"};
        QTest::newRow("all at once, in order") << settingRecord(0, 1, 0, 1) << settingRecord(1, 0, 1, 8)
                                               << QStringList{"autostart create", "language 8", "theme 1", "store 1/0/1/8"};
    }

    void apply()
    {
        QFETCH(settingInfo, stored);
        QFETCH(settingInfo, changed);
        QFETCH(QStringList, steps);
        QStringList done;
        SettingInfoActions actions;
        // The close way is read from the window's record at the moment each later step runs.
        actions.setAutoStart = [&](bool create) { done << (create ? "autostart create" : "autostart remove"); };
        actions.writeLanguage = [&](int language) {
            QCOMPARE(stored.closeWay, changed.closeWay);
            done << QStringLiteral("language %1").arg(language);
        };
        actions.writeColorTheme = [&](int theme) {
            QCOMPARE(stored.language, changed.language);
            done << QStringLiteral("theme %1").arg(theme);
        };
        actions.storeSettingInfo = [&](settingInfo info) { done << QStringLiteral("store ") + describeSetting(info); };
        applySettingInfo(stored, changed, actions);
        QCOMPARE(done, steps);
        QCOMPARE(describeSetting(stored), describeSetting(changed));

        // The same record again changes nothing, yet is stored again.
        done.clear();
        applySettingInfo(stored, changed, actions);
        QCOMPARE(done, QStringList{QStringLiteral("store ") + describeSetting(changed)});
    }

    void missingActionsAreSkipped()
    {
        settingInfo stored = settingRecord(0, 1, 0, 1);
        applySettingInfo(stored, settingRecord(2, 0, 1, 4), SettingInfoActions());
        QCOMPARE(describeSetting(stored), QString("2/0/1/4"));
    }
};

QTEST_MAIN(TestSettingInfoApply)
#include "tst_settinginfoapply.moc"
