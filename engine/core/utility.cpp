/*
 * Moves a value part way towards a target: rate 0.25 from 0 towards 8 gives 2.
 */
#include "core/utility.h"

float TUtility::UpdateValue(float current, float target, float rate) {
    return current + (target - current) * rate;
}
