/*
 * Rounds a size up to a power of two, doubling from 1.
 */
#include "texture_upload.h"

int PowerOfTwoAtLeast(int n) {
    int size = 1;
    // For example, n = 300 doubles up through 256 and stops at 512.
    while (size < n)
        size *= 2;
    return size;
}
