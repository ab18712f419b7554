/*
 * Gives the host events as handles, which are looked up in a table at each use, so an unknown
 * handle is reported and not followed.
 */
#include "api/guard.h"
#include "core/handle_table.h"
#include "platform/event.h"
#include "tervyn/preview.h"

using namespace tervyn;

QZEvent* QZCreateEvent() {
    return guarded([] {
        const auto event = std::make_shared<Event>();
        HandleTable<Event>::instance().add(event);
        return reinterpret_cast<QZEvent*>(event.get());
    });
}

// Gives 1 for success and 0 for an unknown handle, whereas QZWaitEvent gives 0 and -1.
int32_t QZSetEvent(QZEvent* hEvent) {
    const auto event = HandleTable<Event>::instance().find(hEvent);
    if (event) event->signal();
    return event ? 1 : 0;
}

int32_t QZWaitEvent(QZEvent* hEvent) {
    const auto event = HandleTable<Event>::instance().find(hEvent);
    if (event) event->wait();
    return event ? 0 : -1;
}

int32_t QZSetDrawVideoEvent(QZProject* /*hVirtualVideo*/, QZEvent* /*hEvent*/) {
    return kOk;
}
