#pragma once
// An integer validator that refuses out-of-range input outright instead of calling it intermediate.

#include <QIntValidator>

class MyIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    explicit MyIntValidator(QObject* parent = nullptr);
    MyIntValidator(int bottom, int top, QObject* parent);

    State validate(QString& input, int& pos) const override;
};
