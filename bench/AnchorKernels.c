/*
 * Runs six independent workloads, each boiled down to one integer that can be compared with
 * another implementation's result. They share no changing state, so they can run in any order and
 * any number of times. The ones that allocate do so inside the call, free everything before
 * returning, and give -1 when memory runs out.
 */
#include "AnchorKernels.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The plain double recursion is the work itself: keeping earlier results would remove the calls
   being timed. An n below 2 comes back as it is, negatives included. */
int64_t AnchorFib(int32_t n) { return n < 2 ? n : AnchorFib(n - 1) + AnchorFib(n - 2); }

int64_t AnchorIntArraySum(void) {
    enum { kCount = 100000 };
    int32_t* a = calloc(kCount, sizeof *a);
    if (a == NULL) return -1;
    /* Every ten elements add up to 45, so a pass adds 450,000 and the 100 passes 45,000,000, which
       fits the 32-bit total. */
    for (int32_t i = 0; i < kCount; ++i) a[i] = i % 10;
    int32_t total = 0;
    for (int pass = 0; pass < 100; ++pass)
        for (int32_t i = 0; i < kCount; ++i) total += a[i];
    free(a);
    return total;
}

/* Declared ahead because the table's function pointer takes a Counter, while Counter holds a
   pointer to the table. */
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

/* With times 5 and tableChoice 0, object 0 is bumped at i = 0, 2, 4 by one and object 1 at i = 1,
   3 by two, giving 3 + 4 = 7; tableChoice 1 gives 6 + 2 = 8. */
