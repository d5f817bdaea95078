/*
 * Accepts a base-10 integer inside the range, lets an empty field stand as intermediate and marks
 * everything else invalid.
 */
#include "myintvalidator.h"

MyIntValidator::MyIntValidator(QObject* parent)
    : QIntValidator(parent)
{
}

MyIntValidator::MyIntValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent)
{
}

QValidator::State MyIntValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    const int value = input.toInt(&ok, 10);
    if (!ok)
        return Invalid;
    // For a range of 1 to 100, typing 150 is refused as the key is pressed.
    if (value < bottom() || value > top())
        return Invalid;
    return Acceptable;
}
