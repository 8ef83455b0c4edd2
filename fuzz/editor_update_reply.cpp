// The update service's reply: any bytes read as JSON or not, with or without
// an offer, without harm; an offer carries all five texts.

#include "application/UpdateCheck.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const bool json = IsJsonReply(body);
    const auto offer = NewerUpdateOffer(body, "2026-12-19T22:00:00Z");
    if (offer && !json) std::abort();
    if (offer) UpdateOfferMessage(*offer);
    return 0;
}
