// Random identifiers and their text form.

#include "vnuuid.h"

#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

#include <set>

class TestVnUuid : public QObject
{
    Q_OBJECT

private slots:
    void newIdentifierIsZero();
    void textForm_data();
    void textForm();
    void randomIdentifiersAreVersion4AndDiffer();
    void assignmentCopiesTheBytes();
};

namespace {
// Bytes 0 to 15 in order, so the text form shows each byte's place and where the separators fall.
VnUuid counting()
{
    VnUuid uuid;
    for (unsigned i = 0; i < VnUuid::DATA_LENGTH; ++i)
        uuid.data()[i] = uint8_t(i);
    return uuid;
}
} // namespace

void TestVnUuid::newIdentifierIsZero()
{
    QCOMPARE(VnUuid::DATA_LENGTH, 16u);
    QCOMPARE(QString::fromStdString(VnUuid().toString("-", false)),
             QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

void TestVnUuid::textForm_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("text");
    // Separators go between the byte groups of four, two, two, two and six; "0A" shows the
    // upper-case digits.
    QTest::newRow("dashes, upper") << "-" << true << "00010203-0405-0607-0809-0A0B0C0D0E0F";
    QTest::newRow("nothing, lower") << "" << false << "000102030405060708090a0b0c0d0e0f";
    // A separator of two characters is put in whole between the groups.
    QTest::newRow("long separator") << "::" << false << "00010203::0405::0607::0809::0a0b0c0d0e0f";
}

void TestVnUuid::textForm()
{
    QFETCH(QString, separator);
    QFETCH(bool, upperCase);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(counting().toString(separator.toStdString(), upperCase)), text);
}

void TestVnUuid::randomIdentifiersAreVersion4AndDiffer()
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const VnUuid uuid = VnUuid::GenerateRandom();
        const std::string text = uuid.toString("-", false);
        // insert gives false for a text already seen, so any repeat among the 50 fails.
        QVERIFY(seen.insert(text).second);
        // Stored most significant byte first: the text reads as the same UUID.
        const QUuid parsed(QString::fromStdString("{" + text + "}"));
        QCOMPARE(parsed.version(), QUuid::Random);
        QCOMPARE(parsed.variant(), QUuid::DCE);
        // The version is also checked in the raw bytes: the high four bits of byte 6 are 4.
        QCOMPARE(uuid.data()[6] >> 4, 4);
    }
}

void TestVnUuid::assignmentCopiesTheBytes()
{
    // Default-built first, so the bytes arrive through assignment, not copy construction.
    VnUuid copy;
    copy = counting();
    QCOMPARE(QString::fromStdString(copy.toString("", true)), QStringLiteral("000102030405060708090A0B0C0D0E0F"));
}

QTEST_APPLESS_MAIN(TestVnUuid)
#include "tst_vnuuid.moc"
