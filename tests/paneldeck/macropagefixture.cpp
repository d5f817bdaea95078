/*
 * Helpers for the macro page tests that build recordings and describe actions in text. They also
 * drive clicks and key presses through the input hook and HookRelay, in chosen orders relative to
 * Qt's own mouse delivery. The hook's reports are injected into InputTap and wait until handOn()
 * delivers them.
 */
#include "macropagefixture.h"

namespace macrotest {

VN_MACRO_FILE_DATA_INFO recordingWithDelays(const QVector<int>& delays)
{
    VN_MACRO_FILE_DATA_INFO data;
    for (int i = 0; i < delays.size(); ++i)
        data.macroActions.macroActionInfo.push_back(macroAction(i % 2 == 0 ? 1 : 0, 1, 0x04 + i, delays[i]));
    return data;
}

QStringList describe(const QVector<VN_MACRO_ACTION_INFO>& actions)
{
    QStringList lines;
    for (const VN_MACRO_ACTION_INFO& action : actions)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(action.actionFlags != 0 ? QStringLiteral("press") : QStringLiteral("release"))
                     .arg(action.actionType)
                     .arg(action.actionCode);
    return lines;
}

QStringList typeKey(HookRelay& relay, int code)
{
    InputTap* tap = InputTap::instance().get();
    tap->injectAction(macroAction(1, 1, code, 0));
    tap->injectAction(macroAction(0, 1, code, 0));
    // Both reports are handed on together, so the return value lists the lines that describe()
    // should then give for the page's rows.
    relay.handOn();
    return {QStringLiteral("press 1 %1").arg(code), QStringLiteral("release 1 %1").arg(code)};
}

void clickWithHook(Page& p, HookRelay& relay, QWidget* control, const QString& order)
{
    p.pointAt(control);
    InputTap* tap = InputTap::instance().get();
    for (const QString& step : order.split(QLatin1Char(' '))) {
        if (step == QLatin1String("hook+"))
            tap->injectAction(macroAction(1, 3, 0, 0));
        else if (step == QLatin1String("hook-"))
            tap->injectAction(macroAction(0, 3, 0, 0));
        else if (step == QLatin1String("page"))
            relay.handOn();
        else if (step == QLatin1String("qt+"))
            QTest::mousePress(control, Qt::LeftButton);
        else if (step == QLatin1String("qt-"))
            QTest::mouseRelease(control, Qt::LeftButton);
        else
            QFAIL(qPrintable(step));
    }
    // Reports still queued are handed on, so no report outlives the click.
    relay.handOn();
    Page::pointElsewhere();
}

void addClickOrderRows(const char* control)
{
    const QList<QPair<const char*, const char*>> orders = {
        {"both reports handed on first", kReportsFirst},
        {"press handed on, Qt's press, release handed on", "hook+ page qt+ hook- page qt-"},
        {"Qt's press before the reports", "hook+ qt+ page hook- qt- page"},
        {"both reports after the click", "hook+ hook- qt+ qt- page"},
    };
    // Each row is named "control, description". The first order is kReportsFirst.
    for (const auto& order : orders)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(control), QLatin1String(order.first))))
            << QString::fromLatin1(control) << QString::fromLatin1(order.second);
}

} // namespace macrotest
