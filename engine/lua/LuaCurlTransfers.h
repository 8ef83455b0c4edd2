#pragma once

// The Lua curl module's transfers, driven once per frame by the main loop.
// No transfer exists until the module joins the binding.

inline void PumpLuaCurlTransfers() {}
