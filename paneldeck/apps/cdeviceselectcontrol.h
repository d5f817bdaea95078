#pragma once
// Relay between the device selector strip and the page host: passes on the position of the
// keyboard button the user selected.

#include <QObject>

class CDeviceSelectControl : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceSelectControl(QObject* parent = nullptr);

public slots:
    void OnDeviceCurSelect(int t_iCurSelect);

signals:
    void sgnDeviceCurSelect(int t_iCurSelect);
};
