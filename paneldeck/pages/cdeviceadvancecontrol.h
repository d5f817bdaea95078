#pragma once
// Controller behind the advanced keys page; the page's forms send nothing, so it holds nothing.

#include <QObject>

class CDeviceAdvanceControl : public QObject
{
    Q_OBJECT
public:
    explicit CDeviceAdvanceControl(QObject* parent = nullptr);
};
