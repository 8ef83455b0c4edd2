/*
 * Gives a provider its neutral defaults: items are visible, the list draws the rows, hooks do
 * nothing and item events stay unconsumed, so a subclass has to implement only the pure virtual
 * methods.
 */
#include "ui/toolkit/DataProvider.h"

DataProvider::~DataProvider() = default;

void DataProvider::DrawItemOverlay(int64_t, const UiRect&, ItemStyle&, bool, bool) {}

void DataProvider::PrepareItem(int64_t) {}

void DataProvider::StyleItems(ItemStyle&) {}

void DataProvider::DrawItem(int64_t, const UiRect&, ItemStyle&, bool, bool, int32_t, int32_t, GLCharBuffer&) {
}

bool DataProvider::IsItemVisible(int64_t) {
    return true;
}

bool DataProvider::HasCustomDraw() {
    return false;
}

bool DataProvider::RowTextsApart(const ItemStyle&) {
    return false;
}

bool DataProvider::OnItemEvent(Event*) {
    return false;
}

int32_t DataProvider::Reserved13() {
    return 0;
}
