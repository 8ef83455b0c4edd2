#include "AnchorKernels.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int64_t AnchorFib(int32_t n) { return n < 2 ? n : AnchorFib(n - 1) + AnchorFib(n - 2); }

int64_t AnchorIntArraySum(void) {
    enum { kCount = 100000 };
    int32_t* a = calloc(kCount, sizeof *a);
    if (a == NULL) return -1;
    for (int32_t i = 0; i < kCount; ++i) a[i] = i % 10;
    int32_t total = 0;
    for (int pass = 0; pass < 100; ++pass)
        for (int32_t i = 0; i < kCount; ++i) total += a[i];
    free(a);
    return total;
}

struct Counter;
struct CounterTable {
    void (*bump)(struct Counter*);
};
struct Counter {
    const struct CounterTable* table;
    int32_t n;
};

static void BumpByOne(struct Counter* c) { c->n = c->n + 1; }
static void BumpByTwo(struct Counter* c) { c->n = c->n + 2; }
static const struct CounterTable kTables[] = {{BumpByOne}, {BumpByTwo}};

int64_t AnchorVirtualBump(int32_t times, int32_t tableChoice) {
    struct Counter* counters = calloc(2, sizeof *counters);
    if (counters == NULL) return -1;
    counters[0].table = &kTables[tableChoice & 1];
    counters[1].table = &kTables[(tableChoice + 1) & 1];
    for (int32_t i = 0; i < times; ++i) {
        struct Counter* c = &counters[i & 1];
        c->table->bump(c);
    }
    const int64_t n = counters[0].n + counters[1].n;
    free(counters);
    return n;
}

int64_t AnchorStringBuilding(void) {
    size_t size = 16, length = 0;
    char* text = malloc(size);
    if (text == NULL) return -1;
    for (int32_t i = 0; i < 10000; ++i) {
        char digits[16];
        const int count = snprintf(digits, sizeof digits, "%d", i);
        if (length + 1 + (size_t)count + 1 > size) {
            while (length + 1 + (size_t)count + 1 > size) size *= 2;
            char* grown = realloc(text, size);
            if (grown == NULL) {
                free(text);
                return -1;
            }
            text = grown;
        }
        text[length++] = 'x';
        memcpy(text + length, digits, (size_t)count);
        length += (size_t)count;
        text[length] = '\0';
    }
    free(text);
    return (int64_t)length;
}