int64_t AnchorVirtualBump(int32_t times, int32_t tableChoice) {
    struct Counter* counters = calloc(2, sizeof *counters);
    if (counters == NULL) return -1;
    /* The mask keeps the index within the two tables whatever the caller passes, and the + 1 below
       gives the other object the other table. */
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
        /* Room for the 'x', the digits and the closing zero. At i = 7 the length is 14, so 14 + 1
           + 1 + 1 = 17 exceeds 16 and the buffer doubles to 32. */
        if (length + 1 + (size_t)count + 1 > size) {
            while (length + 1 + (size_t)count + 1 > size) size *= 2;
            /* Kept in a second pointer because a failed realloc leaves the old block allocated,
               and it still has to be freed. */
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
    /* 10,000 times 'x' plus 38,890 digits: 48,890. */
    return (int64_t)length;
}

struct Body {
    double x, y, z, vx, vy, vz, mass;
};

static struct Body* NewBody(double x, double y, double z, double vx, double vy, double vz, double mass) {
    struct Body* b = malloc(sizeof *b);
    if (b == NULL) return NULL;
    *b = (struct Body){x, y, z, vx, vy, vz, mass};
    return b;
}

/* Visits each pair once (j > i) and changes both bodies' velocities. Positions move only in the
   second loop, after all the pairs, so every pair is computed from the same moment. */
static void Advance(struct Body** bodies, int32_t n, double dt) {
    for (int32_t i = 0; i < n; ++i) {
        struct Body* b = bodies[i];
        for (int32_t j = i + 1; j < n; ++j) {
            struct Body* c = bodies[j];
            const double dx = b->x - c->x, dy = b->y - c->y, dz = b->z - c->z;
            const double d2 = dx * dx + dy * dy + dz * dz;
            /* dt over the distance cubed: dx, dy and dz are not normalized, so one power of the
               distance cancels their length. Two bodies at the same point would divide by zero. */
            const double mag = dt / (d2 * sqrt(d2));
            const double bm = b->mass * mag, cm = c->mass * mag;
            /* Each body is pulled by the other's mass, with opposite signs, which keeps the total
               momentum unchanged. */
            b->vx -= dx * cm;
            b->vy -= dy * cm;
            b->vz -= dz * cm;
            c->vx += dx * bm;
            c->vy += dy * bm;
            c->vz += dz * bm;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        struct Body* b = bodies[i];
        b->x += dt * b->vx;
        b->y += dt * b->vy;
        b->z += dt * b->vz;
    }
}

/* Kinetic energy of each body, less the potential energy of each pair counted once. */
static double Energy(struct Body** bodies, int32_t n) {
    double e = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const struct Body* b = bodies[i];
        e += 0.5 * b->mass * (b->vx * b->vx + b->vy * b->vy + b->vz * b->vz);
        for (int32_t j = i + 1; j < n; ++j) {
            const struct Body* c = bodies[j];
            const double dx = b->x - c->x, dy = b->y - c->y, dz = b->z - c->z;
            e -= b->mass * c->mass / sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    return e;
}

int64_t AnchorNBodyObjects(void) {
    const double pi = 3.141592653589793, solar = 4.0 * pi * pi, days = 365.24;
    struct Body* bodies[5] = {
        NewBody(0, 0, 0, 0, 0, 0, solar),
        NewBody(4.84143144246472090, -1.16032004402742839, -0.103622044471123109,
                0.00166007664274403694 * days, 0.00769901118419740425 * days,
                -0.0000690460016972063023 * days, 0.000954791938424326609 * solar),
        NewBody(8.34336671824457987, 4.12479856412430479, -0.403523417114321381,
                -0.00276742510726862411 * days, 0.00499852801234917238 * days,
                0.0000230417297573763929 * days, 0.000285885980666130812 * solar),
        NewBody(12.8943695621391310, -15.1111514016986312, -0.223307578892655734,
                0.00296460137564761618 * days, 0.00237847173959480950 * days,
                -0.0000296589568540237556 * days, 0.0000436624404335156298 * solar),
        NewBody(15.3796971148509165, -25.9193146099879641, 0.179258772950371181,
                0.00268067772490389322 * days, 0.00162824170038242295 * days,
                -0.0000951592254519715870 * days, 0.0000515138902046611451 * solar),
    };
    /* Stays -1 unless the run completes; the cleanup at done can take a partly filled array, since
       free accepts null. */
    int64_t result = -1;
    for (int32_t i = 0; i < 5; ++i)
        if (bodies[i] == NULL) goto done;
    /* The first body is still at rest here, so the sum is the momentum of the other four. Giving
       the first the opposite momentum brings the total to zero and keeps the system from drifting. */
    double px = 0, py = 0, pz = 0;
    for (int32_t i = 0; i < 5; ++i) {
        px += bodies[i]->vx * bodies[i]->mass;
        py += bodies[i]->vy * bodies[i]->mass;
        pz += bodies[i]->vz * bodies[i]->mass;
    }
    bodies[0]->vx = -px / solar;
    bodies[0]->vy = -py / solar;
    bodies[0]->vz = -pz / solar;
    for (int32_t step = 0; step < 200000; ++step)
        Advance(bodies, 5, 0.01);
    /* The energy of this bound system is negative, hence the minus; adding 0.5 makes the cast
       round to nearest instead of cutting off. */
    result = (int64_t)(-Energy(bodies, 5) * 1000000.0 + 0.5);
done:
    for (int32_t i = 0; i < 5; ++i)
        free(bodies[i]);
    return result;
}

int64_t AnchorMatrixMultiply(void) {
    const int32_t n = 200;
    double* a = calloc((size_t)(n * n), sizeof(double));
    double* b = calloc((size_t)(n * n), sizeof(double));
    double* c = calloc((size_t)(n * n), sizeof(double));
    int64_t result = -1;
    /* All three are tried before the check, and done frees them together, null or not. */
    if (a == NULL || b == NULL || c == NULL) goto done;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            a[i * n + j] = (double)((i + j) % 7);
            b[i * n + j] = (double)((i * j) % 5);
        }
    double total = 0.0;
    for (int32_t round = 0; round < 10; ++round) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                double s = 0.0;
                for (int32_t k = 0; k < n; ++k)
                    s += a[i * n + k] * b[k * n + j];
                c[i * n + j] = s;
            }
        /* Takes one element of each round's product into the result; the last round reads row 63,
           column 27, well inside the 200. */
        total += c[round * 7 * n + round * 3];
        /* Changes row 0 of a, so the next round does not multiply the same input again. */
        a[round] = a[round] + 1.0;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < n * n; ++i)
        sum += c[i];
    /* Each total loses its fraction on its own before the addition: 10.7 and 2.6 would give 12,
       not 13. */
    result = (int64_t)(int32_t)sum + (int64_t)(int32_t)total;
done:
    free(a);
    free(b);
    free(c);
    return result;
}
