// Default names: the smallest free number after the prefix, and the exact-name test.

#include "vnnamingrule.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::list<std::string>)

class TestVnNamingRule : public QObject
{
    Q_OBJECT

private slots:
    void proposedName_data();
    void proposedName();
    void sameName_data();
    void sameName();
    void copiesKeepPrefixAndList();
};

// Each row gives a prefix, the name list and the expected getName result. A null prefix means
// setPrefix is never called. In "gap in the middle", M0, M1 and M3 are taken, and "M2x" is not
// exactly M2, so 2 is the smallest free number.
void TestVnNamingRule::proposedName_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<std::list<std::string>>("names");
    QTest::addColumn<QString>("proposed");

    // With no prefix set, the rule is expected to fall back to the prefix "name" and start at
    // number 0.
    QTest::newRow("new rule") << QString() << std::list<std::string>{} << "name0";
    QTest::newRow("next free") << "Profile" << std::list<std::string>{"Profile0", "Profile1"} << "Profile2";
    QTest::newRow("smallest free, not after the largest")
        << "Profile" << std::list<std::string>{"Profile1"} << "Profile0";
    QTest::newRow("case-sensitive") << "Profile" << std::list<std::string>{"profile0"} << "Profile0";
    QTest::newRow("gap in the middle") << "M" << std::list<std::string>{"M0", "M1", "M3", "M2x"} << "M2";
    QTest::newRow("every number taken")
        << "M" << std::list<std::string>{"M3", "M2", "M1", "M0"} << "M4";
    // "M00" does not count as number 0, so M0 is still free.
    QTest::newRow("no leading zeros") << "M" << std::list<std::string>{"M00"} << "M0";
    QTest::newRow("two digits") << "M"
                                << std::list<std::string>{"M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9",
                                                          "M10", "M11"}
                                << "M12";
    // Repeated entries count once: only 0 is taken, so 1 is proposed.
    QTest::newRow("duplicates in the list") << "M" << std::list<std::string>{"M0", "M0"} << "M1";
}

void TestVnNamingRule::proposedName()
{
    QFETCH(QString, prefix);
    QFETCH(std::list<std::string>, names);
    QFETCH(QString, proposed);
    VnNamingRule rule;
    // Only a null QString skips setPrefix. An empty but non-null prefix would be set, and would
    // replace the default.
    if (!prefix.isNull())
        rule.setPrefix(prefix.toStdString());
    rule.setNameList(names);
    QCOMPARE(QString::fromStdString(rule.getName()), proposed);
}

// isHaveSakeName is expected to match whole names only and exactly: a trailing blank, other case,
// a prefix of an entry and the empty name all miss.
void TestVnNamingRule::sameName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inUse");
    QTest::newRow("same") << "Profile0" << true;
    QTest::newRow("trailing blank") << "Profile0 " << false;
    QTest::newRow("other case") << "profile0" << false;
    QTest::newRow("prefix of an entry") << "Profile" << false;
    QTest::newRow("empty") << "" << false;
    // The name goes through QString and toStdString the same way as the list entry in sameName, so
    // both hold the same UTF-8 bytes.
    QTest::newRow("UTF-8 name") << QStringLiteral("Büro") << true;
}

void TestVnNamingRule::sameName()
{
    QFETCH(QString, name);
    QFETCH(bool, inUse);
    VnNamingRule rule;
    rule.setNameList({"Profile0", "Profile1", QStringLiteral("Büro").toStdString()});
    QCOMPARE(rule.isHaveSakeName(name.toStdString()), inUse);
}

// The copy constructor and copy assignment must each carry both the prefix and the list, so each
// copy proposes M1 rather than name0.
void TestVnNamingRule::copiesKeepPrefixAndList()
{
    VnNamingRule rule;
    rule.setPrefix("M");
    rule.setNameList({"M0"});
    VnNamingRule copy(rule);
    QCOMPARE(QString::fromStdString(copy.getName()), QStringLiteral("M1"));
    VnNamingRule assigned;
    assigned = rule;
    QCOMPARE(QString::fromStdString(assigned.getName()), QStringLiteral("M1"));
    // Emptying the source list after copying shows that the copy keeps its own list.
    rule.setNameList({});
    QVERIFY(copy.isHaveSakeName("M0"));
}

QTEST_APPLESS_MAIN(TestVnNamingRule)
#include "tst_vnnamingrule.moc"
