// The udev rule shipped in udev/70-corvane.rules. Debian 12's udevadm has no "verify" command, so
// the rule file is read here by udev's own line syntax: comments, rules of comma-separated
// KEY[{attribute}] OPERATOR "value" pairs, match keys only with == or !=, assignment keys only
// with =, += , -= or :=. The rule must give the session's user (TAG+="uaccess") the hidraw nodes of
// the keyboard and its receiver, and nothing else.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The placeholder ids of the shipped keyboard: vendor 0x3151, keyboard 0x0920, receiver 0x0921.
const QSet<QString> kDevices = { QStringLiteral("3151:0920"), QStringLiteral("3151:0921") };

struct Pair
{
    QString key;       // e.g. "SUBSYSTEM", "ATTRS"
    QString attribute; // e.g. "idVendor" for ATTRS{idVendor}
    QString op;
    QString value;
};

using Rule = QList<Pair>;

const QSet<QString> kMatchKeys = { "ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SYMLINK", "SUBSYSTEM",
                                   "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTR", "ATTRS", "SYSCTL", "TAG", "TAGS",
                                   "ENV", "CONST", "TEST", "PROGRAM", "RESULT" };
const QSet<QString> kAssignKeys = { "NAME", "SYMLINK", "OWNER", "GROUP", "MODE", "TAG", "ENV", "ATTR", "SYSCTL",
                                    "RUN", "LABEL", "GOTO", "IMPORT", "OPTIONS", "SECLABEL" };
const QSet<QString> kKeysWithAttribute = { "ATTR", "ATTRS", "SYSCTL", "ENV", "CONST", "TEST", "IMPORT", "RUN",
                                           "SECLABEL" };

// Parses the text; on a syntax error returns false and says where.
bool parseRules(const QString& text, QList<Rule>& rules, QString& error)
{
    static const QRegularExpression pairPattern(
        QStringLiteral("^\\s*([A-Z]+)(?:\\{([^}]+)\\})?\\s*(==|!=|\\+=|-=|:=|=)\\s*\"([^\"]*)\"\\s*(,|$)"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.endsWith(QLatin1Char('\\'))) {
            error = QStringLiteral("line %1: continued lines are not used here").arg(n + 1);
            return false;
        }
        Rule rule;
        QString rest = line;
        while (!rest.isEmpty()) {
            const QRegularExpressionMatch m = pairPattern.match(rest);
            if (!m.hasMatch()) {
                error = QStringLiteral("line %1: cannot read \"%2\"").arg(n + 1).arg(rest);
                return false;
            }
            Pair pair{ m.captured(1), m.captured(2), m.captured(3), m.captured(4) };
            const bool match = pair.op == QLatin1String("==") || pair.op == QLatin1String("!=");
            if (!(match ? kMatchKeys : kAssignKeys).contains(pair.key)) {
                error = QStringLiteral("line %1: %2 cannot be used with %3").arg(n + 1).arg(pair.key, pair.op);
                return false;
            }
            if (pair.attribute.isEmpty() == kKeysWithAttribute.contains(pair.key)) {
                error = QStringLiteral("line %1: %2 %3 an attribute in braces")
                            .arg(n + 1)
                            .arg(pair.key, pair.attribute.isEmpty() ? "needs" : "takes no");
                return false;
            }
            rule.append(pair);
            rest = rest.mid(m.capturedLength());
            if (m.captured(5).isEmpty() && !rest.trimmed().isEmpty()) {
                error = QStringLiteral("line %1: text after the last pair").arg(n + 1);
                return false;
            }
        }
        rules.append(rule);
    }
    return true;
}

QString valueOf(const Rule& rule, const QString& key, const QString& attribute, const QString& op)
{
    for (const Pair& pair : rule) {
        if (pair.key == key && pair.attribute == attribute && pair.op == op)
            return pair.value;
    }
    return QString();
}

} // namespace

class TestUdevRules : public QObject
{
    Q_OBJECT

    QString m_text;

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(CORVANE_UDEV_RULES));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        m_text = QString::fromUtf8(file.readAll());
    }

    void parserRefusesBrokenRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("good") << "SUBSYSTEM==\"hidraw\", TAG+=\"uaccess\"\n" << true;
        QTest::newRow("comment and blank") << "# a comment\n\n" << true;
        QTest::newRow("value without quotes") << "SUBSYSTEM==hidraw, TAG+=\"uaccess\"" << false;
        QTest::newRow("missing comma") << "SUBSYSTEM==\"hidraw\" TAG+=\"uaccess\"" << false;
        QTest::newRow("unknown key") << "SUBSYTEM==\"hidraw\"" << false;
        QTest::newRow("assignment to a match key") << "SUBSYSTEM=\"hidraw\"" << false;
        QTest::newRow("ATTRS without attribute") << "ATTRS==\"3151\"" << false;
        QTest::newRow("lower-case key") << "subsystem==\"hidraw\"" << false;
        QTest::newRow("unterminated value") << "TAG+=\"uaccess" << false;
    }
    void parserRefusesBrokenRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QList<Rule> rules;
        QString error;
        QCOMPARE(parseRules(text, rules, error), readable);
    }

    void shippedRuleReads()
    {
        QList<Rule> rules;
        QString error;
        QVERIFY2(parseRules(m_text, rules, error), qPrintable(error));
        QCOMPARE(rules.size(), kDevices.size());
    }

    void shippedRuleGivesTheKeyboardToTheSessionUser()
    {
        QList<Rule> rules;
        QString error;
        QVERIFY2(parseRules(m_text, rules, error), qPrintable(error));
        static const QRegularExpression hexId(QStringLiteral("^[0-9a-f]{4}$"));
        QSet<QString> devices;
        for (const Rule& rule : rules) {
            QCOMPARE(valueOf(rule, "SUBSYSTEM", QString(), "=="), QStringLiteral("hidraw"));
            QCOMPARE(valueOf(rule, "TAG", QString(), "+="), QStringLiteral("uaccess"));
            // No mode or group that would open the node to every user.
            QVERIFY(valueOf(rule, "MODE", QString(), "=").isEmpty());
            QVERIFY(valueOf(rule, "GROUP", QString(), "=").isEmpty());
            const QString vendor = valueOf(rule, "ATTRS", "idVendor", "==");
            const QString product = valueOf(rule, "ATTRS", "idProduct", "==");
            // sysfs writes the ids as four lower-case hex digits, and udev compares them as text.
            QVERIFY2(hexId.match(vendor).hasMatch(), qPrintable(vendor));
            QVERIFY2(hexId.match(product).hasMatch(), qPrintable(product));
            devices.insert(vendor + QLatin1Char(':') + product);
        }
        QCOMPARE(devices, kDevices);
    }

    void shippedRuleRunsBeforeTheSeatRules()
    {
        // systemd turns "uaccess" into an access list in 73-seat-late.rules; a tag added later is
        // never seen.
        const QString name = QFileInfo(QStringLiteral(CORVANE_UDEV_RULES)).fileName();
        QVERIFY(name.endsWith(QLatin1String(".rules")));
        QVERIFY2(name < QLatin1String("73-seat-late.rules"), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestUdevRules)
#include "tst_udevrules.moc"
