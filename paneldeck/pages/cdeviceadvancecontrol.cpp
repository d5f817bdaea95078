/*
 * Constructs the advanced keys page's controller, which has no state or behaviour beyond its
 * QObject parent.
 */
#include "paneldeck/pages/cdeviceadvancecontrol.h"

CDeviceAdvanceControl::CDeviceAdvanceControl(QObject* parent)
    : QObject(parent)
{
}
