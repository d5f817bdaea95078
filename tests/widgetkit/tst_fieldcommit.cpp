// The watch that tells when the user is done with a field: Enter, Return and focus out commit,
// Escape cancels, a popup's passing focus does not count, and a stopped watch stays silent.

#include "fieldcommit.h"

#include "uitestenvironment.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QtTest>

class TestFieldCommit : public QObject
{
    Q_OBJECT

private slots:
    void stepsOfTheUser_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("commits");
        QTest::addColumn<int>("cancels");
        // typeKeys takes plain characters mixed with brace-named steps such as {enter}, {esc} and
        // {out}.
        QTest::newRow("typing alone") << "12{bs}" << 0 << 0;
        QTest::newRow("Return") << "1{enter}" << 1 << 0;
        QTest::newRow("focus out") << "1{out}" << 1 << 0;
        // An empty text fails the 1..99 validator, yet Enter and focus out each still commit, so a
        // commit does not wait for acceptable input.
        QTest::newRow("an empty field, which the validator does not accept yet") << "{all}{del}{enter}{out}" << 2 << 0;
        QTest::newRow("Escape") << "1{esc}" << 0 << 1;
    }

    void stepsOfTheUser()
    {
        QFETCH(QString, keys);
        QFETCH(int, commits);
        QFETCH(int, cancels);
        QLineEdit edit(QStringLiteral("5"));
        edit.setValidator(new QIntValidator(1, 99, &edit));
        int committed = 0;
        int cancelled = 0;
        // The first callback counts commits and the second counts cancels.
        FieldCommit::watch(&edit, [&] { ++committed; }, [&] { ++cancelled; });
        typeKeys(&edit, keys);
        QCOMPARE(committed, commits);
        QCOMPARE(cancelled, cancels);
    }

    void enterOnTheKeypadCommits()
    {
        QLineEdit edit;
        int committed = 0;
        FieldCommit::watch(&edit, [&] { ++committed; });
        // Key_Enter with the keypad modifier is the keypad key; Return is covered by the data
        // rows.
        QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
        // No cancel callback is given here, so Escape must not change the commit count.
        typeKeys(&edit, "{esc}");
        QCOMPARE(committed, 1);
    }

    void popupFocusDoesNotCommit()
    {
        QLineEdit edit;
        int committed = 0;
        FieldCommit::watch(&edit, [&] { ++committed; });
        // A focus loss for PopupFocusReason must not count as the user leaving the field.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(&edit, &popup);
        QCOMPARE(committed, 0);
    }

    void stoppedWatchStaysSilent()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        int committed = 0;
        FieldCommit::watch(edit, [&] { ++committed; }, [&] { ++committed; });
        // Stopping is called on the parent window, not on the edit, and still silences the edit's
        // watch.
        FieldCommit::stopWatching(&window);
        typeKeys(edit, "{enter}{esc}{out}");
        QCOMPARE(committed, 0);
        // Watching a null field gives back null.
        QVERIFY(FieldCommit::watch(nullptr, [] {}) == nullptr);
    }
};

QTEST_MAIN(TestFieldCommit)
#include "tst_fieldcommit.moc"
