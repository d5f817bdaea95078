#pragma once
// Answers whether macros fit the keyboards' macro memory as a test wants, and notes each question.

#include "paneldeck/pages/macromemorycheck.h"

#include <QString>
#include <QStringList>

class MacroMemoryAnswer : public MacroMemoryCheck
{
public:
    bool fit = true;
    // "keys <keyboard> <macros>", "actions <macro> <count>", "profile <keyboard> <profile>".
    QStringList questions;

    bool keysFit(const HID_DEVICE_LNFO& keyboard, const QList<int>& macros) override
    {
        QStringList list;
        for (int macro : macros)
            list << QString::number(macro);
        questions << QStringLiteral("keys %1 %2").arg(QString::fromStdString(keyboard.DeviceId), list.join(','));
        return fit;
    }
    bool actionsFit(int index, const VN_MACRO_ACTION_LIST& actions) override
    {
        questions << QStringLiteral("actions %1 %2").arg(index).arg(actions.macroActionInfo.size());
        return fit;
    }
    bool profileFits(const HID_DEVICE_LNFO& keyboard, int profile) override
    {
        questions << QStringLiteral("profile %1 %2").arg(QString::fromStdString(keyboard.DeviceId)).arg(profile);
        return fit;
    }
};
