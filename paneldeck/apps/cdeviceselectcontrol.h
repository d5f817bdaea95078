#pragma once
// Controller of the device selector: reports the entry the user chose.

#include <QObject>

class CDeviceSelectControl : public QObject
{
    Q_OBJECT

public:
    explicit CDeviceSelectControl(QObject* parent = nullptr);

public slots:
    // The user chose the entry with this index.
    void onSelectDevice(int t_iCurSelect);

signals:
    void sgnDeviceCurSelect(int t_iCurSelect);
};
