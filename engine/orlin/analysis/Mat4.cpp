#include "orlin/analysis/Mat4.h"

void Mat4Multiply(float* result, const float* a, const float* b) {
    for (int column = 0; column < 4; ++column) {
        const float* weights = b + column * 4;
        for (int row = 0; row < 4; ++row) {
            // Summed in this order so that results match to the last bit.
            float sum = weights[0] * a[row];
            sum += weights[1] * a[4 + row];
            sum += weights[2] * a[8 + row];
            sum += weights[3] * a[12 + row];
            result[column * 4 + row] = sum;
        }
    }
}
