#pragma once
// hidapi's global state for the whole device library: started once before the first handle is
// opened and released once, when the library is unloaded (never per link, so releasing it can
// never pull the ground from under another open link).

namespace corvane {
namespace hidapi_session {

// Starts hidapi if it has not been started yet. Thread-safe. Returns hid_init's result
// (0 on success) of the one start.
int ensureStarted();

} // namespace hidapi_session
} // namespace corvane
