#include "data/store/StoreHooks.h"

TStoreHooks& StoreHooks() {
    static TStoreHooks hooks;
    return hooks;
}
