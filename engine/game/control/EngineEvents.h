#pragma once

// The process-wide queue of engine events: a name and a text payload, queued
// from any thread (the audio thread's sound-bus events among them) and handed
// out once each, in queue order, by the main loop. One recursive mutex guards
// every access; the main loop holds it while it hands the events out, so a
// handler on the main thread may queue more (they are handed out next frame).

#include <functional>
#include <string>

void QueueEngineEvent(const std::string& name, const std::string& payload);
// Hands every queued event to handler, then empties the queue.
void DrainEngineEvents(
    const std::function<void(const std::string& name, const std::string& payload)>& handler);
