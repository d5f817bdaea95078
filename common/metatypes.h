#pragma once
// Registers every shared record as a Qt meta-type under its exact type name, so that signals
// connected by signature text can carry it across threads. Safe to call more than once.

namespace corvane {
void registerRecordMetaTypes();
}
