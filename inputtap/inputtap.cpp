#include "inputtap.h"

#include "xrecordbackend.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

constexpr int32_t ActionKey = 1;
constexpr int32_t ActionModifier = 2;
constexpr int32_t ActionMouseButton = 3;
constexpr int32_t ActionMouseY = 5;

void stopAtApplicationEnd()
{
    InputTap::instance()->StopHook();
}

} // namespace

std::shared_ptr<InputTap> InputTap::instance()
{
    static const std::shared_ptr<InputTap> hook(new InputTap);
    return hook;
}

InputTap::InputTap()
    : m_backend(std::make_unique<XRecordBackend>())
{
    qRegisterMetaType<VN_MACRO_ACTION_INFO>("VN_MACRO_ACTION_INFO");
    qRegisterMetaType<RedioInfo>("RedioInfo");
    if (QCoreApplication::instance())
        qAddPostRoutine(&stopAtApplicationEnd);
}

InputTap::~InputTap()
{
    StopHook();
}

bool InputTap::StartHook(int, RedioInfo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hooking)
        return true;
    QString whyNot;
    m_hooking = m_backend->start([this](const VN_MACRO_ACTION_INFO& action) { deliver(action); }, &whyNot);
    if (!m_hooking)
        qDebug().noquote() << QStringLiteral("InputTap: global input can not be recorded in this session (%1)").arg(whyNot);
    return m_hooking;
}

bool InputTap::StopHook()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_hooking)
        return false;
    m_backend->stop();
    m_hooking = false;
    return true;
}

bool InputTap::isHooking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hooking;
}

void InputTap::injectAction(const VN_MACRO_ACTION_INFO& action)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hooking)
            return;
    }
    // No lock is held while the action is handed on: a receiver may stop the hook at once.
    deliver(action);
}

void InputTap::setBackend(std::unique_ptr<InputTapBackend> backend)
{
    StopHook();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_backend = backend ? std::move(backend) : std::make_unique<XRecordBackend>();
}

void InputTap::deliver(const VN_MACRO_ACTION_INFO& action)
{
    if (action.actionType == ActionKey || action.actionType == ActionModifier)
        emit keyboardKeyMacroAction(action);
    else if (action.actionType >= ActionMouseButton && action.actionType <= ActionMouseY)
        emit mouseKeyMacroAction(action);
}
